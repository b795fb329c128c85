#pragma once
// What a window's accepted drop kinds stand for (Window::AcceptFileDrop). "fold" is a folder; any
// other kind is the name of a file type the program has declared here with the endings of its
// files' names. A drag is taken only when one of its items is of an accepted kind.
#include <QString>
#include <QStringList>
#include <set>

namespace dropkinds {

inline const QString kFolder = QStringLiteral("fold");

// Declares a file type: its name and its name endings, ";"-separated (".jpg;.jpeg"). Declaring a
// name again replaces its endings.
void DeclareFileType(const QString& typeName, const QString& endings);

// Whether the item at path is of one of these kinds: a folder (or a link to one) for "fold"; a
// file whose name ends in an ending of a declared type named in kinds, in any letter case.
bool Accepts(const std::set<QString>& kinds, const QString& path);

// Whether any of the paths is accepted.
bool AcceptsAny(const std::set<QString>& kinds, const QStringList& paths);

}  // namespace dropkinds
