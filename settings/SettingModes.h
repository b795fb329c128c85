#pragma once
// The size mode and the rename mode of the settings record: named modes, each kept as the text a
// preset stores ("0" .. "6", "0" .. "4"), so that a preset is written back as it was read, whatever
// it held. The readers of a mode differ in how strictly they read the text; each says which way.
#include <QString>
#include <optional>

enum class SizeMode { Percentage, Ratio4x3, FixedSide, FreeSize, LongestSide, Crop, LandscapePortrait };
enum class RenameMode { Numbered, PrefixSuffix, Prefix, Suffix, FindReplace };

namespace storedmode {
// The number a stored text reads as (Val), and that number made whole as every Int32 setting is.
double Number(const QString& text);
double WholeNumber(const QString& text);
}  // namespace storedmode

template <class Mode, int kCount>
class StoredMode {
public:
  StoredMode() = default;
  // A stored text, as a preset holds it.
  StoredMode(QString text) : text_(std::move(text)) {}  // NOLINT(google-explicit-constructor)
  StoredMode(const char* text) : text_(QString::fromUtf8(text)) {}  // NOLINT(google-explicit-constructor)
  // The mode's own text.
  StoredMode(Mode mode) : text_(QString::number(int(mode))) {}  // NOLINT(google-explicit-constructor)

  const QString& Text() const { return text_; }

  // The mode whose text the stored text is, character for character; none for any other text.
  std::optional<Mode> Named() const {
    for (int n = 0; n < kCount; ++n)
      if (text_ == QString::number(n)) return Mode(n);
    return std::nullopt;
  }
  // The mode whose number the text reads as exactly ("" reads 0, "4.0" reads 4); none for a number
  // that is no mode's.
  std::optional<Mode> Numbered() const { return OfNumber(storedmode::Number(text_)); }
  // The mode of the text's number turned into a whole number as every Int32 setting is ("0.4" reads
  // 0); none for a number that is no mode's.
  std::optional<Mode> Rounded() const { return OfNumber(storedmode::WholeNumber(text_)); }
  bool Is(Mode mode) const { return Named() == mode; }

  // The mode shown in a menu row (rows follow the modes); none for a row that shows no mode.
  static std::optional<Mode> OfRow(int row) {
    if (row < 0 || row >= kCount) return std::nullopt;
    return Mode(row);
  }
  static int RowOf(Mode mode) { return int(mode); }
  // -1, no row, for no mode.
  static int RowOf(std::optional<Mode> mode) { return mode ? RowOf(*mode) : -1; }

  friend bool operator==(const StoredMode&, const StoredMode&) = default;
  // A mode is asked by its name (Is, Named), never compared with a digit.
  friend bool operator==(const StoredMode&, const char*) = delete;
  friend bool operator==(const StoredMode&, const QString&) = delete;

private:
  static std::optional<Mode> OfNumber(double number) {
    for (int n = 0; n < kCount; ++n)
      if (number == n) return Mode(n);
    return std::nullopt;
  }

  QString text_;
};

using SizeModeSetting = StoredMode<SizeMode, 7>;
using RenameModeSetting = StoredMode<RenameMode, 5>;
