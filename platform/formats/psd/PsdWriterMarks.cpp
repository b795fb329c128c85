#include "platform/formats/psd/PsdWriterMarks.h"

#include "platform/formats/ImageReaderTags.h"

#include <algorithm>
#include <iterator>

namespace psd {
namespace {

using namespace imagetags;

enum class Writer { Unknown, Photoshop, Gimp, AgPsd, Krita, ImageMagick };

Writer writerOf(const WriterMarks& marks) {
  // A writer that names itself is taken at its word where it is Photoshop; any other name says
  // nothing of how it composes, and its file may bear the marks below all the same (ag-psd writes
  // the version info its caller sets).
  if (marks.versionInfo && marks.writerName.contains("Photoshop")) return Writer::Photoshop;
  std::vector<quint16> ids = marks.resources;
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  auto has = [&ids](quint16 id) { return std::binary_search(ids.begin(), ids.end(), id); };
  // GIMP: a transparent file's channel names and display info, beside its layer state.
  if (has(kPhotoshopChannelNames) && has(kPhotoshopLayerState) && has(kPhotoshopDisplayInfo)) return Writer::Gimp;
  // ag-psd (writePsdBuffer): layer groups and their ids, whatever else an application adds.
  if (has(kPhotoshopLayerGroups) && has(kPhotoshopLayerGroupIds)) return Writer::AgPsd;
  // Krita: the resolution and the profile, and a pattern block even where it has no patterns.
  if (ids == std::vector<quint16>{kPhotoshopResolution, kPhotoshopIccProfile} && marks.patterns) return Writer::Krita;
  // ImageMagick (and libvips through it): the resolution, and only what it writes when asked: a
  // colour profile, IPTC, XMP.
  const quint16 imageMagicks[] = {kPhotoshopResolution, kPhotoshopIptc, kPhotoshopIccProfile, kPhotoshopXmp};
  const bool onlyImageMagicks = std::all_of(ids.begin(), ids.end(), [&imageMagicks](quint16 id) {
    return std::find(std::begin(imageMagicks), std::end(imageMagicks), id) != std::end(imageMagicks);
  });
  if (has(kPhotoshopResolution) && onlyImageMagicks) return Writer::ImageMagick;
  return Writer::Unknown;
}

}  // namespace

StoredColours StoredColoursOf(const WriterMarks& marks) {
  switch (writerOf(marks)) {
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
  const Writer writer = writerOf(marks);
  return marks.versionInfo || writer == Writer::Gimp || writer == Writer::Krita || writer == Writer::ImageMagick;
}

}  // namespace psd
