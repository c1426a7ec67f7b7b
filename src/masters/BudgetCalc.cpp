/*
 * Implements the budget screen's calculations over one department's income-and-expenditure rows,
 * which loadRows reads in code order. Free functions apply the Enter formulas, fill heading rows
 * with level totals and system rows, and normalise empty cells. BudgetCalc wraps these functions
 * with the SQL that reads and writes the table. recalc is the main path: a set-based formula
 * update, then load, computeTotals and zeroSet in that order, and finally the computed rows plus a
 * normalisation written back inside one db::Transaction. When locked, the same functions run on
 * the loaded rows and nothing is written.
 */
#include "masters/BudgetCalc.h"

#include <QHash>
#include <QSqlRecord>

#include "core/services/AmountLimit.h"
#include "core/services/Ui.h"
#include "core/storage/SharedRows.h"
#include "core/tables/AAA_Mkamoku.h"
#include "platform/db/Db.h"

using namespace masters;

namespace masters::budget {

namespace {

// The department charts: 'AAA', and the sums of the work folder alike.
namespace mk = core::tables::aaa::Mkamoku;

// Same order as the Column enum, so kNames.at(c) is the SQL column of v[c]; readRow and every SET
// list built from columnName depend on this match.
const std::array<QString, kColumns> kNames = {
    mk::当初予算.name(),   mk::補正額１.name(),   mk::補正額２.name(),    mk::補正額３.name(),
    mk::補正額４.name(),   mk::補正額５.name(),   mk::予算.name(),        mk::前年度予算.name(),
    mk::予算増減額.name(), mk::次年度予算.name(), mk::予算増減額２.name()};

// A sum stored as a figure: empty when zero.
Amount stored(qint64 raw) { return raw == 0 ? Amount() : Amount::fromRaw(raw); }

// A posting amount counted with its side: income positive, expenditure negative.
qint64 signedValue(const Row& row, int c) {
  const qint64 v = row.v[c].raw();
  // FlgC 0 marks an expenditure account, so its figure is negated: an expenditure of 30 counts as
  // -30 in the signed and net totals.
  return row.FlgC == 0 ? checked::neg(v) : v;
}

// zeroSet blanks every amount on these rows.
bool isHeading(const Row& row) {
  const QString a = row.flgAText();
  return a.isEmpty() || a == QLatin1String("9");
}

}  // namespace

const QString& columnName(int column) { return kNames.at(column); }

// netTotals sums rows with both of these FlgA values, while signedTotals and plainTotals add only
// rows with "0".
bool Row::entered() const {
  const QString a = flgAText();
  return a == QLatin1String("0") || a == QLatin1String("10");
}

// Example: 当初予算 1000, 補正額１ 200 and 補正額２ 50 with switches {on, off, off, off} give 1200. A sum of 0
// comes back empty.
Amount budgetOf(const Row& row, const Switches& on) {
  qint64 sum = row.v[Tousho].raw();
  for (int i = 0; i < 4; ++i)
    if (on[i]) checked::addTo(sum, row.v[Hosei1 + i].raw());
  return stored(sum);
}

void enterThisYear(Row& row, const Switches& on) {
  row.v[Yosan] = budgetOf(row, on);
  // 予算増減額 uses the 予算 just stored, so it follows the switches: 予算 1200 against 前年度予算 1000 gives
  // 200, and equal figures give an empty cell.
  row.v[Zougen] = stored(checked::sub(row.v[Yosan].raw(), row.v[Zennendo].raw()));
}

void enterNextYear(Row& row) {
  // Reads the row's current 予算: 次年度予算 1500 against 予算 1200 gives 300.
  row.v[Zougen2] = stored(checked::sub(row.v[Jinendo].raw(), row.v[Yosan].raw()));
}

void applyFormulas(Row& row, const Switches& on) {
  enterThisYear(row, on);
  enterNextYear(row);
}

namespace {

// Levels 1 to 3 of column c, from the last row to the first: signed sums.
void signedTotals(std::vector<Row>& rows, int c) {
  const QString three = QStringLiteral("3");
  const QString nine = QStringLiteral("9");
  qint64 s1 = 0, s2 = 0, s3 = 0;
  // Walking backwards, each level 1–3 heading receives the posting rows that follow it in code
  // order. FlgA is compared as text, so "4" to "8" and "51" clear all three sums, while "10" sorts
  // below "3" and does not.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    Row& r = *it;
    if (r.FlgA.isNull()) continue;
    const QString a = r.flgAText();
    if (a > three && a != nine) s1 = s2 = s3 = 0;
    // The sum is turned back by the heading's own FlgC: an expenditure heading over expenditures
    // of 30 and 20 shows 50.
    const auto total = [&](qint64 s) { r.v[c] = stored(r.FlgC == 0 ? checked::neg(s) : s); };
    if (a == three) {
      total(s3);
      s1 = s2 = s3 = 0;
    } else if (a == QLatin1String("2")) {
      total(s2);
      s1 = s2 = 0;
    } else if (a == QLatin1String("1")) {
      total(s1);
      s1 = 0;
    } else if (a == QLatin1String("0")) {
      const qint64 v = signedValue(r, c);
      checked::addTo(s3, v);
      checked::addTo(s2, v);
      // Level 1 takes only FlgE 1 rows. Example in code order: level 2, level 1, income 100 (FlgE
      // 1), expenditure 30. With income headings this gives level 1 = 100 and level 2 = 70.
      if (r.FlgE == 1) checked::addTo(s1, v);
    }
  }
}

// Levels 4, 5 and 51 of column c, from the first row: plain sums.
void plainTotals(std::vector<Row>& rows, int c) {
  const QString six = QStringLiteral("6");
  const QString nine = QStringLiteral("9");
  qint64 a4 = 0, a5 = 0, a51 = 0;
  // Runs forward, so levels 4, 5 and 51 total the unsigned posting rows above them. Any text from
  // "6" up except "9" clears all three sums; "51" sorts below "6" and does not.
  for (Row& r : rows) {
    if (r.FlgA.isNull()) continue;
    const QString a = r.flgAText();
    if (a >= six && a != nine) a4 = a5 = a51 = 0;
    if (a == QLatin1String("51")) {
      r.v[c] = stored(a51);
      a51 = 0;
    } else if (a == QLatin1String("5")) {
      r.v[c] = stored(a5);
      // Level 5 also clears level 4 but not 51. Example: postings 10 and 20, then level 4 = 30;
      // posting 5, then level 5 = 35 and level 51 = 35.
      a5 = a4 = 0;
    } else if (a == QLatin1String("4")) {
      r.v[c] = stored(a4);
      a4 = 0;
    } else if (a == QLatin1String("0")) {
      const qint64 v = r.v[c].raw();
      checked::addTo(a4, v);
      checked::addTo(a5, v);
      checked::addTo(a51, v);
    }
  }
}

// Levels 6, 7 and 8 of column c: nets; 7 and 8 from the top of the statement.
void netTotals(std::vector<Row>& rows, int c) {
  const QString six = QStringLiteral("6");
  qint64 d6 = 0, d7 = 0, d8 = 0;
  // Only level 6 is cleared after it is written, so 7 and 8 are running nets from the top.
  // Example: income 100, expenditure 30, level 6 = 70; then income 10, level 6 = 10 and level 7 =
  // 80.
  for (Row& r : rows) {
    const QString a = r.flgAText();
    if (a == QLatin1String("8")) {
      r.v[c] = stored(d8);
    } else if (a == QLatin1String("7")) {
      r.v[c] = stored(d7);
    } else if (a == six) {
      r.v[c] = stored(d6);
      d6 = 0;
    } else if (r.entered()) {
      const qint64 v = signedValue(r, c);
      checked::addTo(d6, v);
      checked::addTo(d7, v);
      checked::addTo(d8, v);
    }
  }
}

// System rows of column c: the last value met of the rows 150, 151 and 111.
void systemRows(std::vector<Row>& rows, int c) {
  qint64 g150 = 0, g151 = 0, g111 = 0;
  // Forward pass: a 152 or 153 row uses the latest 150, 151 and 111 above it (0 if none yet).
  // Example: 150 = 100, 151 = 40 and 111 = 5 give 152 = 45 and 153 = 60.
  for (Row& r : rows) {
    switch (r.FlgG) {
      case 150:
        g150 = r.v[c].raw();
        break;
      case 151:
        g151 = r.v[c].raw();
        break;
      case 111:
        g111 = r.v[c].raw();
        break;
      case 152:
        r.v[c] = stored(checked::add(g151, g111));
        break;
      case 153:
        r.v[c] = stored(checked::sub(g150, g151));
        break;
      default:
        break;
    }
  }
}

}  // namespace

