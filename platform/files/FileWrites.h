#pragma once
// The writes to one file heard as they happen (inotify), from the moment the watch begins: what
// tells a file its writer is still filling (it wrote, or cut it short, and has not closed it yet)
// from one whose writer is done. A reader that found a file changed while it read it waits here
// for the change to end before it looks at the file afresh: a file cut short and rewritten in
// place is empty or half written until its writer closes it. Only the file the path led to when
// the watch began is heard; writes through a memory map, or from another machine to a network file
// system, are not.
#include <QString>
#include <chrono>
#include <functional>

class FileWrites {
public:
  // Hears the file at an absolute path (links followed) from now on; where it cannot be watched
  // (nothing there, no watch left to this user), nothing is heard.
  explicit FileWrites(const QString& path);
  ~FileWrites();
  FileWrites(const FileWrites&) = delete;
  FileWrites& operator=(const FileWrites&) = delete;

  // Waits until the change to the file is done: until every write heard is followed by its
  // writer closing the file; when nothing was heard yet, until something is (a cut made when the
  // file was opened is heard once it ends), then as before. At most `bound`, and only while
  // `givenUp` (asked every kGivenUpEvery) says no. Whether the change is done: false when the
  // bound passed, the wait was given up, or the file is not heard at all.
  bool AwaitDone(std::chrono::milliseconds bound, const std::function<bool()>& givenUp);

  static constexpr std::chrono::milliseconds kGivenUpEvery{100};

private:
  void hear();

  int fd_ = -1;
  bool heard_ = false;    // any write, close after writing, or change of the file's attributes
  bool writing_ = false;  // a write heard that no close after writing followed
};
