#pragma once
// What a PSD's writer is known to do, told by the marks it leaves in the file: the image resources
// it writes, its version info and the blocks of the layer and mask section. Photoshop (its
// version info names it), GIMP and ag-psd compose a transparent merged image's colours over
// white; ImageMagick (and libvips through it) and Krita store them straight. GIMP and Krita always
// compose the merged image; ImageMagick writes the one it read. Re-savers keep the marks of the file they re-save, so the
// marks are evidence, not proof: the reader lets colours that prove a file straight come first.
#include <QString>
#include <QtGlobal>
#include <vector>

namespace psd {

enum class StoredColours { Unknown, OverWhite, Straight };

struct WriterMarks {
  std::vector<quint16> resources;  // the ids of the file's image resources
  bool versionInfo = false;        // it has a version-info resource saying its merged image is real
  QString writerName;              // the writer that version info names
  bool patterns = false;  // a pattern block ("Patt") among the layer and mask section's blocks
};

// How the writer the marks name stores a transparent merged image's colours: a version info naming
// Photoshop first; then the resources of ag-psd, GIMP, Krita and ImageMagick, whatever another
// writer's name in a version info.
StoredColours StoredColoursOf(const WriterMarks& marks);

// Whether the file says that its merged image is the picture, even where every sample of it is
// zero: it bears the marks of a writer that always composes one (GIMP, Krita). A
// version info says nothing of it, whatever writer it names: ag-psd writes the one its caller sets
// or kept from a file it read, also beside layers alone, and psd-tools names itself in a new
// document and keeps its merged image as it was where it cannot compose the layers.
bool SaysItsMergedImageIsReal(const WriterMarks& marks);

}  // namespace psd
