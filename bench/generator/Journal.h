#pragma once
// The journal part of the generator: vouchers of a realistic mix, numbered by the
// voucher-numbering rule and written as the voucher entry writes its lines.

#include <QDate>
#include <vector>

#include "Chart.h"
#include "Rng.h"

namespace datagen {

struct JournalSettings {
  qint64 lines = 0;
  QDate start, end;              // fiscal year
  int departments = 1;           // input departments 1 … n
  int numbering = 0;             // 0 one series, 1 per department
  std::vector<int> weights;      // share of the vouchers per department (index d − 1)
  std::vector<int> apportioned;  // chart rows apportioned by ratio (合計 1000)
};

struct JournalResult {
  qint64 vouchers = 0;
  qint64 lines = 0;
};

// Appends exactly settings.lines lines to denpyou1 of the connection, inside the
// caller's transaction. Throws std::runtime_error (db::DbError included).
JournalResult writeJournal(const QString& connection, const Chart& chart,
                           const JournalSettings& settings, Rng& rng);

}  // namespace datagen
