#include "core/U_DBIsamVup.h"

#include "core/DataSetConversions.h"
#include "core/U_MakeTable.h"
#include "platform/db/Db.h"

using namespace core;

namespace {

const QString& AAA = db::AAA;

QString q(QStringView id) { return db::quoteId(id); }

}  // namespace

bool TDBIsamVup::isOldDataSet() {
  return db::tableExists(AAA, u"kamoku") &&
         db::tableFormatVersion(AAA, u"kamoku") == db::kOldTableFormat;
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
  TMakeTable().MkTableA();
  convertDepartments();
  convertRatios();
  convertLevels();
  tx.commit();
}

// This edition's chart: the difference rows, no codes from 90000, and the
// income total (A) between the year's income total and the carried-over funds.
void TDBIsamVup::fixChart() {
  db::exec(AAA, QStringLiteral("UPDATE \"kamoku\" SET \"FlgA\" = 8, \"FlgG\" = 111 "
                               "WHERE \"FlgG\" = 120"));
  db::exec(AAA,
           QStringLiteral("UPDATE \"kamoku\" SET \"FlgA\" = 7 WHERE %1 LIKE ? ESCAPE '\\'")
               .arg(q(u"科目名")),
           {QStringLiteral("当年度収支差額%")});
  db::exec(AAA, QStringLiteral("DELETE FROM \"kamoku\" WHERE \"code\" >= ?"),
           {QStringLiteral("90000")});

  db::Query names(AAA);
  names.execOrThrow(
      QStringLiteral("SELECT %1 FROM \"kamoku\" ORDER BY \"code\"").arg(q(u"科目名")));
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
             QStringLiteral("INSERT OR IGNORE INTO \"kamoku\" (\"code\", %1, \"FlgA\", \"FlgB\", "
                            "\"FlgC\") VALUES (?, ?, 7, 2, 1)")
                 .arg(q(u"科目名")),
             {QStringLiteral("61100"), QStringLiteral("収入合計(A)")});
}

// Nameless departments go; the first department (the total) is no input
// department; every other department gets its ratio column.
void TDBIsamVup::convertDepartments() {
  db::exec(AAA, QStringLiteral("DELETE FROM \"BUMON\" WHERE \"Bumonmei\" IS NULL OR "
                               "\"Bumonmei\" = ''"));
  QList<int> codes;
  {
    db::Query rows(AAA);
    rows.execOrThrow(QStringLiteral("SELECT \"code\" FROM \"BUMON\" ORDER BY \"code\""));
    while (rows.next()) codes << rows.value(0).toInt();
  }
  if (codes.isEmpty()) return;
  db::exec(AAA, QStringLiteral("UPDATE \"BUMON\" SET \"F1\" = NULL WHERE \"code\" = ?"),
           {codes.first()});
  for (qsizetype i = 1; i < codes.size(); ++i) {
    const QString column = QStringLiteral("bumon%1").arg(codes[i]);
    if (!db::hasColumn(AAA, u"anbunwari", column))
      db::addColumn(AAA, QStringLiteral("anbunwari"), column, QStringLiteral("INTEGER"));
  }
}

// The ratios of the chart's income and expenditure rows move to `anbunwari`:
// 合計 from A00, and each department's column from the chart column of the same
// number (A01 for bumon1, ...), matched by name so that a gap in the
// department codes shifts nothing.
void TDBIsamVup::convertRatios() {
  QStringList target{QStringLiteral("code"), QStringLiteral("科目名"), QStringLiteral("FlgA"),
                     QStringLiteral("FlgB"), QStringLiteral("合計")};
  QStringList source{QStringLiteral("code"), QStringLiteral("科目名"), QStringLiteral("FlgA"),
                     QStringLiteral("FlgB"), QStringLiteral("A00")};
  for (const core::RatioColumn& c : core::ratioColumns(AAA)) {
    const QString chartColumn = QStringLiteral("A%1").arg(c.code, 2, 10, QLatin1Char('0'));
    if (c.code < 1 || !db::hasColumn(AAA, u"kamoku", chartColumn)) continue;
    target << c.name;
    source << chartColumn;
  }
  auto quoted = [](const QStringList& names) {
    QStringList out;
    for (const QString& n : names) out << db::quoteId(n);
    return out.join(QStringLiteral(", "));
  };
  db::exec(AAA, QStringLiteral("INSERT OR IGNORE INTO \"anbunwari\" (%1) SELECT %2 FROM \"kamoku\" "
                               "WHERE \"FlgB\" >= 2 ORDER BY \"code\"")
                    .arg(quoted(target), quoted(source)));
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
        QStringLiteral("SELECT \"code\", \"F1\", \"F4\" FROM \"BUMON\" ORDER BY \"code\""));
    while (read.next()) rows.append({read.value(0).toInt(), read.value(1).toInt(), read.value(2)});
  }
  db::Query update(AAA);
  update.prepareOrThrow(
      QStringLiteral("UPDATE \"BUMON\" SET \"F4\" = ?, \"F1\" = ? WHERE \"code\" = ?"));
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
