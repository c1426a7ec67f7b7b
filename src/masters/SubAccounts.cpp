/*
 * Reads and writes one account's sub-accounts and the per-department rows that refer to them, and
 * turns each outcome into a message string (empty means success). Each writer checks locked()
 * first. It then opens a db::Transaction on connection_, runs the refusal checks (refusalToMove,
 * usedAmong) inside it, writes, and commits. Only after the commit does moveWorkCodes apply the
 * same code moves to the work database's DMem lines, in a transaction of its own. Every
 * db::DbError from the data set is caught and returned as text. The department-name functions are
 * static and always use db::AAA.
 */
#include "masters/SubAccounts.h"

#include <QHash>
#include <algorithm>
#include <utility>

#include "core/services/Ui.h"
#include "core/services/WriteFailure.h"
#include "core/session/Access.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_Mhojokamoku.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_hojokamoku.h"
#include "core/tables/WWW_DMem.h"
#include "masters/ChartEditor.h"
#include "platform/db/Db.h"

namespace masters {

namespace {

namespace hojo = core::tables::aaa::hojokamoku;
namespace mhojo = core::tables::aaa::Mhojokamoku;
namespace bumon = core::tables::aaa::BUMON;
namespace den = core::tables::aaa::denpyou1;

// Zero-pads to three digits: code3(7) is "007", code3(42) is "042", so generated codes pass
// codeAccepted.
QString code3(int i) { return QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')); }

// "?, ?, …" for the values, which are appended to binds.
QString placeholders(const QStringList& values, QVariantList& binds) {
  // Appends the values to binds at the moment it is called, so callers must call it right after
  // binding every ? that comes before the IN list in the statement text.
  QStringList marks;
  for (const QString& v : values) {
    marks << QStringLiteral("?");
    binds << v;
  }
  return marks.join(QStringLiteral(", "));
}

// Rewrites the codes of one column for the rows of one account, every pair at
// once: "UPDATE t SET code = CASE code WHEN old THEN new … END WHERE account = ?
// AND code IN (old, …)".
void rewriteCodes(const QString& connection, const core::tables::Table& table,
                  const core::tables::Column& accountColumn, const core::tables::Column& codeColumn,
                  const QString& account, const QList<QPair<QString, QString>>& pairs) {
  // Example: pairs ("001","002") and ("002","001") give "CASE code WHEN ? THEN ? WHEN ? THEN ? END
  // … IN (?, ?)" with binds 001, 002, 002, 001, account, 001, 002. Each row's CASE reads its own
  // old value, so the swap takes effect in one statement.
  QVariantList binds;
  QString cases;
  QStringList olds;
  for (const auto& [from, to] : pairs) {
    cases += QStringLiteral(" WHEN ? THEN ?");
    binds << from << to;
    olds << from;
  }
  // The account is bound after the CASE pairs and before the IN values, matching the order of the
  // ? marks in the statement.
  binds << account;
  const QString sql = QStringLiteral("UPDATE %1 SET %2 = CASE %2%3 END WHERE %4 = ? AND %2 IN (%5)")
                          .arg(table.sql(), codeColumn.sql(), cases, accountColumn.sql(),
                               placeholders(olds, binds));
  db::exec(connection, sql, binds);
}

QString duplicateMessage(const QString& code) {
  return QStringLiteral("補助科目コード %1 は既にあります。").arg(code);
}

// The message of a failed write, with its cause and the file (the failed
// statement's connection).
QString failureMessage(const db::DbError& e) {
  return core::writeFailureText(
      QStringLiteral("補助科目コードを変更できませんでしたので、元に戻しました。"), e, {});
}

}  // namespace

// A view-only login also counts as locked, so locked() covers both cases, and the writers choose
// their message by viewOnly_.
SubAccounts::SubAccounts(const QString& connection, bool locked, bool viewOnly)
    : connection_(connection), locked_(locked || viewOnly), viewOnly_(viewOnly) {}

// "12" fails on length, "1a3" fails in the digit loop, and "000" passes both but fails the range.
// Plain string comparison is enough here because only three-digit strings get this far.
bool SubAccounts::codeAccepted(const QString& code) {
  if (code.size() != 3) return false;
  for (const QChar c : code)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return code >= QLatin1String("001") && code <= QLatin1String("999");
}

// One prepared statement bound with the account, ordered by the code column.
QList<SubAccounts::Row> SubAccounts::rows(const QString& account) const {
  QList<Row> out;
  db::Query q(connection_);
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1")
                       .arg(hojo::hojo_CD.sql(), hojo::補助科目名.sql(), hojo::kTable.sql(),
                            hojo::kamoku_CD.sql()));
  q.addBind(account).execOrThrow();
  while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
  return out;
}

// The lock and code checks run before any transaction, so a refusal touches nothing. Database
// failures turn into a message rather than an exception.
QString SubAccounts::post(const QString& account, const QString& oldCode, const Row& row) const {
  if (locked()) return viewOnly_ ? core::Access::viewOnlyText() : ChartEditor::lockedMessage();
  if (!codeAccepted(row.code))
    return QStringLiteral("補助科目コードは001から999までの3桁で入力してください。");
  // An empty name is stored as NULL rather than as an empty string.
  const QVariant name = row.name.isEmpty() ? QVariant() : QVariant(row.name);
  Moves moved;
  try {
    db::Transaction tx(connection_);
    // The duplicate check reads the chart inside the same transaction as the insert.
    if (oldCode.isEmpty()) {
      const QList<Row> present = rows(account);
      if (std::any_of(present.begin(), present.end(),
                      [&](const Row& r) { return r.code == row.code; }))
        return duplicateMessage(row.code);
      db::exec(connection_,
               QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                   .arg(hojo::kTable.sql(), hojo::kamoku_CD.sql(), hojo::hojo_CD.sql(),
                        hojo::補助科目名.sql()),
               {account, row.code, name});
    } else {
      // When the code changes, the refusal check and moveCodes run first, so the name UPDATE that
      // follows finds the row under row.code. When the code is unchanged, only the name is
      // written.
      if (oldCode != row.code) {
        if (const QString refusal = refusalToMove(account, {{oldCode, row.code}});
            !refusal.isEmpty())
          return refusal;
        // moved is declared outside the try so moveWorkCodes can use it after the commit. It stays
        // empty for an insert or a name-only edit, and moveWorkCodes then does nothing.
        moved = {{oldCode, row.code}};
        moveCodes(account, moved);
      }
      db::exec(connection_,
               QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ?")
                   .arg(hojo::kTable.sql(), hojo::補助科目名.sql(), hojo::kamoku_CD.sql(),
                        hojo::hojo_CD.sql()),
               {name, account, row.code});
    }
    // The early returns above leave the transaction without this commit.
    tx.commit();
  } catch (const db::DbError& e) {
    // An insert or a name-only edit reports a save failure; a code change gets failureMessage's
    // text instead.
    return oldCode.isEmpty() || oldCode == row.code
               ? core::writeFailureText(QStringLiteral("補助科目を保存できませんでした。"), e, {})
               : failureMessage(e);
  }
  // Runs only after the data set's commit succeeded, because a failed write has already returned.
  moveWorkCodes(account, moved);
  return QString();
}

QString SubAccounts::remove(const QString& account, const QString& code) const {
  if (locked()) return viewOnly_ ? core::Access::viewOnlyText() : ChartEditor::lockedMessage();
  try {
    db::Transaction tx(connection_);
    // The in-use check and the delete share one transaction, so the check sees the state the
    // delete acts on.
    if (!usedAmong(account, {code}).isEmpty()) return inUseMessage();
    db::exec(connection_,
             QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                 .arg(hojo::kTable.sql(), hojo::kamoku_CD.sql(), hojo::hojo_CD.sql()),
             {account, code});
    tx.commit();
  } catch (const db::DbError& e) {
    return core::writeFailureText(QStringLiteral("補助科目を削除できませんでした。"), e, {});
  }
  return QString();
}

QString SubAccounts::inUseMessage() {
  return QStringLiteral("この補助科目は仕訳または繰越金に使われているので削除できません。");
}

bool SubAccounts::hasJournal() const {
  // The data set's own connection (db::AAA) is assumed to have the journal. Any other connection
  // is asked whether the table exists.
  return connection_ == db::AAA || db::tableExists(connection_, den::kTable.name());
}

bool SubAccounts::hasDepartmentRows() const {
  return connection_ == db::AAA || db::tableExists(connection_, mhojo::kTable.name());
}

bool SubAccounts::inUse(const QString& account, const QString& code) const {
  return !usedAmong(account, {code}).isEmpty();
}

// Builds up to three SELECTs joined with UNION: left-side journal lines, right-side journal lines,
// and department rows with a non-zero 期首繰越 (or a non-zero budget when budgets is set). Example:
// for codes 001 and 002 with both tables present, binds run account, 001, 002 three times, in
// statement order.
QStringList SubAccounts::usedAmong(const QString& account, const QStringList& codes,
                                   bool budgets) const {
  // Returns before building any statement, so an empty IN list never reaches SQL.
  if (codes.isEmpty()) return {};
  QStringList selects;
  QVariantList binds;
  if (hasJournal()) {
    for (const auto& [accountColumn, codeColumn] :
         {std::pair{den::Lcode, den::LHcode}, std::pair{den::Rcode, den::RHcode}}) {
      binds << account;
      selects << QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %1 IN (%4)")
                     .arg(codeColumn.sql(), den::kTable.sql(), accountColumn.sql(),
                          placeholders(codes, binds));
    }
  }
  if (hasDepartmentRows()) {
    binds << account;
    const QString budget =
        budgets ? QStringLiteral(" OR IFNULL(%1, 0) <> 0").arg(mhojo::予算.sql()) : QString();
    selects << QStringLiteral(
                   "SELECT %1 FROM %2 WHERE %3 = ? AND %1 IN (%4) AND (IFNULL(%5, 0) <> 0%6)")
                   .arg(mhojo::hojo_CD.sql(), mhojo::kTable.sql(), mhojo::kamoku_CD.sql(),
                        placeholders(codes, binds), mhojo::期首繰越.sql(), budget);
  }
  // With neither table present, no code can be in use.
  if (selects.isEmpty()) return {};
  db::Query q(connection_);
  q.prepareOrThrow(selects.join(QStringLiteral(" UNION "))).bindAll(binds).execOrThrow();
  QStringList used;
  while (q.next()) used << q.value(0).toString();
  // The result follows the order of codes, not the query's order, so callers' used.first() is the
  // first matching code as the caller listed it.
  QStringList out;
  for (const QString& c : codes)
    if (used.contains(c)) out << c;
  return out;
}

// Checks every sub-account of the account, budgets included. The message names the first used code
// in chart order, adding its trimmed name in 「」 only when that name is not blank.
QString SubAccounts::refusalToDropAll(const QString& account) const {
  QStringList codes;
  QHash<QString, QString> names;
  for (const Row& r : rows(account)) {
    codes << r.code;
    names.insert(r.code, r.name);
  }
  const QStringList used = usedAmong(account, codes, true);
  if (used.isEmpty()) return QString();
  const QString name = names.value(used.first()).trimmed();
  return QStringLiteral(
             "補助科目コード %1%2 は仕訳、繰越金または予算に使われているので、補助科目を外せ"
             "ません。")
      .arg(used.first(), name.isEmpty() ? QString() : QStringLiteral("「%1」").arg(name));
}

QString SubAccounts::changeCodes(const QString& account, const Moves& moves) const {
  if (locked()) return viewOnly_ ? core::Access::viewOnlyText() : ChartEditor::lockedMessage();
  // Pairs that map a code to itself are dropped: ("001","001") and ("002","003") leave only
  // ("002","003"). If nothing remains, it returns "" without opening a transaction.
  Moves real;
  for (const auto& m : moves)
    if (m.first != m.second) real << m;
  if (real.isEmpty()) return QString();
  try {
    db::Transaction tx(connection_);
    if (const QString refusal = refusalToMove(account, real); !refusal.isEmpty()) return refusal;
    moveCodes(account, real);
    tx.commit();
  } catch (const db::DbError& e) {
    return failureMessage(e);
  }
  moveWorkCodes(account, real);
  return QString();
}

// Checks run pair by pair and the first failure is returned. With ("001","003") and ("002","003"),
// the second pair hits the repeated "003", and the message names it.
QString SubAccounts::refusalToMove(const QString& account, const Moves& moves) const {
  QStringList present;
  for (const Row& r : rows(account)) present << r.code;
  QStringList olds, news;
  for (const auto& [from, to] : moves) {
    if (!present.contains(from))
      return QStringLiteral("補助科目コード %1 はありません。").arg(from);
    if (!codeAccepted(to))
      return QStringLiteral("補助科目コードは001から999までの3桁で入力してください。");
    if (olds.contains(from) || news.contains(to))
      return QStringLiteral("補助科目コード %1 が二度指定されています。")
          .arg(olds.contains(from) ? from : to);
    olds << from;
    news << to;
  }
  // Codes that are themselves moved away are skipped, so a swap 001↔002 or a chain 001→002,
  // 002→003 passes. A target already in the chart but not moved away, as in 001→002 with 002
  // staying, is a duplicate.
  QStringList fresh;  // new codes the chart does not have
  for (const QString& to : news) {
    if (olds.contains(to)) continue;
    if (present.contains(to)) return duplicateMessage(to);
    fresh << to;
  }
  // Lines or balances left on a code the chart no longer has would join the
  // sub-account moved there.
  if (const QStringList used = usedAmong(account, fresh); !used.isEmpty())
    return QStringLiteral(
               "補助科目コード %1 には仕訳または繰越金が残っていますので、このコードには変更"
               "できません。")
        .arg(used.first());
  return QString();
}

// Each pair i gets a temporary code "#i+1". Example swap 001↔002: the chart rows become #1 and #2,
// then 002 and 001. Journal lines are rewritten directly with the original pairs.
void SubAccounts::moveCodes(const QString& account, const Moves& moves) const {
  if (moves.isEmpty()) return;
  QStringList olds, fresh;
  Moves toTemporary, fromTemporary;
  for (qsizetype i = 0; i < moves.size(); ++i) olds << moves[i].first;
  for (qsizetype i = 0; i < moves.size(); ++i) {
    // No sub-account code can take a temporary code.
    const QString temporary = QStringLiteral("#%1").arg(i + 1);
    toTemporary << qMakePair(moves[i].first, temporary);
    fromTemporary << qMakePair(temporary, moves[i].second);
    // fresh holds the targets that no moved row currently holds; only department rows already on
    // those codes are deleted below.
    if (!olds.contains(moves[i].second)) fresh << moves[i].second;
  }
  // The journal has no key on the codes: each side in one statement.
  if (hasJournal()) {
    rewriteCodes(connection_, den::kTable, den::Lcode, den::LHcode, account, moves);
    rewriteCodes(connection_, den::kTable, den::Rcode, den::RHcode, account, moves);
  }
  // Keyed rows go through temporary codes, so a swap or a chain never meets a
  // row still holding its code.
  rewriteCodes(connection_, hojo::kTable, hojo::kamoku_CD, hojo::hojo_CD, account, toTemporary);
  rewriteCodes(connection_, hojo::kTable, hojo::kamoku_CD, hojo::hojo_CD, account, fromTemporary);
  if (hasDepartmentRows()) {
    // Department rows left by a sub-account deleted earlier under a new code
    // (they hold no opening balance: refusalToMove) would collide.
    if (!fresh.isEmpty()) {
      // The account is bound first to match the account ? that comes before the IN list.
      QVariantList binds{account};
      db::exec(connection_,
               QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 IN (%4)")
                   .arg(mhojo::kTable.sql(), mhojo::kamoku_CD.sql(), mhojo::hojo_CD.sql(),
                        placeholders(fresh, binds)),
               binds);
    }
    rewriteCodes(connection_, mhojo::kTable, mhojo::kamoku_CD, mhojo::hojo_CD, account,
                 toTemporary);
    rewriteCodes(connection_, mhojo::kTable, mhojo::kamoku_CD, mhojo::hojo_CD, account,
                 fromTemporary);
  }
}

// Acts only for the data set's own chart, and only when the work database is open and has DMem. A
// failure is shown as a warning and not returned, because the data set's change is already
// committed.
void SubAccounts::moveWorkCodes(const QString& account, const Moves& moves) const {
  namespace dmem = core::tables::www::DMem;
  if (moves.isEmpty() || connection_ != db::AAA || !db::isOpen(db::WWW) ||
      !db::tableExists(db::WWW, dmem::kTable.name()))
    return;
  try {
    db::Transaction tx(db::WWW);
    // The lines have no key on the codes: each side in one statement.
    rewriteCodes(db::WWW, dmem::kTable, dmem::Lcode, dmem::LHcode, account, moves);
    rewriteCodes(db::WWW, dmem::kTable, dmem::Rcode, dmem::RHcode, account, moves);
    tx.commit();
  } catch (const db::DbError& e) {
    core::ui().warning(
        core::withCause(QStringLiteral("定型仕訳の補助科目コードは変更できませんでした。"),
                        core::diagnoseWriteFailure(e, {core::databaseFile(db::WWW)})));
  }
}

QString SubAccounts::countMessage() {
  return QStringLiteral("作成する数は1から999までの数字で入力してください。");
}

// Example: the chart holds 003, 005 and 009, and count is 2. 009 is checked for use, then 003→001
// and 005→002 are moved. All chart rows are deleted, and 001 and 002 are inserted with NULL names.
// With count 5, all three codes move and 001 … 005 are inserted.
QString SubAccounts::generate(const QString& account, const QString& countText) const {
  if (locked()) return viewOnly_ ? core::Access::viewOnlyText() : ChartEditor::lockedMessage();
  bool ok = false;
  const int count = countText.trimmed().toInt(&ok);
  if (!ok || count < 1 || count > 999) return countMessage();
  Moves moves;
  try {
    db::Transaction tx(connection_);
    QStringList present;
    for (const Row& r : rows(account)) present << r.code;
    // When count covers every present code, mid() is empty and usedAmong returns at once.
    if (const QStringList used = usedAmong(account, present.mid(count)); !used.isEmpty())
      return QStringLiteral(
                 "補助科目コード %1 は仕訳または繰越金に使われているので削除できません。")
          .arg(used.first());
    // The loop stops at the shorter of count and present, and already-placed codes produce no
    // move.
    for (int i = 0; i < count && i < present.size(); ++i)
      if (present[i] != code3(i + 1)) moves << qMakePair(present[i], code3(i + 1));
    if (const QString refusal = refusalToMove(account, moves); !refusal.isEmpty()) return refusal;
    moveCodes(account, moves);
    // Deleting all of the account's chart rows and reinserting them resets every name to NULL.
    // This is done after the moves, so journal and department rows already point at the new codes.
    db::exec(connection_,
             QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                 .arg(hojo::kTable.sql(), hojo::kamoku_CD.sql()),
             {account});
    db::Query q(connection_);
    q.prepareOrThrow(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, NULL)")
                         .arg(hojo::kTable.sql(), hojo::kamoku_CD.sql(), hojo::hojo_CD.sql(),
                              hojo::補助科目名.sql()));
    // The statement is prepared once and rebound for each code 001 … count.
    for (int i = 1; i <= count; ++i) q.bind(0, account).bind(1, code3(i)).execOrThrow();
    tx.commit();
  } catch (const db::DbError& e) {
    return failureMessage(e);
  }
  moveWorkCodes(account, moves);
  return QString();
}

