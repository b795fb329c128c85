#include "platform/picture/ImageColour.h"

#include "platform/picture/ColourConverters.h"

#include <QByteArray>
#include <algorithm>
#include <exception>
#include <functional>
#include <future>
#include <list>
#include <map>
#include <mutex>
#include <utility>

namespace {

// The conversions made lately, for the next picture with the same profile: a batch from one camera
// carries one profile, and a CMYK one takes 40 to 50 ms to make. Those that hold more than
// kKeptBytes together are let go, the least lately used first; a larger one is not kept.
constexpr int64_t kKeptBytes = int64_t(48) << 20;

std::function<void()> makingHook, awaitingHook;

class KeptConversions {
public:
  // The conversion for `key`, made by `make` unless kept. It is made outside the lock, so that
  // readers of other profiles do not wait for it; readers that ask for it while it is made wait for
  // that one and share it (a CMYK conversion takes 40 to 50 ms and its own Little CMS context).
  // Where its making throws, they make it themselves.
  template <typename Make>
  colour::ConverterPtr Get(const QByteArray& key, Make make) {
    for (;;) {
      std::promise<colour::ConverterPtr> promise;
      std::shared_future<colour::ConverterPtr> underWay;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
          if (it->key == key) {
            kept_.splice(kept_.begin(), kept_, it);
            return kept_.front().converter;
          }
        const auto making = making_.find(key);
        if (making != making_.end()) underWay = making->second;
        else making_.emplace(key, promise.get_future().share());
      }
      if (underWay.valid()) {
        if (awaitingHook) awaitingHook();
        try {
          return underWay.get();
        } catch (...) {
          continue;  // its maker failed, and has said so to its own reader
        }
      }
      colour::ConverterPtr made;
      try {
        if (makingHook) makingHook();
        made = make();
      } catch (...) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          making_.erase(key);
        }
        promise.set_exception(std::current_exception());
        throw;
      }
      keep(key, made);
      promise.set_value(made);
      return made;
    }
  }

private:
  // Kept unless larger than all that is kept may be; no longer under way either way.
  void keep(const QByteArray& key, const colour::ConverterPtr& made) {
    const int64_t bytes = (made ? made->HeldBytes() : 0) + key.size();
    std::lock_guard<std::mutex> lock(mutex_);
    making_.erase(key);
    if (bytes > kKeptBytes) return;
    kept_.push_front({key, made, bytes});
    held_ += bytes;
    while (held_ > kKeptBytes && !kept_.empty()) {
      held_ -= kept_.back().bytes;
      kept_.pop_back();
    }
  }

  struct Kept {
    QByteArray key;
    colour::ConverterPtr converter;  // null: nothing to convert, kept so as not to judge it again
    int64_t bytes;
  };
  std::mutex mutex_;
  std::list<Kept> kept_;
  int64_t held_ = 0;
  std::map<QByteArray, std::shared_future<colour::ConverterPtr>> making_;  // under way
};

KeptConversions& kept() {
  static KeptConversions conversions;
  return conversions;
}

QByteArray keyOf(char kind, RowFormat f, const QByteArray& detail) {
  QByteArray key;
  key.reserve(detail.size() + 5);
  key.append(kind).append(char(f.model)).append(char(f.bits)).append(char(f.inverted)).append(char(f.alpha));
  return key + detail;
}

}  // namespace

RowColour RowColour::OfProfile(const QByteArray& profile, RowFormat format) {
  if (profile.isEmpty()) return RowColour();
  return RowColour(kept().Get(keyOf('p', format, profile), [&] { return colour::ProfileConverter(profile, format); }));
}

RowColour RowColour::OfGamma(double gamma, int bits) {
  const RowFormat format{ColourModel::Rgb, bits, false, false};
  return RowColour(kept().Get(keyOf('g', format, QByteArray::number(gamma, 'g', 17)),
                              [&] { return colour::GammaConverter(gamma, bits); }));
}

RowColour RowColour::OfLab(double whiteX, double whiteY, RowFormat format) {
  const QByteArray white = QByteArray::number(whiteX, 'g', 17) + ',' + QByteArray::number(whiteY, 'g', 17);
  return RowColour(kept().Get(keyOf('l', format, white), [&] { return colour::LabConverter(whiteX, whiteY, format); }));
}

void SetConversionHooks(std::function<void()> making, std::function<void()> awaiting) {
  makingHook = std::move(making);
  awaitingHook = std::move(awaiting);
}

void RowColour::Apply(uchar* row, int width) const {
  if (converter_ && width > 0) converter_->Convert(row, row, width);
}

void RowColour::Convert(const void* samples, uchar* out, int width) const {
  if (converter_ && width > 0) converter_->Convert(samples, out, width);
}
