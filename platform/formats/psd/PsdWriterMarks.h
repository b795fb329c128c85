#pragma once
// How a PSD's writer stores a transparent merged image's colours, told by the marks it leaves in
// the file: the image resources it writes and the blocks of the layer and mask section. Photoshop
// (its version info names it), GIMP and ag-psd compose them over white; ImageMagick and Krita
// store them straight. A file whose marks are none of these is left to be judged by its colours.
#include <QString>
#include <QtGlobal>
#include <vector>

namespace psd {

enum class StoredColours { Unknown, OverWhite, Straight };

struct WriterMarks {
  std::vector<quint16> resources;  // the ids of the file's image resources
  bool versionInfo = false;        // it has a version-info resource, naming writerName
  QString writerName;
  bool patterns = false;  // a pattern block ("Patt") among the layer and mask section's blocks
};

StoredColours StoredColoursOf(const WriterMarks& marks);

}  // namespace psd
