/*
 * Loads one department's balance-sheet rows from Mkamoku, computes level totals and footer sums
 * over them in memory, and writes back only the balances that changed. Summary and total
 * recalculations first gather per-key sums, either from the work copy's department-0 rows or from
 * the input departments' rows. They then pass those sums to recalcWith, which overrides balances
 * by code, runs computeLevels and goukeiSet, and writes sub-accounts and accounts in one
 * transaction. Every write path checks locked() first, so a locked data set only yields the
 * computed figures.
 */
#include "masters/OpeningBalanceCalc.h"

#include <QSqlRecord>
#include <array>
#include <map>
#include <utility>

#include "core/services/AmountLimit.h"
#include "core/services/Ui.h"
#include "core/storage/SharedRows.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_Mhojokamoku.h"
#include "core/tables/AAA_Mkamoku.h"
#include "platform/db/Db.h"

using namespace masters;

namespace {

// The department charts of 'AAA' (and the sums of the work folder, alike).
namespace mk = core::tables::aaa::Mkamoku;
namespace mh = core::tables::aaa::Mhojokamoku;
namespace bumon = core::tables::aaa::BUMON;

// One account's opening balance: binds balance, B_ID, code.
QString setAccountBalance() {
  // Bind order must match the placeholders: the balance first, then the department, then the
  // account code.
  return QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ?")
      .arg(mk::kTable.sql(), mk::期首繰越.sql(), mk::B_ID.sql(), mk::code.sql());
}

// One sub-account's opening balance: binds balance, B_ID, kamoku_CD, hojo_CD.
QString setSubBalance() {
  return QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ? AND %5 = ?")
      .arg(mh::kTable.sql(), mh::期首繰越.sql(), mh::B_ID.sql(), mh::kamoku_CD.sql(),
           mh::hojo_CD.sql());
}

// The input departments' codes, for IN (...).
QString inputDepartments() {
  // Used as an IN (...) subquery, so the input-department set is read inside the same statement as
  // the balances it filters.
  return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1")
      .arg(bumon::code.sql(), bumon::kTable.sql(), bumon::F1.sql());
}

}  // namespace

namespace masters::opening {

// FlgD is tested for presence, not for the value 1, so a stored 0 also makes the row read-only.
bool editable(const Row& row) { return (row.is(0) || row.is(10)) && !row.FlgD && row.FlgE != 10; }

void computeLevels(std::vector<Row>& rows) {
  // Level 1, walking up: an FlgA 1 row takes the FlgE 1 rows below it up to
  // the next FlgA 1 row.
  qint64 s1 = 0;
  // Walking up means a level-1 row already holds the sum of the FlgE 1 rows below it. For example,
  // [L1, E(40), E(60), L1, E(5)] gives the first L1 the value 100 and the second L1 the value 5.
  for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
    if (r->is(1)) {
      r->balance = Amount::fromRaw(s1);
      s1 = 0;
    }
    // The addition comes after the level-1 assignment, so a row's own balance is only counted
    // toward the level-1 row above it.
    if (r->FlgE == 1) checked::addTo(s1, r->balance.raw());
  }
  // Levels 2 and 3, walking up: 2 up to the next 2 or 3, 3 up to the next 3.
  qint64 s2 = 0, s3 = 0;
  for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
    // A level-3 row also clears s2, so a level-2 total never reaches past a level-3 row. For
    // example, [L3, L2, P100, P50, L2, P30] gives the first L2 150, the second L2 30, and L3 180.
    if (r->is(3)) {
      r->balance = Amount::fromRaw(s3);
      s3 = 0;
      s2 = 0;
    }
    if (r->is(2)) {
      r->balance = Amount::fromRaw(s2);
      s2 = 0;
    }
    if (r->is(0)) {
      checked::addTo(s2, r->balance.raw());
      checked::addTo(s3, r->balance.raw());
    }
  }
  // Levels 4 and 5, walking down.
  qint64 s4 = 0, s5 = 0;
  // Levels 4 and 5 walk down, so these totals sit below the posting rows they sum.
  for (Row& r : rows) {
    if (r.is(5)) {
      r.balance = Amount::fromRaw(s5);
      s5 = 0;
    }
    if (r.is(4)) {
      r.balance = Amount::fromRaw(s4);
      s4 = 0;
      // Only a debit-side level-4 row restarts s5. After a credit-side level-4 row, the next
      // level-5 row still includes the posting rows above that level-4 row.
      if (r.FlgC == 0) s5 = 0;
    }
    if (r.is(0)) {
      checked::addTo(s4, r.balance.raw());
      checked::addTo(s5, r.balance.raw());
    }
  }
}

