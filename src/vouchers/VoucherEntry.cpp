#include "vouchers/VoucherEntry.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/DepartmentCheck.h"
#include "core/TDM.h"
#include "core/TextUtils.h"
#include "core/U_MakeTable.h"
#include "core/Ui.h"
#include "platform/db/Db.h"
#include "platform/db/ForwardReader.h"
#include "vouchers/VoucherNumbering.h"

namespace vouchers {

namespace {

const QString kWork = QStringLiteral("wkdenpyo");

QVariant classToSql(const QString& text) {
  bool ok = false;
  const qint64 v = text.trimmed().toLongLong(&ok);
  return ok ? QVariant(v) : QVariant();
}

QString classText(const QVariant& v) {
  return v.isNull() ? QString() : QString::number(v.toLongLong());
}

QString text(const db::Query& q, const QString& column) {
  const QVariant v = q.value(column);
  return v.isNull() ? QString() : v.toString();
}

int intOr0(const db::Query& q, const QString& column) { return q.value(column).toInt(); }

// A stored date: "yyyy-MM-dd" read directly, any other form through the
// database layer's conversion.
QDate listedDate(const db::ForwardReader& r, int column) {
  if (r.isNull(column)) return QDate();
  const std::string_view t = r.text(column);
  const auto digits = [&t](std::size_t from, std::size_t n, int& out) {
    out = 0;
    for (std::size_t i = from; i < from + n; ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      out = out * 10 + (t[i] - '0');
    }
    return true;
  };
  int y = 0, m = 0, d = 0;
  if (t.size() == 10 && t[4] == '-' && t[7] == '-' && digits(0, 4, y) && digits(5, 2, m) &&
      digits(8, 2, d))
    return QDate(y, m, d);
  return db::dateFromSql(QString::fromUtf8(t.data(), qsizetype(t.size())));
}

// The columns the journal and the work table share (names match case-insensitively).
void readSharedColumns(const db::Query& q, TDenpyou3& e) {
  e.LCode = text(q, QStringLiteral("Lcode"));
  e.RCode = text(q, QStringLiteral("Rcode"));
  e.LHCode = text(q, QStringLiteral("LHcode"));
  e.RHCode = text(q, QStringLiteral("RHcode"));
  e.Lkingaku = db::moneyFromSql(q.value(QStringLiteral("Lkingaku")));
  e.Rkingaku = db::moneyFromSql(q.value(QStringLiteral("Rkingaku")));
  e.tekiyou1 = text(q, QStringLiteral("tekiyou1"));
  e.tekiyou2 = text(q, QStringLiteral("tekiyou2"));
  e.LflgS = classText(q.value(QStringLiteral("LflgS")));
  e.RflgS = classText(q.value(QStringLiteral("RflgS")));
  e.flgT = classText(q.value(QStringLiteral("FlgT")));
  e.flgU = intOr0(q, QStringLiteral("FlgU"));
  e.flgV = intOr0(q, QStringLiteral("FlgV"));
  e.flgW = intOr0(q, QStringLiteral("FlgW"));
}

void insertWorkRow(db::Query& ins, const TDenpyou3& e) {
  ins.bindAll({e.SNo,
               e.SuB_No,
               db::textToSql(e.LCode),
               db::textToSql(e.RCode),
               db::textToSql(e.LHCode),
               db::textToSql(e.RHCode),
               db::textToSql(ZenSpaceTrim(e.Lkamoku)),
               db::textToSql(ZenSpaceTrim(e.Rkamoku)),
               db::textToSql(ZenSpaceTrim(e.LHkamoku)),
               db::textToSql(ZenSpaceTrim(e.RHkamoku)),
               db::moneyToSql(e.Lkingaku),
               db::moneyToSql(e.Rkingaku),
               db::textToSql(e.tekiyou1),
               db::textToSql(e.tekiyou2),
               classToSql(e.LflgF),
               classToSql(e.RflgF),
               classToSql(e.LflgS),
               classToSql(e.RflgS),
               db::textToSql(VoucherEntry::taxLabel(DM().ZeiKubunMei, e.LflgS)),
               db::textToSql(VoucherEntry::taxLabel(DM().ZeiKubunMei, e.RflgS)),
               classToSql(e.flgT),
               e.flgU,
               e.flgV,
               e.flgW,
               db::textToSql(ZenSpaceTrim(e.Bumonmei)),
               db::textToSql(ZenSpaceTrim(e.naitoriBumonmei))});
  ins.execOrThrow();
}

const QString kInsertWork = QStringLiteral(
    R"(INSERT INTO "wkdenpyo" ("SNo", "Sub_No", "Lcode", "Rcode", "LHcode", "RHcode", "Lkamoku",
       "Rkamoku", "LHkamoku", "RHkamoku", "LKingaku", "RKingaku", "tekiyou1", "tekiyou2", "LflgF",
       "RflgF", "LflgS", "RflgS", "LkubunS", "RkubunS", "flgT", "flgU", "flgV", "flgW", "Bumonmei",
       "naitoriBumonmei") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,
       ?, ?))");