// The view-only check comes first, so its message wins over the lock message. Both statements use
// named once, so each binds only bumonCount.
QString SubAccounts::fillDepartmentNames(int bumonCount, bool locked, bool viewOnly) {
  if (viewOnly) return core::Access::viewOnlyText();
  if (locked) return ChartEditor::lockedMessage();
  try {
    db::Transaction tx(db::AAA);
    // Named departments 0 … bumonCount.
    const QString named = QStringLiteral(
                              "SELECT %1 FROM %2 WHERE %1 BETWEEN 0 AND ? AND %3 IS "
                              "NOT NULL AND %3 <> ''")
                              .arg(bumon::code.sql(), bumon::kTable.sql(), bumon::Bumonmei.sql());
    // The chart's sub-account h of the department row.
    const QString same = QStringLiteral("h.%1 = %3.%4 AND h.%2 = %3.%5")
                             .arg(hojo::kamoku_CD.sql(), hojo::hojo_CD.sql(), mhojo::kTable.sql(),
                                  mhojo::kamoku_CD.sql(), mhojo::hojo_CD.sql());
    // Fills only department rows whose name is NULL or empty, for named departments. EXISTS limits
    // this to rows that have a chart sub-account, so the subquery never yields NULL for the rest.
    db::exec(db::AAA,
             QStringLiteral("UPDATE %1 SET %2 = (SELECT h.%3 FROM %4 h WHERE %5) WHERE (%2 IS NULL "
                            "OR %2 = '') AND %6 IN (%7) AND EXISTS (SELECT 1 FROM %4 h WHERE %5)")
                 .arg(mhojo::kTable.sql(), mhojo::補助科目名.sql(), hojo::補助科目名.sql(),
                      hojo::kTable.sql(), same, mhojo::B_ID.sql(), named),
             {bumonCount});
    // Pairs each named department with each chart row that has both account and code. It inserts a
    // row only where that (department, account, code) is missing, copying the chart's name.
    db::exec(db::AAA,
             QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) SELECT b.%6, h.%7, h.%8, h.%9 FROM "
                            "(%10) b CROSS JOIN %11 h WHERE h.%7 IS NOT NULL AND h.%8 IS NOT NULL "
                            "AND NOT EXISTS (SELECT 1 FROM %1 m WHERE m.%2 = b.%6 AND m.%3 = h.%7 "
                            "AND m.%4 = h.%8)")
                 .arg(mhojo::kTable.sql(), mhojo::B_ID.sql(), mhojo::kamoku_CD.sql(),
                      mhojo::hojo_CD.sql(), mhojo::補助科目名.sql(), bumon::code.sql(),
                      hojo::kamoku_CD.sql(), hojo::hojo_CD.sql(), hojo::補助科目名.sql(), named,
                      hojo::kTable.sql()),
             {bumonCount});
    tx.commit();
  } catch (const db::DbError& e) {
    return core::writeFailureText(QStringLiteral("部門の補助科目を作成できませんでした。"), e, {});
  }
  return QString();
}

