#include "platform/formats/psd/PsdWriterMarks.h"

#include "platform/formats/ImageReaderTags.h"

#include <algorithm>
#include <iterator>

namespace psd {
namespace {

using namespace imagetags;

// The ids of a file's image resources, each once, in order.
class ResourceIds {
public:
  explicit ResourceIds(std::vector<quint16> ids) : ids_(std::move(ids)) {
    std::sort(ids_.begin(), ids_.end());
    ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
  }
  bool Has(quint16 id) const { return std::binary_search(ids_.begin(), ids_.end(), id); }
  // Whether every id is one of `ids`.
  template <size_t N>
  bool OnlyOf(const quint16 (&ids)[N]) const {
    return std::all_of(ids_.begin(), ids_.end(),
                       [&ids](quint16 id) { return std::find(std::begin(ids), std::end(ids), id) != std::end(ids); });
  }

private:
  std::vector<quint16> ids_;
};

enum class Writer { Unknown, Photoshop, Gimp, AgPsd, Krita, ImageMagick };

// ag-psd (writePsdBuffer): layer groups and their ids, whatever else an application adds.
bool agPsdsMarks(const ResourceIds& ids) { return ids.Has(kPhotoshopLayerGroups) && ids.Has(kPhotoshopLayerGroupIds); }

Writer writerOf(const WriterMarks& marks, const ResourceIds& ids) {
  // A writer that names itself is taken at its word where it is Photoshop; any other name says
  // nothing of how it composes, and its file may bear the marks below all the same (ag-psd writes
  // the version info its caller sets).
  if (marks.versionInfo && marks.writerName.contains("Photoshop")) return Writer::Photoshop;
  // ag-psd, also beside the resources of a GIMP file it read (GIMP writes neither of its marks).
  if (agPsdsMarks(ids)) return Writer::AgPsd;
  // GIMP: a transparent file's channel names and display info, beside its layer state.
  if (ids.Has(kPhotoshopChannelNames) && ids.Has(kPhotoshopLayerState) && ids.Has(kPhotoshopDisplayInfo))
    return Writer::Gimp;
  // Krita: the resolution and the profile, and a pattern block even where it has no patterns.
  const quint16 kritas[] = {kPhotoshopResolution, kPhotoshopIccProfile};
  if (ids.Has(kPhotoshopResolution) && ids.Has(kPhotoshopIccProfile) && ids.OnlyOf(kritas) && marks.patterns)
    return Writer::Krita;
  // ImageMagick (and libvips through it): the resolution, and only what it writes when asked: a
  // colour profile, IPTC, XMP.
  const quint16 imageMagicks[] = {kPhotoshopResolution, kPhotoshopIptc, kPhotoshopIccProfile, kPhotoshopXmp};
  if (ids.Has(kPhotoshopResolution) && ids.OnlyOf(imageMagicks)) return Writer::ImageMagick;
  return Writer::Unknown;
}

}  // namespace

StoredColours StoredColoursOf(const WriterMarks& marks) {
  switch (writerOf(marks, ResourceIds(marks.resources))) {
    case Writer::Photoshop:
    case Writer::Gimp:
    case Writer::AgPsd:
      return StoredColours::OverWhite;
    case Writer::Krita:
    case Writer::ImageMagick:
      return StoredColours::Straight;
    case Writer::Unknown:
      break;
  }
  return StoredColours::Unknown;
}

bool SaysItsMergedImageIsReal(const WriterMarks& marks) {
  const ResourceIds ids(marks.resources);
  switch (writerOf(marks, ids)) {
    case Writer::Gimp:
    case Writer::Krita:
      return true;
    case Writer::Unknown:
      // GIMP without transparency: the resolution, the layer state and the profile. GIMP writes
      // no version info.
      return !marks.versionInfo && ids.Has(kPhotoshopResolution) && ids.Has(kPhotoshopLayerState) &&
             ids.Has(kPhotoshopIccProfile);
    // ImageMagick writes the merged image it read, not one of its own: a layers-only file it
    // converts with -strip keeps its zeros beside the layers and bears ImageMagick's marks alone.
    case Writer::ImageMagick:
    case Writer::Photoshop:
    case Writer::AgPsd:
      break;
  }
  return false;
}

}  // namespace psd