Footer footer(const std::vector<Row>& rows) {
  qint64 debit = 0, credit = 0;
  for (const Row& r : rows)
    if (r.is(0)) checked::addTo(r.FlgC == 1 ? credit : debit, r.balance.raw());
  return {Amount::fromRaw(debit), Amount::fromRaw(credit)};
}

Footer goukeiSet(std::vector<Row>& rows) {
  // The footer is taken before normalisation, from the balances exactly as passed in.
  const Footer f = footer(rows);
  for (Row& r : rows) {
    if (r.balance.isEmpty()) r.balance = Amount::fromRaw(0);
    if (r.heading()) r.balance = Amount();
  }
  return f;
}

}  // namespace masters::opening

using namespace masters::opening;

namespace {

std::optional<int> intOrEmpty(const QVariant& v) {
  // A NULL or empty-text flag becomes nullopt, while a stored 0 stays 0. Row::heading and editable
  // depend on this difference.
  if (v.isNull() || v.toString().isEmpty()) return std::nullopt;
  return v.toInt();
}

std::vector<Row> loadRows(int bId) {
  db::Query q(db::AAA);
  // The result is ordered by FlgC then code, which puts all debit rows before all credit rows.
  // writeChanged depends on this order staying stable between reads.
  q.prepareOrThrow(
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = 1 ORDER BY %5, %6")
          .arg(core::tables::sqlList(std::array{mk::code, mk::科目名, mk::FlgA, mk::FlgC, mk::FlgD,
                                                mk::FlgE, mk::期首繰越}),
               mk::kTable.sql(), mk::B_ID.sql(), mk::FlgB.sql(), mk::FlgC.sql(), mk::code.sql()));
  q.addBind(bId).execOrThrow();
  std::vector<Row> rows;
  while (q.next()) {
    Row r;
    r.code = q.value(0).toString();
    r.name = q.value(1).toString();
    r.FlgA = intOrEmpty(q.value(2));
    r.FlgC = q.value(3).toInt();
    r.FlgD = intOrEmpty(q.value(4));
    r.FlgE = q.value(5).toInt();
    r.balance = db::moneyFromSql(q.value(6));
    rows.push_back(r);
  }
  return rows;
}

// Writes the balances that differ from what was read, in the caller's transaction.
void writeChanged(int bId, const std::vector<Row>& before, const std::vector<Row>& after) {
  db::Query write(db::AAA);
  write.prepareOrThrow(setAccountBalance());
  // Rows are compared by index. Any row past the end of before, or whose code or balance differs,
  // is written, and every other row is skipped.
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (i < before.size() && before[i].code == after[i].code &&
        before[i].balance == after[i].balance)
      continue;
    write.bind(0, db::moneyToSql(after[i].balance))
        .bind(1, bId)
        .bind(2, after[i].code)
        .execOrThrow();
  }
}

int count(const QString& connection, const QString& sql, const QVariantList& binds = {}) {
  return db::scalar(connection, sql, binds).toInt();
}

// The consolidated balances of the work copy's B_ID 0 rows, by key.
std::map<QString, Amount> summedAccounts() {
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = 0 AND %5 = 1")
                    .arg(mk::code.sql(), mk::期首繰越.sql(), mk::kTable.sql(), mk::B_ID.sql(),
                         mk::FlgB.sql()));
  std::map<QString, Amount> sums;
  while (q.next()) sums[q.value(0).toString()] = db::moneyFromSql(q.value(1));
  return sums;
}

