/*
 * Collects the EXIF block, colour profile chunks and Photoshop resolution while libjpeg reads a
 * header. Install hooks one static handler to each of the three marker codes, and a handler finds
 * its object again through client_data. Each reads a short prefix with readStart, takes the
 * remainder with readRest when the signature matches, and ends with skipRest so that the source
 * stands at the next marker. They share one scratch buffer, so whatever is kept is copied out
 * before the next segment. IccProfile joins the chunks afterwards.
 */
#include "platform/formats/jpeg/JpegMarkers.h"

#include <algorithm>
#include <cstring>

#include <jerror.h>

namespace jpegread {
namespace {

// The marker processors hold no C++ object while they read: a file cut short ends the read by a
// jump that runs no destructor (JpegError.h). What they keep is copied once a segment is read.

int nextByte(j_decompress_ptr cinfo) {
  jpeg_source_mgr* src = cinfo->src;
  // A source that suspends would have libjpeg call the handler again from its start, with bytes
  // already consumed, so suspension is made a fatal error.
  if (src->bytes_in_buffer == 0 && !(*src->fill_input_buffer)(cinfo)) ERREXIT(cinfo, JERR_CANT_SUSPEND);
  --src->bytes_in_buffer;
  return GETJOCTET(*src->next_input_byte++);
}

void readInto(j_decompress_ptr cinfo, char* out, long count) {
  jpeg_source_mgr* src = cinfo->src;
  while (count > 0) {
    if (src->bytes_in_buffer == 0 && !(*src->fill_input_buffer)(cinfo)) ERREXIT(cinfo, JERR_CANT_SUSPEND);
    const long n = std::min(count, long(src->bytes_in_buffer));
    std::memcpy(out, src->next_input_byte, size_t(n));
    src->next_input_byte += n;
    src->bytes_in_buffer -= size_t(n);
    out += n;
    count -= n;
  }
}

const char kExif[] = "Exif\0\0";
const char kIcc[] = "ICC_PROFILE";  // and its terminating 0
const char kPhotoshop[] = "Photoshop 3.0";
constexpr int kIccHeader = 14;  // signature, sequence number, count

bool startsWith(const std::vector<char>& data, int length, const char* signature, int signatureLength) {
  return length >= signatureLength && std::memcmp(data.data(), signature, size_t(signatureLength)) == 0;
}

}  // namespace

void KeptMarkers::Install(jpeg_decompress_struct& cinfo) {
  cinfo.client_data = this;
  jpeg_set_marker_processor(&cinfo, JPEG_APP0 + 1, onApp1);
  jpeg_set_marker_processor(&cinfo, JPEG_APP0 + 2, onApp2);
  jpeg_set_marker_processor(&cinfo, JPEG_APP0 + 13, onApp13);
}

int KeptMarkers::readStart(j_decompress_ptr cinfo, int wanted) {
  const int high = nextByte(cinfo);
  // The length counts its own two bytes: 00 10 leaves 14 to read. The high byte is read in its own
  // statement because C++ does not fix the order in which operands of | are evaluated.
  const long length = long(high << 8 | nextByte(cinfo)) - 2;
  if (length < 0) ERREXIT(cinfo, JERR_BAD_LENGTH);
  scratchLength_ = int(std::min<long>(length, wanted));
  readInto(cinfo, scratch_.data(), scratchLength_);
  left_ = length - scratchLength_;
  return scratchLength_;
}

void KeptMarkers::readRest(j_decompress_ptr cinfo) {
  // Appends after the prefix; a segment holds at most 65535 - 2 = 65533 bytes, so it fits
  // scratch_.
  readInto(cinfo, scratch_.data() + scratchLength_, left_);
  scratchLength_ += int(left_);
  left_ = 0;
}

void KeptMarkers::skipRest(j_decompress_ptr cinfo) {
  if (left_ > 0) (*cinfo->src->skip_input_data)(cinfo, left_);
  left_ = 0;
}

boolean KeptMarkers::onApp1(j_decompress_ptr cinfo) {
  auto* kept = static_cast<KeptMarkers*>(cinfo->client_data);
  // Other APP1 segments leave exif_ empty, so a later one can still match.
  const bool wanted = kept->exif_.isEmpty();
  kept->readStart(cinfo, wanted ? 6 : 0);
  if (wanted && startsWith(kept->scratch_, kept->scratchLength_, kExif, 6)) {
    kept->readRest(cinfo);
    kept->exif_ = QByteArray(kept->scratch_.data(), kept->scratchLength_);
  }
  kept->skipRest(cinfo);
  return TRUE;
}

boolean KeptMarkers::onApp2(j_decompress_ptr cinfo) {
  auto* kept = static_cast<KeptMarkers*>(cinfo->client_data);
  kept->readStart(cinfo, kept->iccBroken_ ? 0 : kIccHeader);
  // A short segment, or any after the profile is broken, has fewer than 14 bytes read and fails
  // here, before bytes 12 and 13 are used.
  if (kept->scratchLength_ == kIccHeader && startsWith(kept->scratch_, kIccHeader, kIcc, 12)) {
    const int sequence = uchar(kept->scratch_[12]), count = uchar(kept->scratch_[13]);
    // Chunk 3 of 2 breaks the profile, as does a count of 0, since any nonzero sequence exceeds
    // it.
    if ((kept->iccChunkCount_ && count != kept->iccChunkCount_) || sequence == 0 || sequence > count ||
        kept->iccPresent_[size_t(sequence)]) {
      kept->iccBroken_ = true;  // as libjpeg gives no profile then, none is kept
      kept->iccChunks_ = {};
    } else {
      kept->iccChunkCount_ = count;
      kept->readRest(cinfo);
      kept->iccPresent_[size_t(sequence)] = true;
      kept->iccChunks_[size_t(sequence)] =
          QByteArray(kept->scratch_.data() + kIccHeader, kept->scratchLength_ - kIccHeader);
    }
  }
  kept->skipRest(cinfo);
  return TRUE;
}

boolean KeptMarkers::onApp13(j_decompress_ptr cinfo) {
  auto* kept = static_cast<KeptMarkers*>(cinfo->client_data);
  // A block that yields no dpiX leaves the next one wanted.
  const bool wanted = !kept->photoshop_.dpiX;
  kept->readStart(cinfo, wanted ? 14 : 0);
  if (wanted && startsWith(kept->scratch_, kept->scratchLength_, kPhotoshop, 14)) {
    kept->readRest(cinfo);
    kept->photoshop_ =
        imagetags::ReadPhotoshopApp13Resolution(QByteArray(kept->scratch_.data(), kept->scratchLength_));
  }
  kept->skipRest(cinfo);
  return TRUE;
}

QByteArray KeptMarkers::IccProfile() const {
  if (iccBroken_ || iccChunkCount_ == 0) return QByteArray();
  QByteArray profile;
  for (int i = 1; i <= iccChunkCount_; ++i) {
    // With a count of 3 and only chunks 1 and 3 present, the result is empty.
    if (!iccPresent_[size_t(i)]) return QByteArray();
    profile += iccChunks_[size_t(i)];
  }
  return profile;
}

}  // namespace jpegread
