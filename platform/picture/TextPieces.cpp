#include "platform/picture/TextPieces.h"

#include <algorithm>

namespace {

bool isMark(QChar c) {
  const QChar::Category category = c.category();
  return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
         category == QChar::Mark_Enclosing;
}

// Left-to-right letters whose shape depends on the letter before them: conjoining Hangul jamo,
// the joining Mongolian and Phags-pa scripts, and the Thai and Lao vowels that put a part of
// themselves over the consonant before them.
bool joinsTheLetterBefore(char16_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF) ||
         (c >= 0x1800 && c <= 0x18AF) || (c >= 0xA840 && c <= 0xA87F) || c == 0x0E33 || c == 0x0EB3;
}

// The explicit embeddings, overrides and isolates open after c, with `open` open before it.
qsizetype openAfter(qsizetype open, QChar c) {
  const char16_t u = c.unicode();
  if ((u >= 0x202A && u <= 0x202E && u != 0x202C) || (u >= 0x2066 && u <= 0x2068)) return open + 1;
  if (u == 0x202C || u == 0x2069) return std::max<qsizetype>(open - 1, 0);
  return open;
}

// Letters of the scripts whose letters join their neighbours from the right: Arabic, Syriac,
// Thaana, N'Ko, Mandaic and their presentation forms.
bool joinsRightToLeft(char16_t c) {
  return (c >= 0x0600 && c <= 0x07FF) || (c >= 0x0840 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF);
}

}  // namespace

bool MayCutBefore(QStringView text, bool rightToLeft, qsizetype at) {
  if (at <= 0 || at >= text.size()) return false;
  const QChar before = text[at - 1], after = text[at];
  // After: a letter of the line's direction on its own, which stands at the line's own level in
  // the whole line and in its piece, as everything before it does.
  if (after.isSurrogate() || isMark(after)) return false;
  if (rightToLeft) {
    if (after.direction() != QChar::DirR && after.direction() != QChar::DirAL) return false;
    // A joining letter's shape depends on the letter before it; after a space it has none.
    if (joinsRightToLeft(after.unicode())) return before == u' ';
  } else if (after.direction() != QChar::DirL || joinsTheLetterBefore(after.unicode())) {
    return false;
  }
  // Before: the end of a character and of its cluster: no half of a pair, no mark that a letter
  // after it may combine with (a virama), no joiner or other format character.
  return !before.isHighSurrogate() && !isMark(before) && before.category() != QChar::Other_Format;
}

std::vector<qsizetype> TextPieceStarts(QStringView text, bool rightToLeft, qsizetype length, qsizetype most) {
  const qsizetype size = text.size();
  length = std::max<qsizetype>(length, 2);
  most = std::max(most, length);
  std::vector<qsizetype> starts{0};
  qsizetype start = 0, open = 0;
  while (size - start > length) {
    qsizetype at = start + 1, cut = -1, wordCut = -1;
    qsizetype openAt = open;
    auto may = [&] { return openAt == 0 && MayCutBefore(text, rightToLeft, at); };
    for (; at - start <= length; ++at) {
      openAt = openAfter(openAt, text[at - 1]);
      if (at - start >= length / 2 && may()) {
        cut = at;
        if (text[at - 1] == u' ') wordCut = at;
      }
    }
    if (wordCut >= 0 || cut >= 0) {
      cut = wordCut >= 0 ? wordCut : cut;
      open = 0;
    } else {
      for (; at < size && at - start < most; ++at) {
        openAt = openAfter(openAt, text[at - 1]);
        if (may()) break;
      }
      if (at >= size) break;
      if (at - start >= most) {
        openAt = openAfter(openAt, text[at - 1]);
        if (text[at].isLowSurrogate()) openAt = openAfter(openAt, text[at++]);
        if (at >= size) break;
      }
      cut = at;
      open = openAt;
    }
    starts.push_back(cut);
    start = cut;
  }
  return starts;
}
