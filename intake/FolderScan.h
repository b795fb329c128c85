#pragma once
// Walking dropped folders for images: their top level only, or every folder below them.
#include "intake/IntakeDisplay.h"
#include "intake/JobList.h"
#include "intake/Yielder.h"
#include "platform/files/FolderItem.h"
#include <QList>

// Appends to found, in the folder's (name) order, every item directly inside the folder that
// passes the image filter. A link stands for the item it leads to; a broken link, an item that
// vanished and a folder are passed over. Nothing below the top level is visited. A missing,
// unreadable or non-folder argument adds nothing.
void TopLevelWalk(const FolderItem& folder, QList<IntakeItem>& found, Yielder& yield);

// Searches the folder and every folder below it, depth first: the children of a folder in name
// order, the whole tree below a subfolder before the child after it. Appends every image found
// in that order of discovery. Not entered: links (to folders or anything else; a link's target is
// tested by the image filter like a file), folders whose names end in ".app", folders that cannot
// be read or entered (appended to unreadable, below the folder itself, which its caller judges)
// and any folder already entered by this call. No depth limit and no recursion of its own, so a
// deep tree cannot overflow the stack.
void SubfolderLoop(const FolderItem& folder, QList<IntakeItem>& found, QList<UnreadableFolder>& unreadable,
                   Yielder& yield);
