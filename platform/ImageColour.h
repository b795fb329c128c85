#pragma once
// Pictures hold sRGB pixels, as every viewer takes a JPEG without a profile to be. An image read
// with another colour space (an embedded profile: Adobe RGB from many cameras, Display P3, ...) is
// converted on reading; one without a colour space is taken as sRGB already.
#include <QByteArray>
#include <QImage>

// Gives the image the colour space of an embedded ICC profile, when the profile describes RGB
// data that Qt can apply; other profiles (grey, CMYK, unreadable) are passed over.
void AttachIccProfile(QImage& image, const QByteArray& profile);
// Whether an image given this embedded profile would be converted by ConvertToSrgb: the profile
// describes RGB data in a colour space other than sRGB.
bool ProfileNeedsConversion(const QByteArray& profile);

// Converts the image's pixels to sRGB when it carries another valid colour space. Grey images are
// left as they are.
void ConvertToSrgb(QImage& image);