void rewriteWorkTable(const QList<TDenpyou3>& rows) {
  db::Transaction tx(db::WWW);
  db::exec(db::WWW, QStringLiteral(R"(DELETE FROM "wkdenpyo")"));
  db::Query ins(db::WWW);
  ins.prepareOrThrow(kInsertWork);
  for (const TDenpyou3& e : rows) insertWorkRow(ins, e);
  tx.commit();
}

}  // namespace

VoucherEntry::VoucherEntry(TDM& dm) : dm_(dm) {}

int VoucherEntry::gridRows(int screenHeight) {
  return int(std::trunc(double(screenHeight - 359) / 55.0 + 0.5));
}

QString VoucherEntry::taxLabel(const std::array<QString, 51>& labels, const QString& taxClass) {
  bool ok = false;
  const int c = taxClass.trimmed().toInt(&ok);
  if (!ok || c < 0 || c >= int(labels.size())) return QString();
  return labels[std::size_t(c)];
}

QString VoucherEntry::totalText(const Amount& amount) {
  return QLocale(QLocale::English).toString(amount.yen()).rightJustified(17, QLatin1Char(' '));
}

int VoucherEntry::maxGyou() const { return std::clamp(dm_.MaxGyou, 1, kVoucherArraySize - 1); }

void VoucherEntry::recreateWorkTable() {
  db::dropTable(db::WWW, kWork);
  db::runScript(db::WWW, TMakeTable::MakeTableW());
}

bool VoucherEntry::journalReadable() const {
  return db::tryExec(db::AAA, QStringLiteral(R"(SELECT "SNo" FROM "denpyou1" LIMIT 1)"));
}

void VoucherEntry::openList() {
  list_.clear();
  // One pass without a value object per row: a large journal has hundreds of
  // thousands of vouchers, and the list is read again after every save.
  const QString sql =
      dm_.RenbanMode == 1
          ? QStringLiteral(
                R"(SELECT DISTINCT "SNo", "hizuke" FROM "denpyou1" WHERE "FlgT" = ? ORDER BY "SNo", "hizuke")")
          : QStringLiteral(
                R"(SELECT DISTINCT "SNo", "hizuke" FROM "denpyou1" ORDER BY "SNo", "hizuke")");
  db::ForwardReader r(db::AAA, sql,
                      dm_.RenbanMode == 1 ? QVariantList{department_} : QVariantList{});
  while (r.next()) list_.append({int(r.integer(0)), listedDate(r, 1)});
  setPosition(position_);
}

void VoucherEntry::setPosition(int index) {
  position_ = list_.isEmpty() ? -1 : std::clamp(index, 0, int(list_.size()) - 1);
}

int VoucherEntry::listedNumber() const { return position_ < 0 ? 0 : list_[position_].SNo; }

bool VoucherEntry::locate(const QString& numberText) {
  for (int i = 0; i < list_.size(); ++i) {
    if (QString::number(list_[i].SNo) == numberText) {
      position_ = i;
      return true;
    }
  }
  last();
  return false;
}

bool VoucherEntry::isNewEntry() const { return dm_.DenpyoShinki == 1; }
void VoucherEntry::setNewEntry(bool on) { dm_.DenpyoShinki = on ? 1 : 0; }
int VoucherEntry::voucherNo() const { return dm_.CurDenpyoNo; }