void computeTotals(std::vector<Row>& rows) {
  // systemRows comes last so it reads totals already placed in heading rows. The three total
  // passes read only FlgA "0" or "10" rows, which none of them writes.
  for (int c = 0; c < kColumns; ++c) {
    signedTotals(rows, c);
    plainTotals(rows, c);
    netTotals(rows, c);
    systemRows(rows, c);
  }
}

void zeroSet(std::vector<Row>& rows) {
  // Mirrors the SQL normalisation at the end of recalc, so the returned rows look the way the
  // stored ones will.
  for (Row& r : rows) {
    const bool heading = isHeading(r);
    for (Amount& a : r.v) {
      if (heading)
        a = Amount();
      else if (a.isEmpty())
        a = Amount::fromRaw(qint64(0));
    }
  }
}

}  // namespace masters::budget

using namespace masters::budget;

namespace {

// Result positions: 0 code, 1 科目名, 2 FlgA, 3 FlgC, 4 FlgE, 5 FlgG, 6–16 the eleven amounts in
// Column order, 17 and 18 the notes; readRow reads by these indices.
const QString kSelect =
    QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = 2")
        .arg(core::tables::sqlList(std::array{mk::code, mk::科目名, mk::FlgA, mk::FlgC, mk::FlgE,
                                              mk::FlgG, mk::当初予算, mk::補正額１, mk::補正額２,
                                              mk::補正額３, mk::補正額４, mk::補正額５, mk::予算,
                                              mk::前年度予算, mk::予算増減額, mk::次年度予算,
                                              mk::予算増減額２, mk::注記, mk::注記２}),
             mk::kTable.sql(), mk::B_ID.sql(), mk::FlgB.sql());

// The budget rows of one department: "B_ID" = ? AND "FlgB" = 2.
const QString kBudgetRows = QStringLiteral("%1 = ? AND %2 = 2").arg(mk::B_ID.sql(), mk::FlgB.sql());

// The text is appended after a WHERE clause, so it only narrows the rows; Side::All adds nothing.
QString sideCondition(Side side) {
  switch (side) {
    case Side::Income:
      return QStringLiteral(" AND %1 = 1").arg(mk::FlgC.sql());
    case Side::Expenditure:
      return QStringLiteral(" AND %1 = 0").arg(mk::FlgC.sql());
    case Side::All:
      break;
  }
  return QString();
}

Row readRow(const db::Query& q) {
  Row r;
  r.code = q.value(0).toString();
  r.name = q.value(1).toString();
  // A null FlgA stays null, so the total passes skip or ignore the row; any other value is kept as
  // text for the string comparisons.
  r.FlgA = q.value(2).isNull() ? QVariant() : QVariant(q.value(2).toString());
  r.FlgC = q.value(3).toInt();
  r.FlgE = q.value(4).toInt();
  r.FlgG = q.value(5).toInt();
  for (int c = 0; c < kColumns; ++c) r.v[c] = db::moneyFromSql(q.value(6 + c));
  r.note = q.value(17).toString();
  r.note2 = q.value(18).toString();
  return r;
}

std::vector<Row> loadRows(const QString& connection, int bId, Side side) {
  db::Query q(connection);
  q.prepareOrThrow(kSelect + sideCondition(side) +
                   QStringLiteral(" ORDER BY %1").arg(mk::code.sql()));
  q.addBind(bId).execOrThrow();
  std::vector<Row> rows;
  while (q.next()) rows.push_back(readRow(q));
  return rows;
}

QString amountExpr(const QString& column) {
  // Treats NULL amounts as 0 in the SQL sums, matching the empty-as-zero handling in memory.
  return QStringLiteral("COALESCE(%1, 0)").arg(db::quoteId(column));
}

}  // namespace

