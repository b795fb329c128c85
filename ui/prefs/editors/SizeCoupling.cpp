/*
 * Computes 4:3 partner sizes as numbers but finds menu rows by comparing text, which matches
 * because SizeText and the size lists both write through Str.
 */
#include "ui/prefs/editors/SizeCoupling.h"

#include "platform/text/Text.h"
#include "ui/prefs/CommonSizes.h"

QString SizeText(double value) {
  const QString text = Str(value);
  if (!text.contains(QLatin1Char('e'))) return text;
  // Only sizes far beyond any picture get here; write them out in full all the same.
  QString fixed = QString::number(value, 'f', 17);
  while (fixed.endsWith(QLatin1Char('0'))) fixed.chop(1);
  // The 17 decimals guarantee a point, and the trimming stops there, so zeros of the whole part
  // survive.
  if (fixed.endsWith(QLatin1Char('.'))) fixed.chop(1);
  return fixed;
}

QString CoupledHeightText(const QString& widthText) { return SizeText(Val(widthText) * 3.0 / 4.0); }

QString CoupledWidthText(const QString& heightText) { return SizeText(Val(heightText) * 4.0 / 3.0); }

QStringList CommonSizeWidthTexts() {
  QStringList texts;
  for (const CommonSize& size : CommonSizes()) texts << Str(size.width);
  return texts;
}

QStringList CommonSizeHeightTexts() {
  QStringList texts;
  for (const CommonSize& size : CommonSizes()) texts << Str(size.height);
  return texts;
}

int FollowUpRow(const QString& widthText, const QString& heightText, const QStringList& widths,
                const QStringList& heights) {
  const int widthRow = widths.indexOf(widthText);
  const int heightRow = heights.indexOf(heightText);
  // Two unlisted texts give -1 and -1, which are equal; only the test above 0 sends them to the
  // prompt row.
  return widthRow == heightRow && widthRow > 0 ? widthRow : 0;
}
