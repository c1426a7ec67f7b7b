#pragma once
// Builds data sets of the previous format generation: the old layouts (chart
// with the ratios in A00, A01, ..., departments with the levels coded in F1,
// `head` without the seal pictures and PM6..PM10, no `anbunwari`), every table
// marked "3.00" in the format table.

#include <QList>
#include <QString>
#include <optional>

#include "platform/db/Database.h"

class OldDataSet {
 public:
  // Creates the old tables in folder's data.db.
  explicit OldDataSet(const QString& folder);

  void department(int code, const QString& name, std::optional<int> f1);
  // ratios: A00 (the total), A01, A02, ...
  void account(const QString& code, const QString& name, int flgA, int flgB,
               std::optional<int> flgG = std::nullopt, const QList<int>& ratios = {});
  QString connection() const { return c_.name(); }
  void close() { c_.close(); }

  // A work folder of the old generation: a recency list and a work journal.
  static void oldWorkFolder(const QString& folder);

 private:
  db::FolderConnection c_;
};
