/*
 * Keeps table `zaisan` of the AAA database in step with the work accounts of the WWW database.
 * refresh reads the stored rows, the balance-sheet accounts and the chart codes, and hands them to
 * refreshed, which works only in memory; with write it then replaces the whole table inside one
 * transaction. insertRow, updateRow and deleteRow each check the data set's lock first; the first
 * two also check the code's form and that it is unused. printedRows filters and orders rows for
 * the print.
 */
#include "books/PropertyInventory.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>

#include "core/services/SilentAbort.h"
#include "core/session/OpenDataSet.h"
#include "core/storage/TableMaker.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/AAA_zaisan.h"
#include "core/tables/WWW_kamoku.h"
#include "platform/db/Db.h"

namespace books {

namespace {

namespace zai = core::tables::aaa::zaisan;
namespace wk = core::tables::www::kamoku;

const QString kTable = zai::kTable.name();
const QStringList kColumnList = core::tables::names(zai::kColumns);

QString columnsSql() { return core::tables::sqlList(zai::kColumns); }

// An empty result from intFromSql becomes a null QVariant, so the flag is written back as NULL
// rather than 0.
QVariant flag(const QVariant& stored) {
  const auto v = db::intFromSql(stored);
  return v ? QVariant(qlonglong(*v)) : QVariant();
}

// The order must match kColumnList: BatchInsert and the UPDATE's SET list both pair values with
// columns by position.
QVariantList values(const Row& r) {
  const auto money = [](const Amount& a) { return QVariant::fromValue(a); };
  return {
      db::textToSql(r.code), db::textToSql(r.name), r.flgA,        r.flgB,        r.flgC,
      money(r.balance),      db::textToSql(r.note), money(r.kin0), money(r.kin1), money(r.kin2)};
}

// SQLite's order of the text primary key: NULL first, then by UTF-8 bytes.
bool codeBefore(const Row& a, const Row& b) {
  if (a.code.isNull() != b.code.isNull()) return a.code.isNull();
  // QString's own comparison works on UTF-16 units, which orders some characters differently from
  // UTF-8 bytes.
  return a.code.toUtf8() < b.code.toUtf8();
}

bool codeUsed(const QString& code) {
  return db::scalar(db::AAA,
                    QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                        .arg(zai::kTable.sql(), zai::code.sql()),
                    {code})
      .isValid();
}

void refuseWhenReadOnly(const core::OpenDataSet& ds) {
  if (readOnly(ds)) core::failWith(readOnlyMessage(ds));
}

void refuseCode(const QString& code) {
  if (const QString refusal = refusalOfCode(code); !refusal.isEmpty()) core::failWith(refusal);
}

}  // namespace

bool readOnly(const core::OpenDataSet& ds) { return ds.writeLocked(); }

QString readOnlyMessage(const core::OpenDataSet& ds) {
  return ds.locked ? core::OpenDataSet::lockedText() : core::Access::viewOnlyText();
}

std::optional<qint64> numericCode(const QString& code) {
  // " 30001 " passes and gives 30001; "3a" fails the pattern; a digit run too long for qint64
  // fails toLongLong, so it gives nullopt too.
  static const QRegularExpression digits(QStringLiteral("^\\s*[0-9]+\\s*$"));
  if (!digits.match(code).hasMatch()) return std::nullopt;
  bool ok = false;
  const qint64 v = code.trimmed().toLongLong(&ok);
  return ok ? std::optional<qint64>(v) : std::nullopt;
}

QList<Row> refreshed(QList<Row> rows, const QList<Account>& accounts,
                     const QSet<QString>& chartCodes) {
  // Rows from 30000 up (the closing rows of earlier openings among them) go.
  rows.removeIf([](const Row& r) {
    // "30000" and " 40000" go; "3000A" and a null code stay, since numericCode gives nullopt for
    // them.
    const auto n = numericCode(r.code);
    return n && *n >= kDroppedFrom;
  });

  // The accounts overwrite their rows, or are appended; notes stay.
  qint64 assets = 0, liabilities = 0;
  for (const Account& a : accounts) {
    // Codes match as exact text, so "0100" and "100" are separate rows, and a null-code row never
    // matches.
    auto it = std::find_if(rows.begin(), rows.end(),
                           [&a](const Row& r) { return !r.code.isNull() && r.code == a.code; });
    if (it == rows.end()) {
      rows.append(Row{});
      it = rows.end() - 1;
    }
    it->code = a.code;
    it->name = a.name;
    it->flgA = a.flgA;
    it->flgB = a.flgB;
    it->flgC = a.flgC;
    // Only these six fields are set, so an existing row keeps its note and kin0..kin2; an appended
    // row starts with them empty.
    it->balance = a.closing;
    // Each match replaces the earlier value rather than adding to it, so the last FlgA 4 account
    // with FlgC 0 (or 1) in the list decides assets (or liabilities).
    if (!a.flgA.isNull() && a.flgA.toInt() == 4 && !a.flgC.isNull()) {
      if (a.flgC.toInt() == 0) assets = a.closing.raw();
      if (a.flgC.toInt() == 1) liabilities = a.closing.raw();
    }
  }

  // Rows without a note whose code is no account of the chart go (a row
  // without a code is kept, as NULL is never "not in" a list).
  rows.removeIf([&chartCodes](const Row& r) {
    return r.note.isEmpty() && !r.code.isNull() && !chartCodes.contains(r.code);
  });

  // The closing row after the highest numeric code.
  qint64 highest = 0;
  // Rows 100, 20500 and "ABC" give highest 20500 and closing code "20501"; with no numeric code at
  // all the closing code is "1".
  for (const Row& r : rows)
    if (const auto n = numericCode(r.code)) highest = std::max(highest, *n);
  Row closing;
  closing.code = QString::number(highest + 1);
  closing.name = kClosingName;
  // Assets of 5000000 and liabilities of 1200000 raw units give a closing balance of 3800000.
  closing.balance = Amount::fromRaw(checked::sub(assets, liabilities));
  rows.append(closing);

  // A stable sort keeps rows with equal codes in the order they had.
  std::stable_sort(rows.begin(), rows.end(), codeBefore);
  return rows;
}

QList<Row> storedRows() {
  QList<Row> rows;
  // Without the table the refresh starts from the accounts alone.
  if (!db::tableExists(db::AAA, kTable)) return rows;
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                    .arg(columnsSql(), zai::kTable.sql(), zai::code.sql()));
  while (q.next()) {
    Row r;
    // A NULL code stays a null QString, which codeBefore and the pruning treat differently from an
    // empty code.
    r.code = q.value(0).isNull() ? QString() : q.value(0).toString();
    r.name = q.value(1).toString();
    r.flgA = flag(q.value(2));
    r.flgB = flag(q.value(3));
    r.flgC = flag(q.value(4));
    r.balance = db::moneyFromSql(q.value(5));
    r.note = q.value(6).toString();
    r.kin0 = db::moneyFromSql(q.value(7));
    r.kin1 = db::moneyFromSql(q.value(8));
    r.kin2 = db::moneyFromSql(q.value(9));
    rows.append(r);
  }
  return rows;
}

