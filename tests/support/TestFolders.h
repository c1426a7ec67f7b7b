#pragma once
// Temporary program, data and work folders for a test, removed afterwards,
// and a fixed clock restored on destruction.

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

class TestFolders {
 public:
  TestFolders();
  // Root of the temporary tree.
  QString root() const { return dir_.path(); }
  // The program folder, the data folder ("<root>/program/data/") and the work
  // folder ("<program>/WKData/"), all with a trailing separator.
  QString programDir() const;
  QString dataDir() const;
  QString workDir() const;
  // A further folder below the root, created on demand.
  QString folder(const QString& name) const;

 private:
  QTemporaryDir dir_;
};

class FixedClock {
 public:
  explicit FixedClock(const QDate& today, const QTime& time = QTime(10, 0));
  ~FixedClock();
};
