#include "books/PropertyInventory.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>

#include "core/SilentAbort.h"
#include "core/TDM.h"
#include "core/U_MakeTable.h"
#include "platform/db/Db.h"

namespace books {

namespace {

const QString kTable = QStringLiteral("zaisan");
const QStringList kColumnList = {QStringLiteral("code"), QStringLiteral("科目名"),
                                 QStringLiteral("FlgA"), QStringLiteral("FlgB"),
                                 QStringLiteral("FlgC"), QStringLiteral("残高"),
                                 QStringLiteral("注記"), QStringLiteral("kin0"),
                                 QStringLiteral("kin1"), QStringLiteral("kin2")};

QString columnsSql() {
  QStringList quoted;
  for (const QString& c : kColumnList) quoted << db::quoteId(c);
  return quoted.join(QStringLiteral(", "));
}

QVariant flag(const QVariant& stored) {
  const auto v = db::intFromSql(stored);
  return v ? QVariant(qlonglong(*v)) : QVariant();
}

QVariantList values(const Row& r) {
  const auto money = [](const Amount& a) { return QVariant::fromValue(a); };
  return {
      db::textToSql(r.code), db::textToSql(r.name), r.flgA,        r.flgB,        r.flgC,
      money(r.balance),      db::textToSql(r.note), money(r.kin0), money(r.kin1), money(r.kin2)};
}

// SQLite's order of the text primary key: NULL first, then by UTF-8 bytes.
bool codeBefore(const Row& a, const Row& b) {
  if (a.code.isNull() != b.code.isNull()) return a.code.isNull();
  return a.code.toUtf8() < b.code.toUtf8();
}

bool codeUsed(const QString& code) {
  return db::scalar(db::AAA, QStringLiteral("SELECT 1 FROM \"zaisan\" WHERE \"code\" = ?"), {code})
      .isValid();
}

void refuseWhenReadOnly() {
  if (readOnly()) core::failWith(readOnlyMessage());
}

void refuseCode(const QString& code) {
  if (const QString refusal = refusalOfCode(code); !refusal.isEmpty()) core::failWith(refusal);
}

}  // namespace

bool readOnly() { return hasDM() && DM().writeLocked(); }

QString readOnlyMessage() {
  return hasDM() && DM().DataLock == 1 ? TDM::dataLockedText()
                                       : QStringLiteral("閲覧のみのため、変更できません。");
}

std::optional<qint64> numericCode(const QString& code) {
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
    const auto n = numericCode(r.code);
    return n && *n >= kDroppedFrom;
  });

  // The accounts overwrite their rows, or are appended; notes stay.
  qint64 assets = 0, liabilities = 0;
  for (const Account& a : accounts) {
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
    it->balance = a.closing;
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
  for (const Row& r : rows)
    if (const auto n = numericCode(r.code)) highest = std::max(highest, *n);
  Row closing;
  closing.code = QString::number(highest + 1);
  closing.name = kClosingName;
  closing.balance = Amount::fromRaw(checked::sub(assets, liabilities));
  rows.append(closing);

  std::stable_sort(rows.begin(), rows.end(), codeBefore);
  return rows;
}

QList<Row> storedRows() {
  QList<Row> rows;
  if (!db::tableExists(db::AAA, kTable)) return rows;
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT ") + columnsSql() +
                QStringLiteral(" FROM \"zaisan\" ORDER BY \"code\""));
  while (q.next()) {
    Row r;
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
  q.execOrThrow(QStringLiteral(
      "SELECT \"code\", \"科目名\", \"FlgA\", \"FlgB\", \"FlgC\", \"残高合計\" FROM \"kamoku\" "
      "WHERE \"FlgB\" = 1 AND \"code\" < '30000' ORDER BY \"code\""));
  while (q.next()) {
    accounts.append({q.value(0).toString(), q.value(1).toString(), flag(q.value(2)),
                     flag(q.value(3)), flag(q.value(4)), db::moneyFromSql(q.value(5))});
  }
  return accounts;
}

QSet<QString> chartCodes() {
  QSet<QString> codes;
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT \"code\" FROM \"kamoku\" WHERE \"code\" IS NOT NULL"));
  while (q.next()) codes.insert(q.value(0).toString());
  return codes;
}

QList<Row> refresh(bool write) {
  if (!write) return refreshed(storedRows(), workAccounts(), chartCodes());
  db::Transaction tx(db::AAA);
  if (!db::tableExists(db::AAA, kTable))
    db::runScript(db::AAA, db::tableScript(TMakeTable::MakeTableA(), kTable));
  const QList<Row> rows = refreshed(storedRows(), workAccounts(), chartCodes());
  db::exec(db::AAA, QStringLiteral("DELETE FROM \"zaisan\""));
  db::BatchInsert insert(db::AAA, kTable, kColumnList);
  for (const Row& r : rows) insert.add(values(r));
  tx.commit();
  return rows;
}

QString refusalOfCode(const QString& code) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,%1}$").arg(kCodeDigits));
  if (digits.match(code).hasMatch()) return QString();
  return QStringLiteral("コードは1～5桁の数字で入力してください。");
}

QString refusalOfName(const QString& name) {
  if (cp932::byteLength(name) <= kNameBytes) return QString();
  return QStringLiteral("科目名は全角20文字（半角40文字）以内で入力してください。");
}

QString refusalOfNote(const QString& note) {
  if (note.size() <= kNoteChars && cp932::byteLength(note) <= kNoteBytes) return QString();
  return QStringLiteral("注記は60文字以内（全角では50文字以内）で入力してください。");
}

void insertRow(const Row& row) {
  refuseWhenReadOnly();
  refuseCode(row.code);
  if (codeUsed(row.code))
    core::failWith(QStringLiteral("コード %1 は既にあります。").arg(row.code));
  db::BatchInsert(db::AAA, kTable, kColumnList).add(values(row));
}

void updateRow(const QString& oldCode, const Row& row) {
  refuseWhenReadOnly();
  refuseCode(row.code);
  if (row.code != oldCode && codeUsed(row.code))
    core::failWith(QStringLiteral("コード %1 は既にあります。").arg(row.code));
  QStringList set;
  for (const QString& c : kColumnList) set << db::quoteId(c) + QStringLiteral(" = ?");
  QVariantList binds = values(row);
  binds.append(oldCode);
  db::exec(db::AAA,
           QStringLiteral("UPDATE \"zaisan\" SET ") + set.join(QStringLiteral(", ")) +
               QStringLiteral(" WHERE \"code\" = ?"),
           binds);
}

void deleteRow(const QString& code) {
  refuseWhenReadOnly();
  db::exec(db::AAA, QStringLiteral("DELETE FROM \"zaisan\" WHERE \"code\" = ?"), {code});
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