QList<Account> workAccounts() {
  QList<Account> accounts;
  db::Query q(db::WWW);
  q.execOrThrow(
      QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE %4 = 1 AND %1 < '30000' "
                     "ORDER BY %1")
          .arg(wk::code.sql(), wk::科目名.sql(), wk::FlgA.sql(), wk::FlgB.sql(), wk::FlgC.sql(),
               wk::残高合計.sql(), wk::kTable.sql()));
  while (q.next()) {
    accounts.append({q.value(0).toString(), q.value(1).toString(), flag(q.value(2)),
                     flag(q.value(3)), flag(q.value(4)), db::moneyFromSql(q.value(5))});
  }
  return accounts;
}

QSet<QString> chartCodes() {
  QSet<QString> codes;
  db::Query q(db::AAA);
  q.execOrThrow(
      QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL")
          .arg(core::tables::aaa::kamoku::code.sql(), core::tables::aaa::kamoku::kTable.sql()));
  while (q.next()) codes.insert(q.value(0).toString());
  return codes;
}

QList<Row> refresh(bool write) {
  if (!write) return refreshed(storedRows(), workAccounts(), chartCodes());
  // Creating the table, reading the rows, deleting and reinserting all happen inside this
  // transaction, so an error leaves the table as it was.
  db::Transaction tx(db::AAA);
  if (!db::tableExists(db::AAA, kTable))
    db::runScript(db::AAA, db::tableScript(TMakeTable::MakeTableA(), kTable));
  const QList<Row> rows = refreshed(storedRows(), workAccounts(), chartCodes());
  // Every row is deleted and the whole refreshed list is inserted again.
  db::exec(db::AAA, QStringLiteral("DELETE FROM %1").arg(zai::kTable.sql()));
  db::BatchInsert insert(db::AAA, kTable, kColumnList);
  for (const Row& r : rows) insert.add(values(r));
  tx.commit();
  return rows;
}

