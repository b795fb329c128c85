#pragma once
// The arithmetic of the size boxes: the ratio 4:3 fields that follow each other, and the common-size
// menus that follow the two fields of their box. Plain functions; the handlers in this folder call them.
#include <QString>
#include <QStringList>

// A computed size as the fields show it: a whole value as plain digits ("480"), any other as the
// shortest text that reads back to it ("750.75", "1498.6666666666667"), never with an exponent.
QString SizeText(double value);

// The height that goes with a width at the ratio 4:3, and the width that goes with a height, from
// the other field's text (Val: an empty text is 0). The product comes first: width x 3 / 4.
QString CoupledHeightText(const QString& widthText);
QString CoupledWidthText(const QString& heightText);

// The common sizes as the menus' tables hold them: entry i is the width (height) text of menu row i,
// "0" for the prompt row.
QStringList CommonSizeWidthTexts();
QStringList CommonSizeHeightTexts();

// The row a common-size menu follows its two fields to: the row whose width and height are exactly
// the two texts (whole texts: "0640" and "640 " are not listed), else 0, the prompt row.
int FollowUpRow(const QString& widthText, const QString& heightText, const QStringList& widths,
                const QStringList& heights);
