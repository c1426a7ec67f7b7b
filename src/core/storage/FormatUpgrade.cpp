#include "core/storage/FormatUpgrade.h"

#include <array>

#include "core/storage/DataSetConversions.h"
#include "core/storage/TableMaker.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_anbunwari.h"
#include "core/tables/AAA_kamoku.h"
#include "platform/db/Db.h"

using namespace core;

namespace {

const QString& AAA = db::AAA;

namespace kamoku = core::tables::aaa::kamoku;
namespace bumon = core::tables::aaa::BUMON;
namespace anbun = core::tables::aaa::anbunwari;

}  // namespace

bool TDBIsamVup::isOldDataSet() {
  return db::tableExists(AAA, kamoku::kTable.name()) &&
         db::tableFormatVersion(AAA, kamoku::kTable.name()) == db::kOldTableFormat;
}

void TDBIsamVup::markCurrent(const QString& connection) {
  for (const QString& table : db::tableNames(connection))
    if (db::tableFormatVersion(connection, table) == db::kOldTableFormat)
      db::setTableFormat(connection, table, db::kCurrentTableFormat);
}

void TDBIsamVup::DBIsamVUP2() {
  // The work folder holds nothing that cannot be rebuilt: its own transaction.
  if (db::isOpen(db::WWW)) {
    db::Transaction work(db::WWW);
    markCurrent(db::WWW);
    db::dropTable(db::WWW, QStringLiteral("denpyou1"));
    work.commit();
  }

  db::Transaction tx(AAA);
  markCurrent(AAA);
  fixChart();
  TMakeTable::MkTableA();
  convertDepartments();
  convertRatios();
  convertLevels();
  tx.commit();
}

// This edition's chart: the difference rows, no codes from 90000, and the
// income total (A) between the year's income total and the carried-over funds.
void TDBIsamVup::fixChart() {
  db::exec(AAA, QStringLiteral("UPDATE %1 SET %2 = 8, %3 = 111 WHERE %3 = 120")
                    .arg(kamoku::kTable.sql(), kamoku::FlgA.sql(), kamoku::FlgG.sql()));
  db::exec(AAA,
           QStringLiteral("UPDATE %1 SET %2 = 7 WHERE %3 LIKE ? ESCAPE '\\'")
               .arg(kamoku::kTable.sql(), kamoku::FlgA.sql(), kamoku::科目名.sql()),
           {QStringLiteral("当年度収支差額%")});
  db::exec(
      AAA,
      QStringLiteral("DELETE FROM %1 WHERE %2 >= ?").arg(kamoku::kTable.sql(), kamoku::code.sql()),
      {QStringLiteral("90000")});

  db::Query names(AAA);
  names.execOrThrow(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                        .arg(kamoku::科目名.sql(), kamoku::kTable.sql(), kamoku::code.sql()));
  bool afterIncomeTotal = false;
  bool insert = false;
  while (names.next()) {
    const QString name = names.value(0).toString();
    if (afterIncomeTotal && name.contains(QStringLiteral("前年度繰越金"))) insert = true;
    afterIncomeTotal = name.contains(QStringLiteral("当年度収入合計"));
  }
  names.finish();
  if (insert)
    db::exec(AAA,
             QStringLiteral("INSERT OR IGNORE INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, 7, 2, 1)")
                 .arg(kamoku::kTable.sql(), kamoku::code.sql(), kamoku::科目名.sql(),
                      kamoku::FlgA.sql(), kamoku::FlgB.sql(), kamoku::FlgC.sql()),
             {QStringLiteral("61100"), QStringLiteral("収入合計(A)")});
}

