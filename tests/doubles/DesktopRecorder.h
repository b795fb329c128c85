#pragma once
// The test stand-in for the desktop: records every request instead of sending it. Installs itself
// for its lifetime. `Refuse(true)` makes every request fail, for the failure paths.
#include "platform/gui/Desktop.h"

#include <QStringList>

class RecordingDesktop : public Desktop {
public:
  struct Request {
    QString kind;  // "open", "url", "update"
    QString target;
    bool operator==(const Request&) const = default;
  };

  RecordingDesktop() : previous_(Desktop::Install(this)) {}
  ~RecordingDesktop() override { Desktop::Install(previous_); }
  RecordingDesktop(const RecordingDesktop&) = delete;
  RecordingDesktop& operator=(const RecordingDesktop&) = delete;

  void Refuse(bool refuse) { refuse_ = refuse; }
  const std::vector<Request>& Requests() const { return requests_; }
  QStringList Targets(const QString& kind) const {
    QStringList targets;
    for (const Request& request : requests_)
      if (request.kind == kind) targets << request.target;
    return targets;
  }

  bool OpenItem(const QString& absolutePath) override { return Record("open", absolutePath); }
  bool ShowURL(const QString& url) override { return Record("url", url); }
  bool UpdateItem(const QString& absolutePath) override { return Record("update", absolutePath); }

private:
  bool Record(const char* kind, const QString& target) {
    requests_.push_back({QString::fromLatin1(kind), target});
    return !refuse_;
  }

  Desktop* previous_;
  std::vector<Request> requests_;
  bool refuse_ = false;
};
