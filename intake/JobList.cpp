/*
 * Keeps the parallel arrays of the job list and the two drop buffers in step. The members of each
 * class hand their own four arrays to one set of helpers, so an insert, a clear or a read treats
 * all four alike. The job list counts by its names and the buffers by their paths, so those counts
 * hold for the other arrays only while the lengths agree. Names and paths share a type, as do the
 * two dates: arguments swapped in a call would still compile and mix up the values.
 */
#include "intake/JobList.h"

namespace {

// The four arrays of any of the three lists, in the order name, path, creation date,
// modification date.
void InsertFront(QList<QString>& names, QList<QString>& paths, QList<Date>& datesC, QList<Date>& datesM,
                 const IntakeItem& item) {
  // Items A, B, C inserted in turn stand as C, B, A; each insert moves every earlier item up one
  // index, so an index kept from before it points to another item.
  paths.prepend(item.path);
  names.prepend(item.name);
  datesC.prepend(item.dateC);
  datesM.prepend(item.dateM);
}

void ClearAll(QList<QString>& names, QList<QString>& paths, QList<Date>& datesC, QList<Date>& datesM) {
  names.clear();
  paths.clear();
  datesC.clear();
  datesM.clear();
}

// The index must lie from 0 to the length less one in all four arrays; nothing here checks it. The
// result is a copy.
IntakeItem ItemAt(const QList<QString>& names, const QList<QString>& paths, const QList<Date>& datesC,
                  const QList<Date>& datesM, int index) {
  return IntakeItem{names.at(index), paths.at(index), datesC.at(index), datesM.at(index)};
}

// Comparing the other three with the names is enough for all four to agree; four empty arrays
// count as parallel.
bool SameLength(const QList<QString>& names, const QList<QString>& paths, const QList<Date>& datesC,
                const QList<Date>& datesM) {
  return names.size() == paths.size() && names.size() == datesC.size() && names.size() == datesM.size();
}

}  // namespace

// Asks the item four times, so it must not be nil, and it can vanish between the calls.
IntakeItem IntakeItem::Of(const FolderItem& item) {
  return IntakeItem{item.Name(), item.AbsolutePath(), item.CreationDate(), item.ModificationDate()};
}

void JobList::Insert(const IntakeItem& item) {
  InsertFront(DateiNameListeArray, DateiPfadListeArray, DateiDateCListeArray, DateiDateMListeArray, item);
}
void JobList::Clear() {
  ClearAll(DateiNameListeArray, DateiPfadListeArray, DateiDateCListeArray, DateiDateMListeArray);
}
IntakeItem JobList::At(int index) const {
  return ItemAt(DateiNameListeArray, DateiPfadListeArray, DateiDateCListeArray, DateiDateMListeArray, index);
}
bool JobList::Parallel() const {
  return SameLength(DateiNameListeArray, DateiPfadListeArray, DateiDateCListeArray, DateiDateMListeArray);
}

void DropBuffer::Insert(const IntakeItem& item) {
  InsertFront(DragAndDropNameArray, DragAndDropPfadArray, DropItemDateCArray, DropItemDateMArray, item);
}
void DropBuffer::Clear() {
  ClearAll(DragAndDropNameArray, DragAndDropPfadArray, DropItemDateCArray, DropItemDateMArray);
}
IntakeItem DropBuffer::At(int index) const {
  return ItemAt(DragAndDropNameArray, DragAndDropPfadArray, DropItemDateCArray, DropItemDateMArray, index);
}
bool DropBuffer::Parallel() const {
  return SameLength(DragAndDropNameArray, DragAndDropPfadArray, DropItemDateCArray, DropItemDateMArray);
}

// Leaves DragDropAppQuit alone: the caller raises it beside each insert.
void AppDropBuffer::Insert(const IntakeItem& item) {
  InsertFront(DropItemName, DropItemPfad, DropItemDateC, DropItemDateM, item);
}
void AppDropBuffer::Clear() { ClearAll(DropItemName, DropItemPfad, DropItemDateC, DropItemDateM); }
IntakeItem AppDropBuffer::At(int index) const {
  return ItemAt(DropItemName, DropItemPfad, DropItemDateC, DropItemDateM, index);
}
bool AppDropBuffer::Parallel() const {
  return SameLength(DropItemName, DropItemPfad, DropItemDateC, DropItemDateM);
}
