#include "platform/formats/psd/PsdWriterMarks.h"

#include "platform/formats/ImageReaderTags.h"

#include <algorithm>

namespace psd {
namespace {

using imagetags::kPhotoshopIccProfile;
using imagetags::kPhotoshopResolution;

// Image resources besides the resolution and the profile: channel names, layer state, layer
// groups, layer group ids, display info.
enum : quint16 {
  kChannelNames = 1006,
  kLayerState = 1024,
  kLayerGroups = 1026,
  kLayerGroupIds = 1072,
  kDisplayInfo = 1077,
};

}  // namespace

StoredColours StoredColoursOf(const WriterMarks& marks) {
  // A writer that names itself is taken at its word where it is Photoshop; any other name says
  // nothing of how it composes.
  if (marks.versionInfo)
    return marks.writerName.contains("Photoshop") ? StoredColours::OverWhite : StoredColours::Unknown;
  std::vector<quint16> ids = marks.resources;
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  auto has = [&ids](quint16 id) { return std::binary_search(ids.begin(), ids.end(), id); };
  // GIMP: a transparent file's channel names and display info, beside its layer state.
  if (has(kChannelNames) && has(kLayerState) && has(kDisplayInfo)) return StoredColours::OverWhite;
  // ag-psd (writePsdBuffer): layer groups and their ids, whatever else an application adds.
  if (has(kLayerGroups) && has(kLayerGroupIds)) return StoredColours::OverWhite;
  // ImageMagick (and libvips through it): the resolution alone.
  if (ids == std::vector<quint16>{kPhotoshopResolution}) return StoredColours::Straight;
  // Krita: the resolution and the profile, and a pattern block even where it has no patterns.
  if (ids == std::vector<quint16>{kPhotoshopResolution, kPhotoshopIccProfile} && marks.patterns) return StoredColours::Straight;
  return StoredColours::Unknown;
}

}  // namespace psd
