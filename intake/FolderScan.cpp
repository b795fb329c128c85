#include "intake/FolderScan.h"

#include "intake/ImageFilter.h"
#include "platform/Exceptions.h"

#include <optional>
#include <set>
#include <vector>

namespace {

// Takes the child at position index1 of the folder, links resolved, when it is an image. A child
// that cannot be had (broken link, gone meanwhile) is passed over without a word.
void TakeChildIfImage(const FolderItem& folder, int index1, QList<IntakeItem>& found) {
  try {
    const FolderItem item = folder.Item(index1);
    if (item.IsNil() || !PassesImageFilter(item.Name(), item)) return;
    found.append(IntakeItem::Of(item));
  } catch (const RuntimeException&) {
    // The item changed under us: skip it.
  }
}

bool UsableFolder(const FolderItem& folder) {
  return !folder.IsNil() && folder.Exists() && folder.Directory();
}

// A folder entered once is never entered again, whatever path leads to it (bind mounts). One that
// cannot be told apart is not entered.
bool FirstVisit(const FolderItem& folder, std::set<FileIdentity>& visited) {
  const std::optional<FileIdentity> identity = folder.Identity();
  return identity && visited.insert(*identity).second;
}

}  // namespace

void TopLevelWalk(const FolderItem& folder, QList<IntakeItem>& found, Yielder& yield) {
  if (!UsableFolder(folder)) return;
  const int count = folder.Count();
  for (int j = 1; j <= count; ++j) {
    TakeChildIfImage(folder, j, found);
    yield();
  }
}

void SubfolderLoop(const FolderItem& folder, QList<IntakeItem>& found, QList<UnreadableFolder>& unreadable,
                   Yielder& yield) {
  if (!UsableFolder(folder)) return;
  struct Level {
    FolderItem folder;
    int count;
    int next;  // 1-based position of the next child
  };
  std::set<FileIdentity> visited;
  FirstVisit(folder, visited);
  const int count = folder.Count();
  std::vector<Level> levels{{folder, count, 1}};
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next > level.count) {
      levels.pop_back();
      continue;
    }
    const int index1 = level.next++;
    const FolderItem parent = level.folder;  // levels may grow below
    try {
      const FolderItem child = parent.TrueItem(index1);
      if (!child.IsNil() && child.Directory() && !child.Alias() && !IsBundleName(child.Name())) {
        if (FirstVisit(child, visited)) {
          if (const int error = child.FolderError(); error != 0) {
            unreadable.append({child.AbsolutePath(), error});
          } else {
            const int count = child.Count();  // reads the listing, which the copy below then shares
            levels.push_back({child, count, 1});
          }
        }
        yield();
        continue;
      }
    } catch (const RuntimeException&) {
      yield();
      continue;
    }
    TakeChildIfImage(parent, index1, found);
    yield();
  }
}