std::map<std::pair<QString, QString>, Amount> summedSubAccounts() {
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = 0")
                    .arg(mh::kamoku_CD.sql(), mh::hojo_CD.sql(), mh::期首繰越.sql(),
                         mh::kTable.sql(), mh::B_ID.sql()));
  std::map<std::pair<QString, QString>, Amount> sums;
  while (q.next())
    sums[{q.value(0).toString(), q.value(1).toString()}] = db::moneyFromSql(q.value(2));
  return sums;
}

}  // namespace

bool OpeningBalanceCalc::inputDepartment(int bId) {
  const std::optional<QSqlRecord> b = core::departmentRow(bId);
  // A department with no BUMON row counts as not an input department.
  return b && b->value(bumon::F1.name()).toInt() == 1;
}

bool OpeningBalanceCalc::enterable(int bId) const {
  // The bounds check keeps the index inside bumonF1Tbl_. Only entries 0 to 100 are ever read.
  if (locked() || bId < 0 || bId > 100) return false;
  return bumonF1Tbl_[std::size_t(bId)] == 1 && inputDepartment(bId);
}

std::vector<Row> OpeningBalanceCalc::load(int bId) const { return loadRows(bId); }

OpeningBalanceCalc::Result OpeningBalanceCalc::recalc(int bId, bool summary) {
  if (!summary) return recalcWith(bId, nullptr);
  const Sums sums{summedAccounts(), summedSubAccounts()};
  return recalcWith(bId, &sums);
}

OpeningBalanceCalc::Result OpeningBalanceCalc::recalcAsTotal(int bId) {
  Sums sums;
  // Every account and sub-account of the department starts at zero, so that one
  // no input department holds is not left with an old balance.
  db::Query q(db::AAA);
  // The LEFT JOIN gives every account of the target department at least one result row, so each
  // account starts at 0 even when no input department holds it.
  q.prepareOrThrow(QStringLiteral("SELECT t.%1, m.%2 FROM %3 t LEFT JOIN %3 m "
                                  "ON m.%1 = t.%1 AND m.%4 IN (%5) WHERE t.%4 = ? AND t.%6 = 1")
                       .arg(mk::code.sql(), mk::期首繰越.sql(), mk::kTable.sql(), mk::B_ID.sql(),
                            inputDepartments(), mk::FlgB.sql()));
  q.addBind(bId).execOrThrow();
  while (q.next()) {
    Amount& sum =
        sums.accounts.try_emplace(q.value(0).toString(), Amount::fromRaw(0)).first->second;
    sum += db::moneyFromSql(q.value(1));
  }
  db::Query h(db::AAA);
  // Sub-accounts are not filtered by FlgB here, unlike the accounts above.
  h.prepareOrThrow(QStringLiteral("SELECT t.%1, t.%2, m.%3 FROM %4 t "
                                  "LEFT JOIN %4 m ON m.%1 = t.%1 AND m.%2 = t.%2 "
                                  "AND m.%5 IN (%6) WHERE t.%5 = ?")
                       .arg(mh::kamoku_CD.sql(), mh::hojo_CD.sql(), mh::期首繰越.sql(),
                            mh::kTable.sql(), mh::B_ID.sql(), inputDepartments()));
  h.addBind(bId).execOrThrow();
  while (h.next()) {
    Amount& sum =
        sums.subAccounts
            .try_emplace({h.value(0).toString(), h.value(1).toString()}, Amount::fromRaw(0))
            .first->second;
    sum += db::moneyFromSql(h.value(2));
  }
  return recalcWith(bId, &sums);
}

