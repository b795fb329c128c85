#pragma once
// One image's work before the job reaches it, in two steps. Judging reads only the file's header
// and dates: the limit filter's verdict, the target size and the memory the drawing will take.
// Drawing decodes the source only as large as needed, draws it at the target size, turns it,
// gives it its resolution, stamps it and encodes the JPEG in memory. Both are pure functions of
// the file and the settings, so the result does not depend on when or on which thread they run.
#include "engine/DrawingMemory.h"
#include "engine/LimitFilter.h"
#include "engine/OutputFile.h"
#include "engine/TargetSize.h"
#include "engine/WatermarkStamp.h"
#include "platform/formats/ImageReader.h"
#include "platform/picture/Picture.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace engine {

// The settings that decide an image's preparation, taken when the job starts.
struct PreparationSettings {
  LimitSettings limits;
  // The target width and height here are those stored when the job starts; each image's size
  // passes on to the next as the job stores it (see ImageLookahead).
  SizeSettings size;
  int32_t rotation = 0;
  int32_t resolution = 72;
  int32_t quality = 80;  // percent
  // The watermarks of the job, drawn on every output picture; nullptr: none.
  std::shared_ptr<const WatermarkStamp> stamp;
};

// One image as far as it can be made before the job reaches it.
struct PreparedImage {
  bool unreadable = false;  // no file, no picture header, or pixels that cannot be decoded
  QString error;            // why it is unreadable, without the file's name
  ImageInfo info;
  std::optional<SkipReason> skip;
  TargetSize size;
  int64_t fileLength = 0;
  SourceDates dates;
  // Drawn: the output picture, turned, with its resolution and stamps, and its JPEG.
  PicturePtr output;
  QByteArray jpeg;
  // Why the output picture cannot be made: refused by its size when judged, before anything is
  // decoded, or found without memory when drawn.
  std::optional<PictureLimit> tooLarge;
};

// The header, the dates and the verdict; for an image that passes, its target size from `size`,
// and whether an output of that size goes beyond what a picture or a JPEG may be.
PreparedImage JudgeImage(const QString& path, const LimitSettings& limits,
                         const SizeSettings& size);

// The memory drawing a judged image takes at its peak (DrawingBytes, finished as the settings
// say) with what the image stamp takes for its output.
int64_t PreparationBytes(const ImageInfo& info, const TargetSize& size,
                         const PreparationSettings& settings);
int64_t PreparationBytes(const ImageInfo& info, const TargetSize& size,
                         const PreparationSettings& settings, DecodeRoad road);

// Whether the image, once judged, still has to be drawn.
inline bool NeedsDrawing(const PreparedImage& image) {
  return !image.unreadable && !image.skip && !image.tooLarge;
}

// The memory a drawn image holds until the job lets go of it: its output picture and its JPEG.
int64_t HeldBytes(const PreparedImage& image);

// Why a drawing drew nothing, the image to be drawn again.
struct Redraw {
  enum Cause {
    MoreMemory,   // the file must be read whole, which takes `need`, more than was counted
    FileChanged,  // the file is not the one judged (its header differs): judge it afresh
  } cause;
  int64_t need = 0;
};

// Draws a judged image that passed. `cancelled` is asked between the steps: work that is no longer
// wanted stops early, its result never used. `stamping` lets one output be stamped at a time.
// `admittedBytes` is the memory counted for the drawing (PreparationBytes): a file that needs more
// (one that must be read whole), or that is no longer the file judged, is not drawn: the result
// says why. Never drawn into a shape judged from another file.
std::optional<Redraw> DrawImage(const QString& path, PreparedImage& image,
                                const PreparationSettings& settings,
                                const std::function<bool()>& cancelled, std::mutex& stamping,
                                int64_t admittedBytes = INT64_MAX);

// The target size the image stores for the next one: its own where it was sized, else the one
// stored before it.
QSize StoredAfter(const PreparedImage& image, QSize storedBefore);

}  // namespace engine
