/*
 * Lays out program, data and work folders under one QTemporaryDir that is removed with it, and
 * lets FixedClock pin core::Clock for a scope, clearing it again with a null QDateTime.
 */
#include "support/TestFolders.h"

#include <QDir>

#include "core/services/Clock.h"

// Creates program/ and WKData/ at once; the data folder is made on its first request through
// folder().
TestFolders::TestFolders() { QDir(dir_.path()).mkpath(QStringLiteral("program/WKData")); }

QString TestFolders::programDir() const { return dir_.path() + QStringLiteral("/program/"); }

QString TestFolders::dataDir() const { return folder(QStringLiteral("program/data")); }

QString TestFolders::workDir() const { return programDir() + QStringLiteral("WKData/"); }

QString TestFolders::folder(const QString& name) const {
  QDir(dir_.path()).mkpath(name);
  return dir_.path() + QLatin1Char('/') + name + QLatin1Char('/');
}

FixedClock::FixedClock(const QDate& today, const QTime& time) {
  core::Clock::setFixed(QDateTime(today, time));
}

FixedClock::~FixedClock() { core::Clock::setFixed(QDateTime()); }
