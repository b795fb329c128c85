#pragma once
// The signals that ask a program to end (SIGTERM: a logout or `kill`; SIGINT: Ctrl-C in its
// terminal; SIGHUP: its terminal closed) as an event on the window thread, where the program ends
// as its Quit command ends it. The handler itself only writes the signal's number into a pipe
// whose other end the event loop watches. A second of these signals before the program has ended
// ends it at once, with ExitStatus(signal), after removing the temporary files being written
// (TemporaryFiles.h).
#include <functional>
#include <memory>

class EndSignals {
public:
  // Watches the three signals until destroyed, then gives them back their former handling.
  // `received` runs once, for the first of them, from the event loop, and must not throw (the
  // program runs it inside its event boundary). Without a pipe (no file descriptor left) the
  // signals keep their handling: they end the program at once.
  explicit EndSignals(std::function<void(int signal)> received);
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The status of a program ended by `signal`, as a shell reports it: 128 + its number.
  static constexpr int ExitStatus(int signal) { return 128 + signal; }

private:
  struct Watch;
  std::unique_ptr<Watch> watch_;
};
