#pragma once
// The message for the user about a file that could not be read or written. Apart from the
// exceptions themselves, so that they need no file (and files need nothing of the message).
#include <QString>
#include <exception>

class FolderItem;

// The headline, the file's path and what went wrong (an IOException's reason, else the
// exception's text), one per line.
QString DescribeFileFailure(const QString& headline, const FolderItem& file, const std::exception& e);
