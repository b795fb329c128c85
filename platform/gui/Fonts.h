#pragma once
// Fonts by the names the forms use. "System" and "SmallSystem", and a named font that is not
// installed (the Mac's "Lucida Grande", "Geneva", ...), are the default sans family (Liberation
// Sans, else DejaVu Sans). Sizes are in pixels, as the Mac drew a point as a pixel, so text fits
// the bounds the forms give; size 0 is the system size.
#include <QFont>
#include <QString>
#include <QStringList>

QFont ResolveFont(const QString& name, int size, bool bold = false, bool italic = false,
                  bool underline = false);

// The installed font families, for font menus.
int FontCount();
QString Font(int index);  // "" outside 0 .. FontCount() - 1
QStringList FontFamilies();  // all of them: entry i is Font(i)