Switches BudgetCalc::switches() const {
  const QSqlRecord head = core::dataHead();
  Switches on{};
  for (int i = 0; i < 4; ++i) {
    const QVariant v = head.value(QStringLiteral("chk%1").arg(i + 1));
    // A value QVariant::toBool reads as true also counts as on.
    on[i] = v.isNull() || v.toString().isEmpty() || v.toBool();
  }
  return on;
}

void BudgetCalc::fillEmptySwitches() {
  if (locked()) return;
  const QSqlRecord head = core::dataHead();
  QVariantMap values;
  for (int i = 1; i <= 4; ++i) {
    const QString name = QStringLiteral("chk%1").arg(i);
    const QVariant v = head.value(name);
    // With no head record at all, every switch is written. Otherwise only the empty ones are
    // written, and nothing is written when all four are set.
    if (head.isEmpty() || v.isNull() || v.toString().isEmpty()) values.insert(name, true);
  }
  if (!values.isEmpty()) core::writeDataHead(values);
}

bool BudgetCalc::setSwitch(int index, bool on) {
  if (locked() || index < 0 || index > 3) return false;
  core::writeDataHead({{QStringLiteral("chk%1").arg(index + 1), on}});
  return true;
}

std::vector<Row> BudgetCalc::load(int bId, Side side) const { return loadRows(db::AAA, bId, side); }

