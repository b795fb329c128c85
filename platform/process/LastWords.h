#pragma once
// What a program ended by a signal says first, on standard error: a text the program keeps current
// (the items it would leave undone), written by the handler of the first signal that ends it, so
// that it is said whatever comes after, also a second signal that ends the program at once before
// its event loop has heard the first. Said once.
#include <QByteArray>

namespace lastwords {

// The text to say from now on (empty: nothing). Once it has been said, nothing changes.
void Set(const QByteArray& text);
// Nothing said and nothing to say: a watch of the signals begins.
void Reset();
// From a signal handler: writes the text on standard error unless it has been said; while another
// thread's handler writes it, waits until it is written (a second at most).
void SayOnce() noexcept;

}  // namespace lastwords
