#include <gtest/gtest.h>

#include <QSettings>

#include "Application.h"
#include "TempDir.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // No display is needed, also when tests are only being listed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The user's own settings (the printer last chosen) stay out of the tests and untouched.
  const TTempDir config;
  qputenv("XDG_CONFIG_HOME", config.Path.c_str());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.Path.c_str());
  TApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
