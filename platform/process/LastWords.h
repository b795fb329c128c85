#pragma once
// What a program ended by a signal says first, on standard error: a text the program keeps current
// (the items it would leave undone), written by the handler of the first signal that ends it, so
// that it is said whatever comes after, also a second signal that ends the program at once before
// its event loop has heard the first. Said once. The text is a heading and pieces, each added and
// removed on its own, so that keeping it current costs what changes, not what it holds: the
// heading is said before the pieces, when there are any, and the pieces in the order they were
// added.
#include <QByteArray>

namespace lastwords {

struct Piece;

// Once the words have been said, none of these three changes them.
// The heading said before the pieces from now on.
void SetHeading(const QByteArray& text);
// Adds `text` after the pieces there are; the piece, for Remove (none for an empty text, and none
// once the words are said).
Piece* Add(const QByteArray& text);
// The piece is not said from now on (none: nothing changes).
void Remove(Piece* piece);
// Nothing said and nothing to say: a watch of the signals begins.
void Reset();
// From a signal handler: writes the words on standard error unless they have been said; while
// another thread's handler writes them, waits until they are written (a second at most).
void SayOnce() noexcept;

}  // namespace lastwords
