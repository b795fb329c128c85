#pragma once
// Where a long line of text may be cut into pieces that Qt lays out each on its own as it lays
// them out in the whole line: the pieces side by side in the line's direction are the line. A cut
// goes before a letter of the line's own direction outside any explicit embedding, so no run of
// the other direction is reordered across it, and never inside a cluster or between joining
// letters; cuts after a space come first, so that no ligature is broken.
#include <QStringView>
#include <vector>

// The first character of each piece (0 first) of a line of that direction: pieces of about
// `length` characters, cut at the last place that may be cut from `length` / 2 on; where there is
// none up to `length`, the first one after it; where there is none before `most` characters
// either, a cut at `most` characters keeps the work bounded (there, and only there, a stretch that
// long without such a place, such as a long run of the other direction, may be laid out
// otherwise than in the whole line). A line of at most
// `length` characters is one piece. The line's direction is the one Qt gives it: that of its
// first strong letter (QString::isRightToLeft).
std::vector<qsizetype> TextPieceStarts(QStringView text, bool rightToLeft, qsizetype length, qsizetype most);

// Whether a line of that direction may be cut before text[at] (0 < at < size), its explicit
// embeddings aside.
bool MayCutBefore(QStringView text, bool rightToLeft, qsizetype at);
