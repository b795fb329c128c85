#pragma once
// A whole-number setting that no window edits (the limits, the file order): its Int32 value for the
// code that reads it, and the text a preset stored when that reads beyond the Int32 range, so that
// saving the preset again writes the number as it was loaded, not the saturated value.
#include <QString>
#include <cstdint>

class StoredNumber {
public:
  StoredNumber() = default;
  explicit StoredNumber(int32_t value) : value_(value) {}
  // The number of a stored text (saturating at the Int32 limits), keeping a text beyond them.
  static StoredNumber FromText(const QString& text);

  operator int32_t() const { return value_; }  // NOLINT(google-explicit-constructor)
  StoredNumber& operator=(int32_t value) {
    value_ = value;
    beyondRange_.clear();
    return *this;
  }
  // The text a preset stores: the loaded text beyond the Int32 range, else the decimal number.
  QString Text() const;

  bool operator==(const StoredNumber&) const = default;

private:
  int32_t value_ = 0;
  QString beyondRange_;
};
