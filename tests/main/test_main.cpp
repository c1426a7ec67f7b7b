/*
 * Runs all Google Test cases inside a plain QApplication on Qt's offscreen platform, unless one is
 * already set, with the report services installed before any test starts.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "core/ReportServices.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                  : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("労働組合会計"));
  core::installReportServices();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
