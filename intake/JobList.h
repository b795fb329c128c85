#pragma once
// The three lists through which images reach the job: the job list itself, the items of one drop
// before they are judged, and the documents opened through the application. Each is four parallel
// arrays (name, path, creation date, modification date); element i of the four describes one item.
// Every addition goes in at index 0, in front of what is there, so a list holds its items in the
// reverse order of their addition until it is ordered.
#include "platform/files/FolderItem.h"
#include "platform/text/Date.h"
#include <QList>
#include <QString>
#include <cstdint>

// One item as it is taken in: its name, absolute path and both dates, read once.
struct IntakeItem {
  QString name;
  QString path;
  Date dateC;
  Date dateM;

  // The item's own values, read now.
  static IntakeItem Of(const FolderItem& item);
};

// The images the next job processes. Owned by the main window; the job reads element k as its
// k-th image.
class JobList {
public:
  QList<QString> DateiNameListeArray;
  QList<QString> DateiPfadListeArray;
  QList<Date> DateiDateCListeArray;
  QList<Date> DateiDateMListeArray;

  // The number of images (App.AnzahlDatei): the length of the arrays, so it always agrees with them.
  int32_t AnzahlDatei() const { return static_cast<int32_t>(DateiNameListeArray.size()); }

  // Inserts one image at index 0 of all four arrays.
  void Insert(const IntakeItem& item);
  // Empties all four arrays; the count is 0 afterwards.
  void Clear();
  IntakeItem At(int index) const;
  // The four arrays have one length.
  bool Parallel() const;
};

// The items of one drop or open-documents event before the image filter. Owned by the main window.
class DropBuffer {
public:
  QList<QString> DragAndDropNameArray;
  QList<QString> DragAndDropPfadArray;
  QList<Date> DropItemDateCArray;
  QList<Date> DropItemDateMArray;

  int Count() const { return static_cast<int>(DragAndDropPfadArray.size()); }
  void Insert(const IntakeItem& item);
  void Clear();
  IntakeItem At(int index) const;
  bool Parallel() const;
};

// The documents of one open-documents event as the application receives them, and the number of
// documents received that way since launch. Owned by the application object.
class AppDropBuffer {
public:
  QList<QString> DropItemName;
  QList<QString> DropItemPfad;
  QList<Date> DropItemDateC;
  QList<Date> DropItemDateM;
  // Only ever increased, by 1 per document taken in; nothing resets it. The start timer reads it.
  int32_t DragDropAppQuit = 0;

  int Count() const { return static_cast<int>(DropItemPfad.size()); }
  void Insert(const IntakeItem& item);
  // Empties the four arrays; DragDropAppQuit stays.
  void Clear();
  IntakeItem At(int index) const;
  bool Parallel() const;
};
