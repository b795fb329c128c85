// Test entry point: every test process runs offscreen with a preferences folder of its own, so no
// test touches the user's real presets and no window ever needs a display.
#include "doubles/ScriptedDialogs.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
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
