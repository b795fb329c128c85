#include "platform/picture/ImageColour.h"

#include "platform/picture/ColourConverters.h"

#include <QByteArray>
#include <algorithm>
#include <list>
#include <mutex>
#include <utility>

namespace {

// The conversions made lately, for the next picture with the same profile: a batch from one camera
// carries one profile, and a CMYK one takes 10 to 30 ms to make. Those that hold more than
// kKeptBytes together are let go, the least lately used first; a larger one is not kept.
constexpr int64_t kKeptBytes = int64_t(48) << 20;

class KeptConversions {
public:
  // The conversion for `key`, made by `make` unless kept; made outside the lock, so that readers
  // of other profiles do not wait for it.
  template <typename Make>
  colour::ConverterPtr Get(const QByteArray& key, Make make) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto it = kept_.begin(); it != kept_.end(); ++it)
        if (it->key == key) {
          kept_.splice(kept_.begin(), kept_, it);
          return kept_.front().converter;
        }
    }
    colour::ConverterPtr made = make();
    const int64_t bytes = (made ? made->HeldBytes() : 0) + key.size();
    if (bytes > kKeptBytes) return made;
    std::lock_guard<std::mutex> lock(mutex_);
    kept_.push_front({key, made, bytes});
    held_ += bytes;
    while (held_ > kKeptBytes && !kept_.empty()) {
      held_ -= kept_.back().bytes;
      kept_.pop_back();
    }
    return made;
  }

private:
  struct Kept {
    QByteArray key;
    colour::ConverterPtr converter;  // null: nothing to convert, kept so as not to judge it again
    int64_t bytes;
  };
  std::mutex mutex_;
  std::list<Kept> kept_;
  int64_t held_ = 0;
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

void RowColour::Apply(uchar* row, int width) const {
  if (converter_ && width > 0) converter_->Convert(row, row, width);
}

void RowColour::Convert(const void* samples, uchar* out, int width) const {
  if (converter_ && width > 0) converter_->Convert(samples, out, width);
}
