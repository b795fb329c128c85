// Test entry point: every test process runs offscreen with a preferences folder of its own, so no
// test touches the user's real presets and no window ever needs a display.
#include "doubles/ScriptedDialogs.h"
#include "platform/Sanitizers.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef PELBRIX_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

int main(int argc, char** argv) {
#ifdef PELBRIX_ASAN
  // A sanitizer's finding ends the process with status 1: its report goes to the standard error
  // the process began with, also while a test captures that (a program run's messages), where it
  // would be lost with the process.
  if (const int reports = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3); reports >= 0)
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(reports)));
#endif
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Every temporary folder of the process goes into one of its own, removed at its end: also
  // those of a death test's child, which runs this again and ends at once, removing nothing.
  // Others may pass through, as through /tmp: tests look at their folders as another user too.
  const testsupport::TempDir temporary;
  chmod(temporary.path().c_str(), 0711);
  setenv("TMPDIR", temporary.path().c_str(), 1);
  QTemporaryDir config;
  setenv("XDG_CONFIG_HOME", config.path().toUtf8().constData(), 1);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  // No test ever waits for a person: a dialog that no test scripted fails that test and is answered
  // with its cancel button.
  ScriptedDialogs::SetFailureReporter([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
  ScriptedDialogs noUnscriptedDialogs;
  return RUN_ALL_TESTS();
}