// Nameless departments go; the first department (the total) is no input
// department; every other department gets its ratio column.
void TDBIsamVup::convertDepartments() {
  db::exec(AAA, QStringLiteral("DELETE FROM %1 WHERE %2 IS NULL OR %2 = ''")
                    .arg(bumon::kTable.sql(), bumon::Bumonmei.sql()));
  QList<int> codes;
  {
    db::Query rows(AAA);
    rows.execOrThrow(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1")
                         .arg(bumon::code.sql(), bumon::kTable.sql()));
    while (rows.next()) codes << rows.value(0).toInt();
  }
  if (codes.isEmpty()) return;
  db::exec(AAA,
           QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = ?")
               .arg(bumon::kTable.sql(), bumon::F1.sql(), bumon::code.sql()),
           {codes.first()});
  for (qsizetype i = 1; i < codes.size(); ++i) {
    const QString column = QStringLiteral("bumon%1").arg(codes[i]);
    if (!db::hasColumn(AAA, anbun::kTable.name(), column))
      db::addColumn(AAA, anbun::kTable.name(), column, QStringLiteral("INTEGER"));
  }
}

// The ratios of the chart's income and expenditure rows move to `anbunwari`:
// 合計 from A00, and each department's column from the chart column of the same
// number (A01 for bumon1, ...), matched by name so that a gap in the
// department codes shifts nothing.
void TDBIsamVup::convertRatios() {
  QStringList target = core::tables::names(
      std::array{anbun::code, anbun::科目名, anbun::FlgA, anbun::FlgB, anbun::合計});
  QStringList source = core::tables::names(
      std::array{kamoku::code, kamoku::科目名, kamoku::FlgA, kamoku::FlgB, kamoku::A00});
  for (const core::RatioColumn& c : core::ratioColumns(AAA)) {
    const QString chartColumn = QStringLiteral("A%1").arg(c.code, 2, 10, QLatin1Char('0'));
    if (c.code < 1 || !db::hasColumn(AAA, kamoku::kTable.name(), chartColumn)) continue;
    target << c.name;
    source << chartColumn;
  }
  auto quoted = [](const QStringList& names) {
    QStringList out;
    for (const QString& n : names) out << db::quoteId(n);
    return out.join(QStringLiteral(", "));
  };
  db::exec(AAA, QStringLiteral("INSERT OR IGNORE INTO %3 (%1) SELECT %2 FROM %4 WHERE %5 >= 2 "
                               "ORDER BY %6")
                    .arg(quoted(target), quoted(source), anbun::kTable.sql(), kamoku::kTable.sql(),
                         kamoku::FlgB.sql(), kamoku::code.sql()));
}

// Levels from the old F1 codes: 1 input department, 2 and 3 summary
// departments of two levels. An input department gets level 1 before any
// summary department, 2 after one marked 2 and 3 after one marked 3; a summary
// department marked 2 gets level 1, one marked 3 level 2. F1 keeps only the
// input mark.
void TDBIsamVup::convertLevels() {
  struct Row {
    int code;
    int w;  // the old code; empty counts as 0
    QVariant f4;
  };
  QList<Row> rows;
  {
    db::Query read(AAA);
    read.execOrThrow(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1")
            .arg(bumon::code.sql(), bumon::F1.sql(), bumon::F4.sql(), bumon::kTable.sql()));
    while (read.next()) rows.append({read.value(0).toInt(), read.value(1).toInt(), read.value(2)});
  }
  db::Query update(AAA);
  update.prepareOrThrow(
      QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
          .arg(bumon::kTable.sql(), bumon::F4.sql(), bumon::F1.sql(), bumon::code.sql()));
  int m = 0;
  for (const Row& r : rows) {
    QVariant f4 = r.f4;
    if (r.w == 0 || r.w == 1) f4 = r.w;
    if (m == 2) f4 = 2;
    if (r.w == 2) {
      f4 = 1;
      m = 2;
    }
    if (m == 3) f4 = 3;
    if (r.w == 3) {
      f4 = 2;
      m = 3;
    }
    update.bind(0, f4).bind(1, r.w == 1 ? QVariant(1) : QVariant()).bind(2, r.code).execOrThrow();
  }
}