void VoucherEntry::emptyDraft(int sno) {
  for (int k = 0; k < maxGyou(); ++k) draft_[std::size_t(k)] = TDenpyou3::empty(sno, k + 1);
}

void VoucherEntry::loadNew() {
  openList();
  last();
  dm_.CurDenpyoNo = VoucherNumbering(dm_.RenbanMode, department_).nextEntry();
  if (!date_.isValid()) date_ = core::Clock::today();
  emptyDraft(dm_.CurDenpyoNo);
  seiri_ = mikessai_ = false;
}

bool VoucherEntry::loadStored(int sno) {
  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral(
      R"(SELECT d.*, k1."科目名" AS "LkamokuName", k2."科目名" AS "RkamokuName",
                k1."FlgD" AS "LFlgD", k1."FlgF" AS "LFlgF", k2."FlgD" AS "RFlgD", k2."FlgF" AS "RFlgF",
                b1."Bumonmei" AS "BumonName", b2."Bumonmei" AS "NaitoriName"
         FROM "denpyou1" d
         LEFT JOIN "kamoku" k1 ON k1."code" = d."Lcode"
         LEFT JOIN "kamoku" k2 ON k2."code" = d."Rcode"
         LEFT JOIN "BUMON" b1 ON b1."code" = d."FlgT"
         LEFT JOIN "BUMON" b2 ON b2."code" = d."FlgW"
         WHERE d."SNo" = ? ORDER BY d."Sub_No")"));
  q.addBind(sno).execOrThrow();
  db::Query hojo(db::WWW);
  hojo.prepareOrThrow(QStringLiteral(
      R"(SELECT "補助科目名" FROM "hojokamoku" WHERE "kamoku_CD" = ? AND "hojo_CD" = ?)"));
  const auto hojoName = [&hojo](const QString& code, const QString& sub) {
    if (code.isEmpty() || sub.isEmpty()) return QString();
    hojo.bindAll({code, sub}).execOrThrow();
    const QString name = hojo.next() ? ZenSpaceTrim(hojo.value(0).toString()) : QString();
    hojo.finish();
    return name;
  };
  const int max = maxGyou();
  int k = 0;
  bool seiri = false, mikessai = false;
  while (q.next() && k < max) {
    TDenpyou3 e = TDenpyou3::empty(sno, k + 1);
    e.hizuke = db::dateFromSql(q.value(QStringLiteral("hizuke")));
    readSharedColumns(q, e);
    e.Lkamoku = ZenSpaceTrim(text(q, QStringLiteral("LkamokuName")));
    e.Rkamoku = ZenSpaceTrim(text(q, QStringLiteral("RkamokuName")));
    e.LHkamoku = hojoName(e.LCode, e.LHCode);
    e.RHkamoku = hojoName(e.RCode, e.RHCode);
    e.Bumonmei = e.flgT == QLatin1String("0") ? core::kAutomatic
                                              : ZenSpaceTrim(text(q, QStringLiteral("BumonName")));
    e.naitoriBumonmei =
        e.flgW != 0 ? ZenSpaceTrim(text(q, QStringLiteral("NaitoriName"))) : QString();
    e.LflgD = intOr0(q, QStringLiteral("LFlgD"));
    e.RflgD = intOr0(q, QStringLiteral("RFlgD"));
    e.LflgF = classText(q.value(QStringLiteral("LFlgF")));
    e.RflgF = classText(q.value(QStringLiteral("RFlgF")));
    // Each line decides in turn: the last line's marks stand.
    seiri = e.flgU == 1;
    mikessai = e.flgV == 1;
    if (k == 0) date_ = e.hizuke;
    draft_[std::size_t(k++)] = e;
  }
  if (k == 0) return false;
  for (int i = k; i < max; ++i) draft_[std::size_t(i)] = TDenpyou3::empty(sno, i + 1);
  seiri_ = seiri;
  mikessai_ = mikessai;
  return true;
}

void VoucherEntry::DataGet() {
  if (!isNewEntry()) {
    dm_.CurDenpyoNo = listedNumber();
    if (!loadStored(dm_.CurDenpyoNo)) setNewEntry(true);
  }
  if (isNewEntry()) loadNew();
  fillWorkTable();
}