OpeningBalanceCalc::Result OpeningBalanceCalc::recalcWith(int bId, const Sums* sums) {
  Result result;
  const std::vector<Row> before = loadRows(bId);
  result.rows = before;

  if (sums) {
    // These flags only report whether the counts agree. The balances below are applied by key,
    // whether or not they do.
    result.accountsMatch = sums->accounts.size() == before.size();
    result.subAccountsMatch =
        sums->subAccounts.size() ==
        std::size_t(count(db::AAA,
                          QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                              .arg(mh::kTable.sql(), mh::B_ID.sql()),
                          {bId}));
    // Matched by key: a missing or extra row never shifts the others.
    for (Row& r : result.rows)
      if (const auto s = sums->accounts.find(r.code); s != sums->accounts.end())
        r.balance = s->second;
  }
  // Levels are computed after the sums are applied, so the level totals are built from the
  // overridden posting balances.
  computeLevels(result.rows);
  result.footer = masters::opening::goukeiSet(result.rows);
  // When locked, the caller still receives the rows and footer, but no transaction is opened.
  if (locked()) return result;

  db::Transaction tx(db::AAA);
  if (sums) {
    db::Query write(db::AAA);
    write.prepareOrThrow(setSubBalance());
    // Every summed sub-account is written, changed or not. A key the department lacks simply
    // updates no row.
    for (const auto& [key, sum] : sums->subAccounts)
      write.bind(0, db::moneyToSql(sum))
          .bind(1, bId)
          .bind(2, key.first)
          .bind(3, key.second)
          .execOrThrow();
  }
  // result.rows is a copy of before, in the same order with the same codes, so only balances that
  // really differ are written.
  writeChanged(bId, before, result.rows);
  tx.commit();
  return result;
}

Footer OpeningBalanceCalc::goukeiSet(int bId, std::vector<Row>& rows) {
  // The rows are copied before normalisation so that writeChanged can tell which rows
  // normalisation changed.
  const std::vector<Row> before = rows;
  const Footer f = masters::opening::goukeiSet(rows);
  if (locked()) return f;
  db::Transaction tx(db::AAA);
  writeChanged(bId, before, rows);
  tx.commit();
  return f;
}

bool OpeningBalanceCalc::saveBalance(int bId, const Row& row, const Amount& balance) {
  // The enterable check covers both the lock and the department, and editable covers the row, so a
  // typed balance on a sum, level or locked row is refused.
  if (!enterable(bId) || !editable(row)) return false;
  if (!balance.withinLimit()) {
    core::ui().warning(core::amountLimitText());
    return false;
  }
  // This is a single statement with no explicit transaction, unlike the recalculation paths.
  db::exec(db::AAA, setAccountBalance(), {db::moneyToSql(balance), bId, row.code});
  return true;
}

std::vector<SubRow> OpeningBalanceCalc::subAccounts(int bId, const QString& code) const {
  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %6 = ? ORDER BY %1")
                       .arg(mh::hojo_CD.sql(), mh::補助科目名.sql(), mh::期首繰越.sql(),
                            mh::kTable.sql(), mh::B_ID.sql(), mh::kamoku_CD.sql()));
  q.addBind(bId).addBind(code).execOrThrow();
  std::vector<SubRow> rows;
  while (q.next())
    rows.push_back({q.value(0).toString(), q.value(1).toString(), db::moneyFromSql(q.value(2))});
  return rows;
}

bool OpeningBalanceCalc::saveSubBalance(int bId, const QString& code, const QString& hojo,
                                        const Amount& balance) {
  if (locked() || !inputDepartment(bId)) return false;
  if (!balance.withinLimit()) {
    core::ui().warning(core::amountLimitText());
    return false;
  }
  db::exec(db::AAA, setSubBalance(), {db::moneyToSql(balance), bId, code, hojo});
  return true;
}

Amount OpeningBalanceCalc::storeSubAccountSum(int bId, const QString& code) {
  qint64 sum = 0;
  // The sum is built on raw values with checked addition, from the sub-account rows as currently
  // stored.
  for (const SubRow& s : subAccounts(bId, code)) checked::addTo(sum, s.balance.raw());
  const Amount total = Amount::fromRaw(sum);
  // The sum is returned even when locked, so the screen can still show it without writing it.
  if (!locked()) db::exec(db::AAA, setAccountBalance(), {db::moneyToSql(total), bId, code});
  return total;
}
