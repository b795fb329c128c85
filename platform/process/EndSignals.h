#pragma once
// The signals that ask a program to end (SIGTERM: a logout or `kill`; SIGINT: Ctrl-C in its
// terminal; SIGHUP: its terminal closed) as an event on the window thread, where the program ends
// as its Quit command ends it. The handler itself only says the program's last words, the first
// time (LastWords.h), and writes the signal's number into a pipe whose other end the event loop
// watches. A second of these signals before the program has ended ends it at once, with
// ExitStatus(signal), after removing the temporary files being written (TemporaryFiles.h); so
// does any of them while no watch is on, once EndAtOnce or a watch has installed the handler: no
// event loop is there to hear it, and the program never ends killed by one. A signal the program
// was started with ignored (nohup's SIGHUP, SIGINT in a background job) stays ignored.
#include <functional>
#include <memory>

class EndSignals {
public:
  // Watches the three signals until Stop. `received` runs once, for the first of them, from the
  // event loop, and must not throw (the program runs it inside its event boundary). Without a
  // pipe (no file descriptor left) the signals keep their handling.
  explicit EndSignals(std::function<void(int signal)> received);
  // Stops the watch when it is still on.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // Ends the watch: from now on a signal ends the program at once. Returns the first signal
  // received while watching (0: none), also one the event loop ended before it could hear, so
  // that the program still ends with its status.
  int Stop();

  // A watch has heard a signal, which the event loop may not have heard yet: the program is
  // ending, and takes nothing more in. Heard before the signal's handler says the last words:
  // words set while nothing is heard are the ones said.
  static bool Heard();

  // Until a watch begins, and for the rest of the program once one has stopped, a signal ends the
  // program at once with its status: for the moments of a start and an end that no event loop
  // hears. The program calls it first of all, before anything else can change the signals'
  // handling.
  static void EndAtOnce();

  // The status of a program ended by `signal`, as a shell reports it: 128 + its number.
  static constexpr int ExitStatus(int signal) { return 128 + signal; }

private:
  struct Watch;
  std::unique_ptr<Watch> watch_;
};