void VoucherEntry::fillWorkTable() {
  QList<TDenpyou3> rows;
  for (int k = 0; k < maxGyou(); ++k) {
    TDenpyou3 e = draft_[std::size_t(k)];
    e.SNo = dm_.CurDenpyoNo;
    e.SuB_No = k + 1;
    rows.append(e);
  }
  rewriteWorkTable(rows);
}

QList<TDenpyou3> VoucherEntry::workRows() const {
  QList<TDenpyou3> rows;
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral(R"(SELECT * FROM "wkdenpyo" ORDER BY "Sub_No")"));
  while (q.next()) {
    TDenpyou3 e;
    e.SNo = q.value(QStringLiteral("SNo")).toInt();
    e.SuB_No = int(std::lround(q.value(QStringLiteral("Sub_No")).toDouble()));
    readSharedColumns(q, e);
    e.Lkamoku = text(q, QStringLiteral("Lkamoku"));
    e.Rkamoku = text(q, QStringLiteral("Rkamoku"));
    e.LHkamoku = text(q, QStringLiteral("LHkamoku"));
    e.RHkamoku = text(q, QStringLiteral("RHkamoku"));
    e.LflgF = classText(q.value(QStringLiteral("LflgF")));
    e.RflgF = classText(q.value(QStringLiteral("RflgF")));
    e.Bumonmei = text(q, QStringLiteral("Bumonmei"));
    e.naitoriBumonmei = text(q, QStringLiteral("naitoriBumonmei"));
    rows.append(e);
  }
  return rows;
}

void VoucherEntry::putWorkRow(const TDenpyou3& line) {
  db::Transaction tx(db::WWW);
  db::exec(db::WWW, QStringLiteral(R"(DELETE FROM "wkdenpyo" WHERE "Sub_No" = ?)"),
           {double(line.SuB_No)});
  db::Query ins(db::WWW);
  ins.prepareOrThrow(kInsertWork);
  TDenpyou3 e = line;
  e.SNo = dm_.CurDenpyoNo;
  insertWorkRow(ins, e);
  tx.commit();
}

VoucherEntry::Totals VoucherEntry::totals() const {
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral(R"(SELECT SUM("LKingaku"), SUM("RKingaku") FROM "wkdenpyo")"));
  Totals t;
  if (q.next()) {
    t.debit = db::moneyFromSql(q.value(0));
    t.credit = db::moneyFromSql(q.value(1));
  }
  return t;
}

bool VoucherEntry::insertLine(int n) {
  QList<TDenpyou3> rows = workRows();
  const int max = maxGyou();
  if (n >= max || n < 1 || rows.isEmpty() || rows.last().hasCode()) {
    core::ui().information(QStringLiteral("これ以上の挿入は出来ません。"));
    return false;
  }
  rows.removeLast();
  rows.insert(std::min(n - 1, int(rows.size())), TDenpyou3::empty(dm_.CurDenpyoNo, n));
  for (int i = 0; i < rows.size(); ++i) rows[i].SuB_No = i + 1;
  rewriteWorkTable(rows);
  return true;
}

void VoucherEntry::deleteLine(int n) {
  QList<TDenpyou3> rows = workRows();
  if (n < 1 || n > rows.size()) return;
  rows.removeAt(n - 1);
  for (int i = 0; i < rows.size(); ++i) rows[i].SuB_No = i + 1;
  rows.append(TDenpyou3::empty(dm_.CurDenpyoNo, maxGyou()));
  rewriteWorkTable(rows);
}

void VoucherEntry::copyVoucher() {
  openList();
  dm_.CurDenpyoNo = VoucherNumbering(dm_.RenbanMode, department_).nextCopy();
  db::exec(db::WWW, QStringLiteral(R"(UPDATE "wkdenpyo" SET "SNo" = ?)"), {dm_.CurDenpyoNo});
  setNewEntry(true);
}

bool VoucherEntry::deleteVoucher() {
  if (dm_.DataLock == 1) return false;
  const int old = position_;
  db::exec(db::AAA, QStringLiteral(R"(DELETE FROM "denpyou1" WHERE "SNo" = ?)"), {dm_.CurDenpyoNo});
  openList();
  setPosition(old);
  DataGet();
  return true;
}

}  // namespace vouchers
