// Shared set-up of the viewer's tests: one offscreen QApplication for the whole
// test program, the engine loaded once, and settings kept away from the user's.
//
// Derive widget tests from QtAppTest; call QtAppTest::SetUp/TearDown when
// overriding. Tests that open real files check engine_available() and the
// sample's presence, and skip with a message otherwise.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QSettings>
#include <cstdlib>
#include <string>

#include "flir_sdk/sdk_loader.h"

namespace quarn::viewer {

// Created on first use and never destroyed: tearing a QApplication down during
// static destruction is not safe.
inline QApplication* qt_app() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QSettings on Linux writes below XDG_CONFIG_HOME: point it into the test
  // area, one folder per process, since ctest runs test processes in parallel.
  const QString tmp = qEnvironmentVariableIsEmpty("QUARN_TEST_TMP") ? QDir::tempPath()
                                                                    : qEnvironmentVariable("QUARN_TEST_TMP");
  const QString config = QDir(tmp).absoluteFilePath(
      QStringLiteral("viewer-test-config-%1").arg(QCoreApplication::applicationPid()));
  QDir().mkpath(config);
  qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
  // No QStandardPaths test mode: it would send every process to one shared
  // ~/.qttest folder instead.
  static int argc = 1;
  static char program_name[] = "test_viewer";
  static char* argv[] = {program_name, nullptr};
  return new QApplication(argc, argv);
}

// Loads the engine once; false (with the reason kept) when it cannot be loaded.
inline bool engine_available(std::string* reason = nullptr) {
  static std::string failure;
  static const bool loaded = [] {
#ifdef QUARN_ENGINE_DIR
    if (std::getenv("ATLAS_C_SDK_DIR") == nullptr) setenv("ATLAS_C_SDK_DIR", QUARN_ENGINE_DIR, 0);
#endif
    try {
      flir_sdk::initialize_sdk();
      return true;
    } catch (const std::exception& error) {
      failure = error.what();
      return false;
    }
  }();
  if (reason) *reason = failure;
  return loaded;
}

// Path of a real camera file from QUARN_SAMPLES_DIR, or empty when the folder
// is not set or lacks the file.
inline QString samples_file(const QString& name) {
  const QString folder = qEnvironmentVariable("QUARN_SAMPLES_DIR");
  if (folder.isEmpty()) return QString();
  const QString path = QDir(folder).filePath(name);
  return QFileInfo(path).isFile() ? path : QString();
}

class QtAppTest : public ::testing::Test {
 protected:
  // Before any member widget of a derived fixture is constructed.
  QtAppTest() { qt_app(); }

  void SetUp() override {
    qt_app();
    engine_available();
    QSettings(QStringLiteral("Quarn"), QStringLiteral("ThermalViewerApp")).clear();
  }
  void TearDown() override {
    // Let deleteLater() and queued work finish inside the test that caused it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
};

}  // namespace quarn::viewer