QStringList SubAccounts::departmentList() {
  QStringList out;
  db::Query q(db::AAA);
  // Reads every BUMON row, named or not, ordered by code.
  q.execOrThrow(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                    .arg(bumon::Bumonmei.sql(), bumon::kTable.sql(), bumon::code.sql()));
  while (q.next()) out.append(q.value(0).toString());
  return out;
}

QList<SubAccounts::Row> SubAccounts::departmentRows(int department, const QString& account) {
  QList<Row> out;
  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ? ORDER BY %1")
                       .arg(mhojo::hojo_CD.sql(), mhojo::補助科目名.sql(), mhojo::kTable.sql(),
                            mhojo::B_ID.sql(), mhojo::kamoku_CD.sql()));
  q.addBind(department).addBind(account).execOrThrow();
  while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
  return out;
}

QString SubAccounts::setDepartmentName(int department, const QString& account, const QString& code,
                                       const QString& name, bool locked, bool viewOnly) {
  if (viewOnly) return core::Access::viewOnlyText();
  if (locked) return ChartEditor::lockedMessage();
  QString error;
  // A single statement with no transaction. Failure text comes back through error, and an empty
  // name is stored as NULL.
  if (!db::tryExec(db::AAA,
                   QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ? AND %5 = ?")
                       .arg(mhojo::kTable.sql(), mhojo::補助科目名.sql(), mhojo::B_ID.sql(),
                            mhojo::kamoku_CD.sql(), mhojo::hojo_CD.sql()),
                   {name.isEmpty() ? QVariant() : QVariant(name), department, account, code},
                   &error))
    return error;
  return QString();
}

}  // namespace masters