QString refusalOfCode(const QString& code) {
  // Unlike numericCode, this pattern allows no blanks, so " 12" is refused here.
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,%1}$").arg(kCodeDigits));
  if (digits.match(code).hasMatch()) return QString();
  return QStringLiteral("コードは1～5桁の数字で入力してください。");
}

QString refusalOfName(const QString& name) {
  if (cp932::byteLength(name) <= kNameBytes) return QString();
  return QStringLiteral("科目名は全角20文字（半角40文字）以内で入力してください。");
}

QString refusalOfNote(const QString& note) {
  // Both limits apply: 50 full-width characters take 100 bytes and pass, while 51 take 102 bytes
  // and fail.
  if (note.size() <= kNoteChars && cp932::byteLength(note) <= kNoteBytes) return QString();
  return QStringLiteral("注記は60文字以内（全角では50文字以内）で入力してください。");
}

void insertRow(const Row& row, const core::OpenDataSet& ds) {
  refuseWhenReadOnly(ds);
  refuseCode(row.code);
  if (codeUsed(row.code))
    core::failWith(QStringLiteral("コード %1 は既にあります。").arg(row.code));
  db::BatchInsert(db::AAA, kTable, kColumnList).add(values(row));
}

void updateRow(const QString& oldCode, const Row& row, const core::OpenDataSet& ds) {
  refuseWhenReadOnly(ds);
  refuseCode(row.code);
  // When the code is unchanged the check is skipped, because the row would otherwise find itself.
  if (row.code != oldCode && codeUsed(row.code))
    core::failWith(QStringLiteral("コード %1 は既にあります。").arg(row.code));
  QStringList set;
  for (const QString& c : kColumnList) set << db::quoteId(c) + QStringLiteral(" = ?");
  QVariantList binds = values(row);
  // oldCode is bound last, after the column values, for the WHERE placeholder.
  binds.append(oldCode);
  db::exec(db::AAA,
           QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
               .arg(zai::kTable.sql(), set.join(QStringLiteral(", ")), zai::code.sql()),
           binds);
}

void deleteRow(const QString& code, const core::OpenDataSet& ds) {
  refuseWhenReadOnly(ds);
  // The code is not checked here; a code with no row deletes nothing.
  db::exec(db::AAA,
           QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(zai::kTable.sql(), zai::code.sql()),
           {code});
}

// The print lists these.
QList<Row> printedRows(const QList<Row>& rows) {
  QList<Row> out;
  for (const Row& r : rows)
    if (!r.balance.isZero()) out.append(r);
  std::stable_sort(out.begin(), out.end(), codeBefore);
  return out;
}

}  // namespace books
