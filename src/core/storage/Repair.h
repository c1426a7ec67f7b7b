#pragma once
// TReIndex: the repair of the open data set and of the work folder. Rebuilds
// the keys of `BUMON` and `Mkamoku`, checks and reindexes every table of the
// data folder (db::AAA) and of the work folder (db::WWW), optimises both files
// and renumbers the debit recency list `WKTBL0`. A table that cannot be
// repaired does not stop the others; the closing message names it.
//
// Every model reading the two databases must be released before Work() runs:
// optimising a file fails while a statement on it is pending.

#include <QString>
#include <QStringList>

class TReIndex {
 public:
  struct Result {
    QStringList failedDataTables;
    QStringList failedWorkTables;
    bool outsideError = false;    // a step beyond single tables failed
    bool renumberFailed = false;  // `WKTBL0` was left as it was
  };

  // dataFolder: the data folder as shown to the user in the error message.
  explicit TReIndex(const QString& dataFolder) : dataFolder_(dataFolder) {}

  // The repair with its messages.
  Result Work();

  // `WKTBL0`.`renNo` := 1, 2, ... n in the order of the old numbers, in one
  // transaction. Throws db::DbError (the table is then as it was).
  static void renumberRecentList(const QString& connection);

 private:
  void rebuildKeys();
  QStringList repairTables(const QString& connection, bool progress, bool* outsideError);
  QString dataFolder_;
};
