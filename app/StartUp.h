#pragma once
// The program from start to end: the file types, the application object, the menu bar, then the
// application runs (its open step, the main window, the documents given, the event loop) until
// it quits. Returns the exit status.
#include <QStringList>

class InstanceChannel;

// `documents`: files and folders to open at start; `channel`, when given, listens for later
// starts of the program and takes their documents.
int RunPelbrix(const QStringList& documents, InstanceChannel* channel = nullptr);
