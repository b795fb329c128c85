#pragma once
// Paths are bytes. Linux names a file by any bytes but "/" and NUL, and old archives, camera
// cards and network shares hold names that are not UTF-8 (a Latin-1 "café.jpg" is `caf\xe9.jpg`).
// The program keeps paths as QString, so every path that comes from the system (a folder listing,
// the command line, a drop, a resolved link) is turned into one reversibly: valid UTF-8 is decoded,
// and each byte of an invalid sequence is kept as the lone surrogate U+DC80 + (byte - 0x80), the
// "surrogate escape" scheme. ToNative gives back the very bytes. Qt's own conversions
// (QFile::encodeName, QFileInfo, QDir, QUrl::toLocalFile) replace such bytes, so such a path is
// never handed to them: it is opened with the bytes from here.
//
// What is shown to the user goes through Shown, which puts U+FFFD where a byte was kept.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QUrl>

namespace nativepath {

// The path for the bytes the system gave.
QString FromNative(QByteArrayView bytes);
// The bytes to give the system: the inverse of FromNative. A lone surrogate that no byte was kept
// in (it cannot come from FromNative) is written as U+FFFD.
QByteArray ToNative(QStringView path);

// The text to show for a path or a name made from one: each lone surrogate as U+FFFD.
QString Shown(QStringView text);
// Whether the path holds no kept byte, i.e. its bytes are the UTF-8 of its text.
bool IsText(QStringView path);

// The path of a local file URL (file:///...), with the bytes its percent-encoding gives; empty
// for any other URL.
QString FromLocalUrl(const QUrl& url);
// The file URL for a path, percent-encoding its bytes.
QUrl LocalUrl(const QString& path);

// An argument of the command line as a path: absolute ones as they are, relative ones from the
// current folder (both as bytes).
QString AbsoluteArgument(QByteArrayView argument);

}  // namespace nativepath
