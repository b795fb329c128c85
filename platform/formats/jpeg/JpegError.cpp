#include "platform/formats/jpeg/JpegError.h"

#include "platform/formats/ImageBounds.h"

#include <jerror.h>

namespace jpegerror {
namespace {

void errorExit(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<Manager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, manager->message);
  longjmp(manager->jump, 1);
}

// The warnings that say pixel data is missing or corrupt: a picture decoded past one would be
// partly grey or garbled.
bool isDamage(int code) {
  switch (code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
      return true;
    default:
      return false;
  }
}

// Warnings pass silently, but damage ends the decode as a fatal error does.
void emitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0 || !isDamage(cinfo->err->msg_code)) return;
  auto* manager = reinterpret_cast<Manager*>(cinfo->err);
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  {  // gone before the jump, which runs no destructor
    const QByteArray message = imagebounds::Damaged(QString::fromLocal8Bit(text)).toLocal8Bit();
    std::snprintf(manager->message, sizeof manager->message, "%s", message.constData());
  }
  longjmp(manager->jump, 1);
}

void silent(j_common_ptr) {}

}  // namespace

void Fail(j_common_ptr cinfo, const char* message) {
  auto* manager = reinterpret_cast<Manager*>(cinfo->err);
  std::snprintf(manager->message, sizeof manager->message, "%s", message);
  longjmp(manager->jump, 1);
}

jpeg_error_mgr* Install(Manager& manager) {
  jpeg_std_error(&manager.pub);
  manager.pub.error_exit = errorExit;
  manager.pub.emit_message = emitMessage;
  manager.pub.output_message = silent;
  manager.message[0] = 0;
  return &manager.pub;
}

}  // namespace jpegerror
