#pragma once
// libjpeg's fatal errors turned into a jump back to the call in progress, with the message kept;
// so are its warnings of missing or corrupt data (a file cut short), as damage; other warnings
// are dropped. Used by the JPEG reader and writer. A function that sets the jump
// point must hold no C++ object with a destructor, so that the jump skips nothing.
#include <QString>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace jpegerror {

struct Manager {
  jpeg_error_mgr pub;
  jmp_buf jump;  // set with setjmp in each function that calls into libjpeg
  char message[JMSG_LENGTH_MAX];

  QString Message() const { return QString::fromLocal8Bit(message); }
};

// Prepares the manager; assign the result to cinfo.err before jpeg_create_(de)compress.
jpeg_error_mgr* Install(Manager& manager);

// Ends the call in progress as a fatal error of libjpeg would, with our own message. Only from
// inside a libjpeg call (a source manager or a progress monitor) whose manager was installed.
[[noreturn]] void Fail(j_common_ptr cinfo, const char* message);

}  // namespace jpegerror
