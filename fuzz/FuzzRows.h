#pragma once
// What the PNG and TIFF targets share: a file's rows read both ways, within a budget small enough
// for many runs a second: the whole picture, and an output drawn straight from the rows. Each is
// of the size promised, and both give the same verdict on the same rows.
#include "FuzzSupport.h"
#include "platform/formats/ImageRows.h"

#include <functional>

namespace fuzzrows {

inline constexpr int64_t kBudget = 16 << 20;

inline bool tooLarge(const QString& error) { return error.contains(QLatin1String("too large")); }

inline void Check(const std::function<imagerows::Opened()>& open, const uint8_t* data, size_t size) {
  imagerows::Opened first = open();
  if (!first.rows) return;
  const imagerows::Layout layout = first.rows->layout();
  const QSize upright = layout.Upright();
  QString wholeError;
  const PicturePtr whole = imagerows::ReadWhole(*first.rows, kBudget, wholeError);
  if (whole && QSize(whole->Width(), whole->Height()) != upright)
    fuzzsupport::Broken("the whole picture has the header's size");
  if (!whole && wholeError.isEmpty()) fuzzsupport::Broken("a picture not read says why");

  imagerows::Opened second = open();
  if (!second.rows) fuzzsupport::Broken("a file that opened once opens again");
  // The output and the part of the picture it shows, chosen by the input's first bytes.
  const QSize output(1 + data[0] % 61, 1 + data[size - 1] % 47);
  const double cut = (data[size / 2] % 4) / 8.0;
  const QRectF from(upright.width() * cut, upright.height() * cut, upright.width() * (1 - cut),
                    upright.height() * (1 - 2 * cut / 3));
  QString drawError;
  const QImage drawn = imagerows::DrawResampled(*second.rows, from, output, kBudget, drawError);
  if (!drawn.isNull() && drawn.size() != output) fuzzsupport::Broken("the drawing has the output's size");
  if (drawn.isNull() && drawError.isEmpty()) fuzzsupport::Broken("a drawing not made says why");
  if (whole && drawn.isNull() && !tooLarge(drawError))
    fuzzsupport::Broken("rows read whole are drawn too");
  if (!whole && !drawn.isNull() && !tooLarge(wholeError))
    fuzzsupport::Broken("rows drawn are read whole too");
}

}  // namespace fuzzrows