std::vector<Row> BudgetCalc::recalc(int bId) {
  const Switches on = switches();
  // The formulas run on this department's loaded rows only.
  if (locked()) {
    std::vector<Row> rows = loadRows(db::AAA, bId, Side::All);
    for (Row& r : rows) applyFormulas(r, on);
    computeTotals(rows);
    zeroSet(rows);
    return rows;
  }

  db::Transaction tx(db::AAA);
  // Formula pass over every department in one set-based statement; rows whose
  // three figures are already right are left alone.
  QString sum = amountExpr(columnName(Tousho));
  for (int i = 0; i < 4; ++i)
    if (on[i]) sum += QStringLiteral(" + ") + amountExpr(columnName(Hosei1 + i));
  const QString budget = QStringLiteral("NULLIF(%1, 0)").arg(sum);
  const QString change =
      QStringLiteral("NULLIF(%1 - COALESCE(%2, 0), 0)").arg(sum, mk::前年度予算.sql());
  const QString change2 =
      QStringLiteral("NULLIF(COALESCE(%1, 0) - (%2), 0)").arg(mk::次年度予算.sql(), sum);
  // There is no department filter, so every row of the table is covered. IS NOT treats NULL as a
  // value, so a row is rewritten only when a figure differs. NULLIF stores 0 as NULL. 予算増減額２ is
  // computed from the new sum, not the stored 予算.
  db::exec(db::AAA, QStringLiteral("UPDATE %4 SET %5 = %1, %6 = %2, %7 = %3 "
                                   "WHERE %5 IS NOT %1 OR %6 IS NOT %2 OR %7 IS NOT %3")
                        .arg(budget, change, change2, mk::kTable.sql(), mk::予算.sql(),
                             mk::予算増減額.sql(), mk::予算増減額２.sql()));

  // Reloaded after the formula pass, so the totals are built on the updated figures.
  std::vector<Row> rows = loadRows(db::AAA, bId, Side::All);
  computeTotals(rows);
  zeroSet(rows);

  QString set;
  for (int c = 0; c < kColumns; ++c) {
    if (c) set += QStringLiteral(", ");
    set += db::quoteId(columnName(c)) + QStringLiteral(" = ?");
  }
  db::Query write(db::AAA);
  write.prepareOrThrow(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 = ?")
                           .arg(mk::kTable.sql(), set, mk::B_ID.sql(), mk::code.sql()));
  // Rows with FlgG 152 or 153 are written even when entered, because systemRows has overwritten
  // them.
  for (const Row& r : rows) {
    // Entered rows change only by the normalisation below.
    if (r.entered() && r.FlgG != 152 && r.FlgG != 153) continue;
    for (int c = 0; c < kColumns; ++c) write.bind(c, db::moneyToSql(r.v[c]));
    // Binds 0–10 are the amounts in Column order, then B_ID and code.
    write.bind(kColumns, bId).bind(kColumns + 1, r.code).execOrThrow();
  }
  // The normalisation of the stored rows, balances included.
  QStringList zero;
  for (int c = 0; c < kColumns; ++c) zero << columnName(c);
  zero << core::tables::names(std::array{mk::期首繰越, mk::前残高, mk::借方, mk::貸方, mk::残高});
  QStringList assignments;
  // Heading rows (FlgA NULL, '' or '9', cast to text for the test) become NULL; on every other row
  // NULL becomes 0.
  for (const QString& column : zero)
    assignments << QStringLiteral(
                       "%1 = CASE WHEN %2 IS NULL OR CAST(%2 AS TEXT) IN ('', '9') "
                       "THEN NULL ELSE COALESCE(%1, 0) END")
                       .arg(db::quoteId(column), mk::FlgA.sql());
  // Limited to this department's budget rows through kBudgetRows, bound to bId.
  db::exec(db::AAA,
           QStringLiteral("UPDATE %1 SET %2 WHERE %3")
               .arg(mk::kTable.sql(), assignments.join(QStringLiteral(", ")), kBudgetRows),
           {bId});
  tx.commit();
  return rows;
}

