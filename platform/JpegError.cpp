/*
 * Turns libjpeg's fatal errors into a jump back to the caller's setjmp point, with the reason left
 * in the Manager's message.
 */
#include "platform/JpegError.h"

namespace jpegerror {
namespace {

void errorExit(j_common_ptr cinfo) {
  // cinfo->err must be the pointer Install returned, since the cast takes it for the whole
  // Manager.
  auto* manager = reinterpret_cast<Manager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, manager->message);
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
  manager.pub.output_message = silent;
  manager.message[0] = 0;
  return &manager.pub;
}

}  // namespace jpegerror
