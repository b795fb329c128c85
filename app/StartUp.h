#pragma once
// The program from start to end: the file types, the application object, the menu bar, then the
// application runs (its open step, the main window, the documents given, the event loop) until
// it quits. Returns the exit status.
#include <QStringList>
#include <functional>

class InstanceChannel;

// `documents`: files and folders to open at start; `channel`, when given, listens for later
// starts of the program and takes their documents.
int RunPelbrix(const QStringList& documents, InstanceChannel* channel = nullptr);

// The steps of RunPelbrix's end after the event loop, where tests act (send a signal): the loop
// has ended; the signals' watch has stopped; the application object is gone. Nothing by default.
enum class EndStep { LoopEnded, WatchStopped, ApplicationGone };
extern std::function<void(EndStep)> AtEndStep;

// One start of the program: hands `documents` to the window already open and ends once that
// window has answered: status 0 when it took them all; kNotAllTaken when it refused some, which
// are named on standard error with their reasons (it took the others). With no window open, runs
// the program and listens on `channel` (a start that another, raced with it, beat to the socket
// hands its documents to that one's window). When the open window takes none of them (it is quitting,
// or is taking the files of too many other starts) or gives no answer in time, or when the socket's
// file must be left alone (its listener could not be reached, or another start is replacing it),
// says why on standard error and runs a window of its own for them.
int StartPelbrix(const QStringList& documents, InstanceChannel& channel);