bool BudgetCalc::saveRow(int bId, const Row& row) {
  if (locked()) return false;
  // The figures entered (the others are computed from them).
  for (const int c : {int(Tousho), int(Hosei1), int(Hosei2), int(Hosei3), int(Hosei4), int(Hosei5),
                      int(Zennendo), int(Jinendo)})
    if (!row.v[c].withinLimit()) {
      // The first typed column over the limit shows the warning, and nothing is written.
      core::ui().warning(core::amountLimitText());
      return false;
    }
  QString set;
  QVariantList binds;
  // All eleven columns are written, computed ones included. Binds follow the SET order: amounts,
  // 注記, 注記２, B_ID, code; an empty note is stored as NULL.
  for (int c = 0; c < kColumns; ++c) {
    set += db::quoteId(columnName(c)) + QStringLiteral(" = ?, ");
    binds << db::moneyToSql(row.v[c]);
  }
  set += QStringLiteral("%1 = ?, %2 = ?").arg(mk::注記.sql(), mk::注記２.sql());
  binds << (row.note.isEmpty() ? QVariant() : QVariant(row.note))
        << (row.note2.isEmpty() ? QVariant() : QVariant(row.note2)) << bId << row.code;
  db::exec(db::AAA,
           QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 = ?")
               .arg(mk::kTable.sql(), set, mk::B_ID.sql(), mk::code.sql()),
           binds);
  return true;
}

bool BudgetCalc::copyToNextYear(int bId, Side side) {
  if (locked()) return false;
  // The side condition follows kBudgetRows, so Income or Expenditure narrows the copy; bId is the
  // only bind.
  db::exec(db::AAA,
           QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4")
                   .arg(mk::kTable.sql(), mk::次年度予算.sql(), mk::予算.sql(), kBudgetRows) +
               sideCondition(side),
           {bId});
  return true;
}

bool BudgetCalc::copySums(int bId) {
  // Both counts serve only the return value.
  const int sums =
      db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 0 AND %3 = 2")
                              .arg(mk::kTable.sql(), mk::B_ID.sql(), mk::FlgB.sql()))
          .toInt();
  const int own =
      db::scalar(
          db::AAA,
          QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(mk::kTable.sql(), kBudgetRows),
          {bId})
          .toInt();
  if (locked()) return sums == own;

  // Matched by code: a missing or extra account never shifts the others.
  const std::vector<Row> source = loadRows(db::WWW, 0, Side::All);
  // 予算増減額２ is absent, so it keeps its stored value. The SET list and the binds both walk this
  // array, so they stay in step.
  const std::array<int, 10> copied = {Tousho, Hosei1, Hosei2,  Hosei3,   Hosei4,
                                      Hosei5, Yosan,  Jinendo, Zennendo, Zougen};
  QString set;
  for (std::size_t i = 0; i < copied.size(); ++i) {
    if (i) set += QStringLiteral(", ");
    set += db::quoteId(columnName(copied[i])) + QStringLiteral(" = ?");
  }
  db::Transaction tx(db::AAA);
  db::Query write(db::AAA);
  write.prepareOrThrow(
      QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 = ? AND %5 = 2")
          .arg(mk::kTable.sql(), set, mk::B_ID.sql(), mk::code.sql(), mk::FlgB.sql()));
  // A code this department lacks matches nothing, and rows with no source keep their figures.
  // Binds: the ten amounts, then B_ID and code.
  for (const Row& r : source) {
    int p = 0;
    for (int c : copied) write.bind(p++, db::moneyToSql(r.v[c]));
    write.bind(p, bId).bind(p + 1, r.code).execOrThrow();
  }
  tx.commit();
  return sums == own;
}
