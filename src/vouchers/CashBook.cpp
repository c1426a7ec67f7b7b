#include "vouchers/CashBook.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "core/services/Clock.h"
#include "core/services/TextUtils.h"
#include "core/services/Ui.h"
#include "core/services/WriteFailure.h"
#include "core/session/OpenDataSet.h"
#include "core/tables/AAA_Mhojokamoku.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/AAA_anbunwari.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_head.h"
#include "core/tables/AAA_hojokamoku.h"
#include "core/tables/AAA_kamoku.h"
#include "platform/db/Db.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/ParallelScan.h"
#include "platform/db/Transaction.h"
#include "vouchers/VoucherNumbering.h"

namespace vouchers {

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace kamoku = core::tables::aaa::kamoku;
namespace hojo = core::tables::aaa::hojokamoku;

constexpr int kNameChars = 30;
constexpr int kDescriptionBytes = 40;
const QString kInvalidSub = QStringLiteral("???");

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

int intOr(const QVariant& v, int fallback = 0) { return v.isNull() ? fallback : v.toInt(); }

// Whole yen, rounded half away from zero, on the exact units.
qint64 wholeYen(const QVariant& sum) { return db::moneyFromSql(sum).yen(); }

QDate fiscalStart() {
  return db::dateFromSql(db::scalar(db::AAA, QStringLiteral("SELECT %1 FROM %2 LIMIT 1")
                                                 .arg(core::tables::aaa::head::会計期首.sql(),
                                                      core::tables::aaa::head::kTable.sql())));
}

QString accountName(const QString& code) {
  const QVariant v =
      db::scalar(db::AAA,
                 QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                     .arg(kamoku::科目名.sql(), kamoku::kTable.sql(), kamoku::code.sql()),
                 {code});
  return ZenSpaceTrim(text(v)).left(kNameChars);
}

// FlgF of every account that has one: the default tax class by code.
QHash<QString, QVariant> defaultTaxClasses() {
  QHash<QString, QVariant> out;
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL")
                    .arg(kamoku::code.sql(), kamoku::FlgF.sql(), kamoku::kTable.sql()));
  while (q.next()) out.insert(text(q.value(0)), q.value(1));
  return out;
}

// The columns a line writes, in the order of lineValues.
constexpr std::array kWritten{den::hizuke,   den::Lcode,    den::LHcode,   den::Rcode,
                              den::RHcode,   den::Lkingaku, den::Rkingaku, den::tekiyou1,
                              den::tekiyou2, den::FlgT};

// A text as an SQL literal; nothing for a text the statement could not hold.
std::optional<QString> literal(const QString& text) {
  if (text.contains(QChar(0))) return std::nullopt;
  QString t = text;
  t.replace(u'\'', QStringLiteral("''"));
  return u'\'' + t + u'\'';
}

// A bound value as written in a statement: NULL, a whole number or a text
// literal; nothing for a text the statement could not hold.
std::optional<QString> written(const QVariant& v) {
  if (v.isNull()) return QStringLiteral("NULL");
  if (v.typeId() == QMetaType::Int) return QString::number(v.toInt());
  return literal(v.toString());
}

// The journal's rowids, where it is read from the data set's file as last
// committed in rowid ranges side by side on worker threads: nothing where it
// is too small to split or the data set's connection has a transaction open
// (the connection itself is read then).
std::optional<db::ScanSpan> sideBySide() {
  if (!db::isOpen(db::AAA) || db::inTransaction(db::AAA)) return std::nullopt;
  const db::ScanSpan span = db::scanSpan(db::AAA, den::kTable.sql());
  if (span.parts < 2) return std::nullopt;
  return span;
}

QString dataSetFile() { return db::database(db::AAA).databaseName(); }

const QString kRange = QStringLiteral(" AND rowid BETWEEN ? AND ?");

QString updateStatement() {
  QStringList sets;
  for (const core::tables::Column& c : kWritten) sets << c.sql() + QStringLiteral(" = ?");
  return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 = ? AND %5 = ?")
      .arg(den::kTable.sql(), sets.join(QStringLiteral(", ")), den::SNo.sql(), den::Sub_No.sql(),
           den::FlgT.sql());
}

QString insertStatement() {
  return QStringLiteral(
             "INSERT INTO %1 (%2, %3, %4, %5, %6) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .arg(den::kTable.sql(), core::tables::sqlList(kWritten), den::SNo.sql(), den::Sub_No.sql(),
           den::LflgS.sql(), den::RflgS.sql());
}

// A row as the journal line it writes (a receipt debits the book's account, a
// payment credits it): the values of kWritten, then the key.
QVariantList lineValues(const CashRow& row) {
  const bool receipt = row.Ikingaku.hasValue();
  const Amount amount = receipt ? row.Ikingaku : row.Okingaku;
  const QString& lcode = receipt ? row.ACode : row.BCode;
  const QString& lh = receipt ? row.AHCode : row.BHcode;
  const QString& rcode = receipt ? row.BCode : row.ACode;
  const QString& rh = receipt ? row.BHcode : row.AHCode;
  return QVariantList{db::dateToSql(row.hizuke),
                      db::textToSql(lcode),
                      db::textToSql(lh),
                      db::textToSql(rcode),
                      db::textToSql(rh),
                      db::moneyToSql(amount),
                      db::moneyToSql(amount),
                      db::textToSql(LeftByteStr(row.tekiyou1, kDescriptionBytes)),
                      db::textToSql(LeftByteStr(row.tekiyou2, kDescriptionBytes)),
                      row.FlgT,
                      row.SNo,
                      row.Sub_No};
}

// True where two lines as written hold the same values, NULLs and kinds
// included (a NULL amount is not 0).
bool sameLine(const QVariantList& a, const QVariantList& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (a[i].isNull() != b[i].isNull() || a[i].typeId() != b[i].typeId()) return false;
    if (!a[i].isNull() && a[i] != b[i]) return false;
  }
  return true;
}

std::atomic<bool> g_keeping{true};

// A value for a statement: bound (the place's "?") or written in it.
using Put = std::function<QString(const QVariant&)>;

// The condition of a line with the fund account (and its sub-account where
// one is given) on the debit side (left) or the credit side.
QString fundOn(bool left, const QString& fund, const QString& sub, const Put& put) {
  QString t = (left ? den::Lcode : den::Rcode).sql() + QStringLiteral(" = ");
  t += put(fund);
  if (!sub.isEmpty()) {
    t += QStringLiteral(" AND ") + (left ? den::LHcode : den::RHcode).sql() + QStringLiteral(" = ");
    t += put(sub);
  }
  return t;
}

// What a line adds to each of the four sums: receipts (the fund on the debit
// side) and payments before the period, from the year's start, and within it.
// Each value is put in the order of its place in the text.
std::array<QString, 4> sumTerms(const QString& fund, const QString& sub, const QDate& start,
                                const QDate& from, const QDate& to, const Put& put) {
  const auto term = [&](bool left, const QDate& a, const QDate& b) {
    QString t = QStringLiteral("CASE WHEN ");
    t += fundOn(left, fund, sub, put);
    t += QStringLiteral(" AND ") + den::hizuke.sql() + QStringLiteral(" >= ");
    t += put(db::dateToSql(a));
    t += QStringLiteral(" AND ") + den::hizuke.sql() + QStringLiteral(" <= ");
    t += put(db::dateToSql(b));
    t += QStringLiteral(" THEN ") + (left ? den::Lkingaku : den::Rkingaku).sql() +
         QStringLiteral(" END");
    return t;
  };
  std::array<QString, 4> out;
  out[0] = term(true, start, from.addDays(-1));
  out[1] = term(false, start, from.addDays(-1));
  out[2] = term(true, from, to);
  out[3] = term(false, from, to);
  return out;
}

// Adds (sign 1) or takes out (sign -1) what a line as written (lineValues)
// adds to the four sums, by the rules of their statement; false where a sum
// would overflow.
bool addTo(std::array<qint64, 4>& sums, const QVariantList& line, int department,
           const QString& fund, const QString& sub, const QDate& start, const QDate& from,
           const QDate& to, int sign) {
  if (line.value(9).toInt() != department) return true;
  const auto is = [](const QVariant& v, const QString& text) {
    return !v.isNull() && v.toString() == text;
  };
  // Dates are compared as the statement does, as texts.
  const auto within = [&](const QDate& a, const QDate& b) {
    const QVariant d = line.value(0), x = db::dateToSql(a), y = db::dateToSql(b);
    if (d.isNull() || x.isNull() || y.isNull()) return false;
    const QString t = d.toString();
    return t >= x.toString() && t <= y.toString();
  };
  const bool before = within(start, from.addDays(-1)), inPeriod = within(from, to);
  for (const bool left : {true, false}) {
    const QVariant& amount = line.value(left ? 5 : 6);
    if (amount.isNull() || !is(line.value(left ? 1 : 3), fund) ||
        (!sub.isEmpty() && !is(line.value(left ? 2 : 4), sub)))
      continue;
    qint64 units = 0;
    if (__builtin_mul_overflow(amount.toLongLong(), qint64(sign), &units)) return false;
    const int side = left ? 0 : 1;
    if (before && __builtin_add_overflow(sums[std::size_t(side)], units, &sums[std::size_t(side)]))
      return false;
    if (inPeriod &&
        __builtin_add_overflow(sums[std::size_t(2 + side)], units, &sums[std::size_t(2 + side)]))
      return false;
  }
  return true;
}

// The four sums' statement: receipts (the fund on the debit side) and
// payments before the period, from the year's start, and within it, over the
// book's lines. Its values are bound (inStatement false: binds gets them) or
// written in it; nothing where a value cannot be written.
std::optional<QString> sumsStatement(int department, const QString& fund, const QString& sub,
                                     const QDate& start, const QDate& from, const QDate& to,
                                     bool inStatement, QVariantList& binds) {
  bool ok = true;
  const Put put = [&](const QVariant& v) {
    if (!inStatement) {
      binds << v;
      return QStringLiteral("?");
    }
    const std::optional<QString> t = written(v);
    ok = ok && t.has_value();
    return t.value_or(QString());
  };
  // Each value is put in the order of its place in the statement (the bound
  // ones are bound in that order).
  const std::array<QString, 4> terms = sumTerms(fund, sub, start, from, to, put);
  QString sql = QStringLiteral("SELECT ");
  for (std::size_t i = 0; i < terms.size(); ++i)
    sql += (i == 0 ? QString() : QStringLiteral(", ")) + QStringLiteral("SUM(") + terms[i] +
           QStringLiteral(")");
  sql += QStringLiteral(" FROM ") + den::kTable.sql() + QStringLiteral(" WHERE ") +
         den::FlgT.sql() + QStringLiteral(" = ");
  sql += put(department);
  sql += QStringLiteral(" AND ((");
  sql += fundOn(true, fund, sub, put);
  sql += QStringLiteral(") OR (");
  sql += fundOn(false, fund, sub, put);
  sql += QStringLiteral("))");
  return ok ? std::optional<QString>(sql) : std::nullopt;
}

// The four sums read side by side over the journal's rowid ranges (the
// statement with its values written in it), on `threads` threads (0: the
// span's parts, each on a thread of its own): each range's sums, added here;
// nothing where a sum is not a whole number of units, is too large, or the
// read fails (the statement on the connection gives them then).
std::optional<std::array<QVariant, 4>> sumsSideBySide(const QString& sql, const db::ScanSpan& span,
                                                      const QString& file, int threads = 0) {
  const int parts = threads > 0 ? threads : span.parts;
  std::vector<std::array<qint64, 4>> totals(std::size_t(parts), {0, 0, 0, 0});
  std::vector<std::array<char, 4>> any(std::size_t(parts), {0, 0, 0, 0});
  std::atomic<bool> plain{true};
  try {
    const auto scan = threads > 0 ? db::balancedScan : db::parallelScan;
    scan(file, sql + kRange, span.first, span.last, parts, [&](int part, const db::ScanRow& r) {
      db::Cell cell;
      for (int i = 0; i < 4; ++i) {
        r.cell(i, cell);
        if (cell.kind == db::Cell::Null) continue;
        qint64& t = totals[std::size_t(part)][std::size_t(i)];
        if (cell.kind != db::Cell::Integer || __builtin_add_overflow(t, cell.integer, &t))
          plain = false;
        any[std::size_t(part)][std::size_t(i)] = 1;
      }
    });
  } catch (const db::DbError&) {
    return std::nullopt;
  }
  if (!plain) return std::nullopt;
  std::array<QVariant, 4> sums;
  for (int i = 0; i < 4; ++i) {
    qint64 total = 0;
    bool some = false;
    for (std::size_t p = 0; p < totals.size(); ++p) {
      if (!any[p][std::size_t(i)]) continue;
      some = true;
      if (__builtin_add_overflow(total, totals[p][std::size_t(i)], &total)) return std::nullopt;
    }
    sums[std::size_t(i)] = some ? QVariant(qlonglong(total)) : QVariant();
  }
  return sums;
}

// The sums as units, where each is a whole number of units or none.
std::optional<std::array<qint64, 4>> unitsOf(const std::array<QVariant, 4>& sums) {
  std::array<qint64, 4> units{0, 0, 0, 0};
  for (std::size_t i = 0; i < 4; ++i) {
    if (sums[i].isNull()) continue;
    const int kind = sums[i].typeId();
    if (kind != QMetaType::LongLong && kind != QMetaType::Int) return std::nullopt;
    units[i] = sums[i].toLongLong();
  }
  return units;
}

}  // namespace

void CashBook::setKeeping(bool on) { g_keeping = on; }

struct CashBook::PendingSums {
  Stamp stamp;  // taken before the read began
  SumsOf of;
  std::optional<std::array<qint64, 4>> units;
  std::mutex mutex;
  std::thread worker;
  void wait() {
    const std::lock_guard lock(mutex);
    if (worker.joinable()) worker.join();
  }
  ~PendingSums() { wait(); }
};

void CashBook::startSums(const Stamp& stamp) const {
  pending_.reset();
  const std::optional<db::ScanSpan> span = sideBySide();
  if (!span) return;  // a small journal: its sums are read when needed
  const QDate start = fiscalStart();
  QVariantList none;
  const std::optional<QString> sql =
      sumsStatement(department_, fund_, fundSub_, start, from_, to_, true, none);
  if (!sql) return;
  auto pending = std::make_shared<PendingSums>();
  pending->stamp = stamp;
  pending->of = sumsOfNow(start);
  // The worker reads the file as last committed, as the stamp says; the
  // book writes nothing before it has ended (settle()), and what others
  // write meanwhile changes the stamp. One thread: the rows' own read, side
  // by side, keeps the other cores (on all of them both reads were slower).
  PendingSums* p = pending.get();
  p->worker = std::thread([p, sql = *sql, span = *span, file = dataSetFile()] {
    try {
      if (const std::optional<std::array<QVariant, 4>> sums = sumsSideBySide(sql, span, file, 1))
        p->units = unitsOf(*sums);
    } catch (...) {
      p->units.reset();
    }
  });
  pending_ = std::move(pending);
}

void CashBook::settle() const {
  if (!pending_) return;
  const std::shared_ptr<PendingSums> p = std::exchange(pending_, nullptr);
  p->wait();
  if (p->units && p->stamp == remembered_.stamp && !remembered_.sums)
    remembered_.sums = {p->of, *p->units};
}

CashBook::SumsOf CashBook::sumsOfNow(const QDate& start) const {
  return SumsOf{department_, fund_, fundSub_, from_, to_, start};
}

CashBook::CashBook(JournalWritten journalWritten) : journalWritten_(std::move(journalWritten)) {
  to_ = core::Clock::today();
  from_ = to_.addDays(-60);
}

void CashBook::setFund(const QString& code) {
  fund_ = code;
  fundSub_.clear();
  const std::optional<CashAccount> a = account(code);
  if (a && a->FlgD == 1) {
    const auto subs = subAccounts(code);
    if (!subs.isEmpty()) fundSub_ = subs.first().first;
  }
}

void CashBook::setPeriod(const QDate& from, const QDate& to) {
  from_ = from;
  to_ = to;
}

QList<CashAccount> CashBook::fundAccounts() {
  QList<CashAccount> out;
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = 1 ORDER BY %1")
                    .arg(kamoku::code.sql(), kamoku::科目名.sql(), kamoku::FlgC.sql(),
                         kamoku::FlgD.sql(), kamoku::kTable.sql(), kamoku::FlgG.sql()));
  while (q.next())
    out.append(
        {text(q.value(0)), ZenSpaceTrim(text(q.value(1))), intOr(q.value(2)), intOr(q.value(3))});
  return out;
}

QList<std::pair<QString, QString>> CashBook::subAccounts(const QString& account) {
  QList<std::pair<QString, QString>> out;
  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1")
                       .arg(hojo::hojo_CD.sql(), hojo::補助科目名.sql(), hojo::kTable.sql(),
                            hojo::kamoku_CD.sql()));
  q.bindAll({account}).execOrThrow();
  while (q.next()) out.append({text(q.value(0)), text(q.value(1))});
  return out;
}

std::optional<CashAccount> CashBook::account(const QString& code) {
  if (code.isEmpty()) return std::nullopt;
  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %1 = ?")
                       .arg(kamoku::code.sql(), kamoku::科目名.sql(), kamoku::FlgC.sql(),
                            kamoku::FlgD.sql(), kamoku::kTable.sql()));
  q.bindAll({code}).execOrThrow();
  if (!q.next()) return std::nullopt;
  return CashAccount{text(q.value(0)), ZenSpaceTrim(text(q.value(1))).left(kNameChars),
                     intOr(q.value(2)), intOr(q.value(3))};
}

bool CashBook::apportioned(const QString& code) {
  const QVariant v = db::scalar(
      db::AAA,
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
          .arg(core::tables::aaa::anbunwari::合計.sql(), core::tables::aaa::anbunwari::kTable.sql(),
               core::tables::aaa::anbunwari::code.sql()),
      {code});
  return intOr(v) == 1000;
}

QString CashBook::subAccountName(const QString& account, const QString& sub) {
  if (account.isEmpty() || sub.isEmpty()) return QString();
  return text(db::scalar(db::AAA,
                         QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                             .arg(hojo::補助科目名.sql(), hojo::kTable.sql(), hojo::kamoku_CD.sql(),
                                  hojo::hojo_CD.sql()),
                         {account, sub}));
}

QString CashBook::rowName(const CashRow& row) {
  return QString::number(row.SNo) + QStringLiteral("-") + QString::number(row.Sub_No);
}

namespace {

// One journal line as the book reads it.
struct BookLine {
  int sno = 0, sub = 0;
  QDate hizuke;
  QString lcode, rcode, lh, rh, tekiyou1, tekiyou2;
  Amount l, r;
  int flgT = 0;
  // Every text stored as the book writes it (no spaces around it, no empty
  // text for NULL), the date as yyyy-MM-dd.
  bool exact = true;
};

// A line's values as stored, in the form of lineValues (only where the
// line is exact).
QVariantList storedValues(const BookLine& x) {
  return QVariantList{db::dateToSql(x.hizuke),
                      db::textToSql(x.lcode),
                      db::textToSql(x.lh),
                      db::textToSql(x.rcode),
                      db::textToSql(x.rh),
                      db::moneyToSql(x.l),
                      db::moneyToSql(x.r),
                      db::textToSql(x.tekiyou1),
                      db::textToSql(x.tekiyou2),
                      x.flgT,
                      x.sno,
                      x.sub};
}

// One line read in its plain kinds (numbers whole numbers, amounts integers
// or null, the rest texts or null); false where a value is stored otherwise.
template <class Row>
bool readLine(const Row& r, BookLine& x) {
  db::Cell cell;
  bool plain = true;
  const auto whole = [&](int column, int& out) {
    r.cell(column, cell);
    plain = plain && cell.kind == db::Cell::Integer && cell.integer == int(cell.integer);
    out = int(cell.integer);
  };
  const auto textOf = [&](int column, QString& out) {
    if (r.isNull(column)) return out.clear();
    plain = plain && r.isText(column);
    const std::string_view t = r.text(column);
    const QString stored = QString::fromUtf8(t.data(), qsizetype(t.size()));
    out = stored.trimmed();
    x.exact = x.exact && !out.isEmpty() && out.size() == stored.size();
  };
  const auto money = [&](int column, Amount& out) {
    r.cell(column, cell);
    plain = plain && (cell.kind == db::Cell::Integer || cell.kind == db::Cell::Null);
    out = cell.kind == db::Cell::Integer ? Amount::fromRaw(cell.integer) : Amount();
  };
  x.exact = true;
  whole(0, x.sno);
  whole(1, x.sub);
  if (r.isNull(2)) {
    x.hizuke = QDate();
    x.exact = false;
  } else {
    plain = plain && r.isText(2);
    const std::string_view t = r.text(2);
    x.hizuke = db::dateFromText(t);
    x.exact = x.hizuke.isValid() && QLatin1StringView(t.data(), qsizetype(t.size())) ==
                                        db::dateToSql(x.hizuke).toString();
  }
  textOf(3, x.lcode);
  textOf(4, x.rcode);
  textOf(5, x.lh);
  textOf(6, x.rh);
  money(7, x.l);
  money(8, x.r);
  textOf(9, x.tekiyou1);
  textOf(10, x.tekiyou2);
  whole(11, x.flgT);
  return plain;
}

}  // namespace

void CashBook::getdata(const core::Access& access) {
  access_ = access;
  getdata();
}

bool CashBook::writeRefused(const core::OpenDataSet& ds) const {
  if (!ds.access.mayWrite()) {
    core::ui().information(core::Access::viewOnlyText());
    return true;
  }
  if (!ds.access.allows(department_)) {
    core::ui().information(core::Access::noRightText());
    return true;
  }
  return false;
}

void CashBook::getdata() {
  loaded_ = false;
  unsaved_ = false;
  rows_.clear();
  hiddenRows_ = 0;
  capture_.reset();
  // What is learnt here holds from the stamp taken before the read, where no
  // transaction is open that could still be rolled back.
  pending_.reset();
  forget();
  const bool keep = g_keeping && !db::inTransaction(db::AAA);
  Remembered learnt;
  if (keep) learnt.stamp = db::changeStamp(db::AAA);
  // The figures' sums are read meanwhile.
  if (keep && learnt.stamp.known()) startSums(learnt.stamp);
  // The book's rows of a line: none for half of a compound voucher; a row of
  // another of the fund's sub-accounts is only counted.
  QList<CashRow> shown;
  int hidden = 0;
  const auto take = [&](const BookLine& x) {
    if (x.l.rawOptional() != x.r.rawOptional()) return;  // half of a compound voucher
    // The fund account's side (a, ah), the counter side (b, bh) and the amount
    // as a receipt or a payment.
    const auto add = [&](const QString& a, const QString& ah, const QString& b, const QString& bh,
                         bool receiptRow) {
      if (ah != fundSub_) {
        ++hidden;
        return;
      }
      CashRow row;
      row.SNo = x.sno;
      row.Sub_No = x.sub;
      row.hizuke = x.hizuke;
      row.tekiyou1 = x.tekiyou1;
      row.tekiyou2 = x.tekiyou2;
      row.FlgT = x.flgT;
      row.ACode = a;
      row.AHCode = ah;
      row.BCode = b;
      row.BHcode = bh;
      (receiptRow ? row.Ikingaku : row.Okingaku) = x.l;
      // A line stored exactly as the book would write it again.
      if (keep && x.exact) {
        const QVariantList values = lineValues(row);
        if (sameLine(values, storedValues(x)))
          learnt.lines.insert(LineKey{row.SNo, row.Sub_No, row.FlgT}, values);
      }
      shown.append(row);
    };
    const auto receipt = [&] { add(x.lcode, x.lh, x.rcode, x.rh, true); };
    const auto payment = [&] { add(x.rcode, x.rh, x.lcode, x.lh, false); };
    if (x.lcode != x.rcode) {
      if (x.lcode == fund_)
        receipt();
      else
        payment();
    } else {
      if (x.lh == fundSub_) receipt();
      if (x.rh == fundSub_) payment();
    }
  };
  // The gate: no row of a department the login may not use, and none of a
  // voucher holding a line of such a department.
  const QString gate = !access_.allows(department_) ? QStringLiteral(" AND 0=1")
                       : access_.allowsAll()
                           ? QString()
                           : QStringLiteral(" AND ") +
                                 access_.sqlVoucherAllowed(
                                     den::kTable.sql() + u'.' + den::SNo.sql(), den::kTable.sql());
  const QString columns = core::tables::sqlList(std::array{
      den::SNo, den::Sub_No, den::hizuke, den::Lcode, den::Rcode, den::LHcode, den::RHcode,
      den::Lkingaku, den::Rkingaku, den::tekiyou1, den::tekiyou2, den::FlgT});
  // The statement with its values: bound (?) or written in it.
  const auto statement = [&](const QString& department, const QString& fund, const QString& from,
                             const QString& to) {
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + den::kTable.sql() +
           QStringLiteral(" WHERE ") + den::FlgT.sql() + QStringLiteral(" = ") + department +
           QStringLiteral(" AND (") + den::Lcode.sql() + QStringLiteral(" = ") + fund +
           QStringLiteral(" OR ") + den::Rcode.sql() + QStringLiteral(" = ") + fund +
           QStringLiteral(") AND ") + den::hizuke.sql() + QStringLiteral(" >= ") + from +
           QStringLiteral(" AND ") + den::hizuke.sql() + QStringLiteral(" <= ") + to + gate;
  };
  // Where every value is stored in its plain kind, the lines are read without
  // a value object each, side by side where the journal is large, in rowid
  // order, and put in number order here, the order the statement's ORDER BY
  // gives them (the number and line number being the key). Otherwise the
  // statement orders them and they are read as values.
  bool plain = false;
  const std::optional<QString> fund = written(fund_), from = written(db::dateToSql(from_)),
                               to = written(db::dateToSql(to_));
  if (fund && from && to) {
    const QString sql = statement(QString::number(department_), *fund, *from, *to);
    std::vector<std::vector<BookLine>> parts(1);
    std::vector<char> plainParts(1, 1);
    const auto readPart = [&](int part, const auto& r) {
      if (!plainParts[std::size_t(part)]) return;
      BookLine x;
      if (readLine(r, x))
        parts[std::size_t(part)].push_back(std::move(x));
      else
        plainParts[std::size_t(part)] = 0;
    };
    bool read = false;
    if (const std::optional<db::ScanSpan> span = sideBySide()) {
      parts.assign(std::size_t(span->parts), {});
      plainParts.assign(std::size_t(span->parts), 1);
      try {
        db::parallelScan(dataSetFile(), sql + kRange, span->first, span->last, span->parts,
                         [&](int part, const db::ScanRow& r) { readPart(part, r); });
        read = true;
      } catch (const db::DbError&) {
        parts.assign(1, {});
        plainParts.assign(1, 1);
      }
    }
    if (!read) {
      db::ForwardReader r(db::AAA, sql);
      while (plainParts[0] && r.next()) readPart(0, r);
    }
    plain = std::all_of(plainParts.begin(), plainParts.end(), [](char p) { return p != 0; });
    if (plain)
      for (const std::vector<BookLine>& part : parts)
        for (const BookLine& x : part) take(x);
  }
  if (plain) {
    // Stable: a line that is both a receipt and a payment keeps that order.
    std::stable_sort(shown.begin(), shown.end(), [](const CashRow& a, const CashRow& b) {
      return a.SNo != b.SNo ? a.SNo < b.SNo : a.Sub_No < b.Sub_No;
    });
  } else {
    shown.clear();
    hidden = 0;
    learnt.lines.clear();  // lines read as values: none known as stored
    learnt.sums.reset();
    db::Query q(db::AAA);
    q.prepareOrThrow(statement(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"),
                               QStringLiteral("?")) +
                     QStringLiteral(" ORDER BY %1, %2").arg(den::SNo.sql(), den::Sub_No.sql()));
    q.bindAll({department_, fund_, fund_, db::dateToSql(from_), db::dateToSql(to_)}).execOrThrow();
    while (q.next()) {
      BookLine x;
      x.exact = false;
      x.l = db::moneyFromSql(q.value(7));
      x.r = db::moneyFromSql(q.value(8));
      x.sno = q.value(0).toInt();
      x.sub = q.value(1).toInt();
      x.hizuke = db::dateFromSql(q.value(2));
      x.tekiyou1 = text(q.value(9));
      x.tekiyou2 = text(q.value(10));
      x.flgT = q.value(11).toInt();
      x.lcode = text(q.value(3));
      x.rcode = text(q.value(4));
      x.lh = text(q.value(5));
      x.rh = text(q.value(6));
      take(x);
    }
  }
  hiddenRows_ = hidden;
  // The names, read once for each counter account and sub-account of the period.
  QHash<QString, QString> names;
  QHash<std::pair<QString, QString>, QString> subNames;
  for (CashRow& row : shown) {
    auto name = names.constFind(row.BCode);
    if (name == names.cend()) name = names.insert(row.BCode, accountName(row.BCode));
    row.kamokumei = *name;
    const std::pair<QString, QString> sub{row.BCode, row.BHcode};
    auto subName = subNames.constFind(sub);
    if (subName == subNames.cend())
      subName = subNames.insert(sub, subAccountName(row.BCode, row.BHcode));
    row.hojomei = *subName;
  }
  rows_ = std::move(shown);
  loaded_ = true;
  if (keep && learnt.stamp.known()) remembered_ = std::move(learnt);
}

bool CashBook::putdata(const core::OpenDataSet& ds) {
  if (ds.locked) return true;
  // Nothing to write is no refusal: a view-only login moves through the book.
  if (!unsaved_ && (!ds.access.mayWrite() || !ds.access.allows(department_))) return true;
  if (writeRefused(ds)) return false;
  settle();
  invalidSub_ = false;
  const QDate start = fiscalStart();
  // What the book remembers holds while nothing else has written since it
  // was learnt; inside another transaction nothing is remembered, as that
  // one may still be rolled back.
  const bool keep = g_keeping && !db::inTransaction(db::AAA);
  if (!keep || !remembered_.stamp.known() || !(db::changeStamp(db::AAA) == remembered_.stamp))
    forget();
  // The sums brought up to date row by row, while every written row's old
  // line is known.
  std::optional<std::array<qint64, 4>> sums;
  if (remembered_.sums && remembered_.sums->first == sumsOfNow(start))
    sums = remembered_.sums->second;
  const auto add = [&](const QVariantList& line, int sign) {
    if (sums && !addTo(*sums, line, department_, fund_, fundSub_, start, from_, to_, sign))
      sums.reset();
  };
  QHash<LineKey, QVariantList> writtenNow;  // this save's lines, over the remembered ones
  QHash<QString, bool> apportionedCodes;    // read once a save
  // The vouchers written, told to the entry's voucher list once committed
  // (not inside another transaction, which may still be rolled back).
  const std::optional<db::ChangeStamp> unwritten =
      db::inTransaction(db::AAA) ? std::nullopt : std::optional(db::changeStamp(db::AAA));
  QList<int> numbersWritten;
  try {
    db::Transaction tx(db::AAA);
    // From its first read the transaction holds the file: what the book
    // remembers is checked again there, as another program may have
    // committed since the check above.
    if (remembered_.stamp.known() && !(db::changeStamp(db::AAA) == remembered_.stamp)) {
      forget();
      sums.reset();
    }
    const auto commit = [&] {
      // Taken while the file is still held: another program's commit right
      // after this one changes the stamp.
      const Stamp committed = keep ? db::changeStamp(db::AAA) : Stamp();
      tx.commit();
      if (unwritten && journalWritten_) journalWritten_(*unwritten, numbersWritten);
      if (!keep) return;
      for (auto w = writtenNow.cbegin(); w != writtenNow.cend(); ++w)
        remembered_.lines.insert(w.key(), w.value());
      remembered_.stamp = committed;
      if (sums)
        remembered_.sums = {sumsOfNow(start), *sums};
      else
        remembered_.sums.reset();
    };
    const auto stop = [&](const CashRow& row, const QString& message) {
      commit();
      core::ui().information(rowName(row) + message);
      return false;
    };
    db::Query update(db::AAA);
    update.prepareOrThrow(updateStatement());
    db::Query insert(db::AAA);
    insert.prepareOrThrow(insertStatement());
    std::optional<QHash<QString, QVariant>> classes;  // read at the first new line
    for (const CashRow& row : rows_) {
      if (row.SNo == 0 || !row.hizuke.isValid() || row.ACode.isEmpty() || row.BCode.isEmpty() ||
          (row.Ikingaku.isEmpty() && row.Okingaku.isEmpty())) {
        incomplete_ = true;
        return stop(row, QStringLiteral("は伝票が不備です。"));
      }
      incomplete_ = false;
      if (row.BHcode == kInvalidSub) {
        invalidSub_ = true;
        return stop(row, QStringLiteral("補助科目コードが不正です。"));
      }
      // The entry screen refuses these two as well.
      if (start.isValid() && row.hizuke < start) {
        incomplete_ = true;
        return stop(
            row, QStringLiteral("会計期首よりも古い年月日になっていますので、訂正してください。"));
      }
      if (department_ == 0) {
        auto a = apportionedCodes.constFind(row.BCode);
        if (a == apportionedCodes.cend())
          a = apportionedCodes.insert(row.BCode, apportioned(row.BCode));
        if (!*a) {
          incomplete_ = true;
          return stop(row, QStringLiteral("この科目は按分対象科目ではありません。"));
        }
      }
      const QVariantList values = lineValues(row);
      // A line stored as the row would write it is left as it is.
      const LineKey key{row.SNo, row.Sub_No, row.FlgT};
      std::optional<QVariantList> before;
      if (const auto w = writtenNow.constFind(key); w != writtenNow.cend())
        before = *w;
      else if (const auto r = remembered_.lines.constFind(key); r != remembered_.lines.cend())
        before = *r;
      if (before && sameLine(*before, values)) continue;
      const bool receipt = row.Ikingaku.hasValue();
      const QString& lcode = receipt ? row.ACode : row.BCode;
      const QString& rcode = receipt ? row.BCode : row.ACode;
      numbersWritten << row.SNo;
      update.bindAll(values + QVariantList{row.FlgT}).execOrThrow();
      const int updated = update.rowsAffected();
      if (updated == 0) {
        // A new line takes the default tax classes of its two accounts, as
        // the entry screen gives them; a stored line keeps its own.
        if (!classes) classes = defaultTaxClasses();
        insert.bindAll(values + QVariantList{classes->value(lcode), classes->value(rcode)})
            .execOrThrow();
      }
      // The line's old part of the sums goes, its new part comes: known only
      // where the book knew the line it replaced (none for a new line).
      if (before.has_value() != (updated != 0)) sums.reset();
      if (before) add(*before, -1);
      add(values, 1);
      if (keep) writtenNow.insert(key, values);
    }
    commit();
    unsaved_ = false;
    return true;
  } catch (const db::DbError& e) {
    incomplete_ = true;
    forget();
    core::ui().information(
        core::writeFailureText(QStringLiteral("[エラー] ") + core::writeFailedText(), e, {}));
    return false;
  }
}

int CashBook::numberFor() const {
  // The book's own form of the rule, moved on past a number that another
  // department's voucher already holds.
  return VoucherNumbering::firstFree(VoucherNumbering::nextCashBook(department_));
}

CashRow CashBook::newRow(int sno, int subNo, const QDate& date) const {
  CashRow row;
  row.SNo = sno;
  row.Sub_No = subNo;
  row.hizuke = date;
  row.FlgT = department_;
  row.ACode = fund_;
  row.AHCode = fundSub_;
  return row;
}

int CashBook::highestLine(int sno) {
  return intOr(db::scalar(db::AAA,
                          QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?")
                              .arg(den::Sub_No.sql(), den::kTable.sql(), den::SNo.sql()),
                          {sno}));
}

std::optional<int> CashBook::newVoucher(const core::OpenDataSet& ds, const QDate& carried) {
  if (ds.locked || writeRefused(ds) || !putdata(ds)) return std::nullopt;
  QDate date = carried;
  if (!date.isValid()) date = rows_.isEmpty() ? core::Clock::today() : rows_.last().hizuke;
  if (!date.isValid()) date = core::Clock::today();
  rows_.append(newRow(numberFor(), 1, date));
  unsaved_ = true;
  capture_.reset();
  return int(rows_.size()) - 1;
}

std::optional<int> CashBook::addLine(const core::OpenDataSet& ds, int current,
                                     std::optional<int> capturedSNo, QDate capturedDate) {
  if (ds.locked || writeRefused(ds)) return std::nullopt;
  const bool haveCurrent = current >= 0 && current < rows_.size();
  const int sno = capturedSNo ? *capturedSNo : (haveCurrent ? rows_[current].SNo : 0);
  const QDate date =
      capturedDate.isValid() ? capturedDate : (haveCurrent ? rows_[current].hizuke : QDate());
  if (!putdata(ds)) return std::nullopt;
  capture_.reset();
  if (rows_.isEmpty() || sno == 0) {
    core::ui().information(
        QStringLiteral("伝票がありませんので伝票新規ボタンをクリックしてください。"));
    return std::nullopt;
  }
  const int highest = highestLine(sno);
  if (highest >= ds.maxGyou) {
    core::ui().information(QStringLiteral("枝番号が") + QString::number(ds.maxGyou) +
                           QStringLiteral("を超えますので、新規作成になります。"));
    return newVoucher(ds);
  }
  const CashRow row = newRow(sno, highest + 1, date);
  int at = int(rows_.size());
  if (rows_.last().SNo != sno) {
    at = haveCurrent ? current + 1 : at;
    for (int i = 0; i < rows_.size(); ++i)
      if (rows_[i].SNo == sno && rows_[i].Sub_No == highest) at = i + 1;
  }
  rows_.insert(at, row);
  unsaved_ = true;
  return at;
}

std::optional<int> CashBook::startBlankRow(const core::OpenDataSet& ds, int current) {
  if (rows_.isEmpty()) return std::nullopt;
  if (ds.locked || !ds.access.mayWrite() || !ds.access.allows(department_)) return std::nullopt;
  if (!capture_ && current >= 0 && current < rows_.size())
    capture_ = Capture{rows_[current].SNo, rows_[current].hizuke};
  CashRow blank;
  blank.FlgT = department_;
  rows_.append(blank);
  return int(rows_.size()) - 1;
}

void CashBook::dropRow(int index) {
  if (index >= 0 && index < rows_.size()) rows_.removeAt(index);
}

std::optional<int> CashBook::resolveBlankRow(const core::OpenDataSet& ds, int index, bool join) {
  const std::optional<Capture> capture = capture_;
  dropRow(index);
  if (join && capture) return addLine(ds, -1, capture->SNo, capture->hizuke);
  return newVoucher(ds);
}

void CashBook::deleteStored(const CashRow& row) {
  db::exec(db::AAA,
           QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
               .arg(den::kTable.sql(), den::SNo.sql(), den::Sub_No.sql(), den::FlgT.sql()),
           {row.SNo, row.Sub_No, row.FlgT});
}

bool CashBook::deleteRow(const core::OpenDataSet& ds, int index) {
  if (ds.locked || index < 0 || index >= rows_.size()) return false;
  if (writeRefused(ds)) return false;
  if (lastSaveFailed()) {
    core::ui().information(QStringLiteral("削除処理がうまくできませんでした。"));
    return false;
  }
  const CashRow row = rows_[index];
  const bool yes = core::ui().ask({rowName(row) + QStringLiteral("の伝票を削除してもよいですか？"),
                                   core::QuestionIcon::Warning, core::Buttons::YesNo,
                                   core::Answer::No}) == core::Answer::Yes;
  if (!yes && unsaved_) {
    // Reloading would lose what was typed: the rows stay.
    incomplete_ = false;
    return false;
  }
  if (yes) {
    try {
      db::Transaction tx(db::AAA);
      deleteStored(row);
      rows_.removeAt(index);
      if (!putdata(ds)) {
        // The rows stay unsaved in the grid, numbered as they are: the line
        // is deleted, the voucher keeps a gap.
        tx.commit();
        return true;
      }
      // The voucher's remaining lines, of every department, numbered 1, 2, 3, …
      // in line order; ascending, so a new number is always free.
      QList<int> lines;
      {
        db::Query q(db::AAA);
        q.prepareOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                             .arg(den::Sub_No.sql(), den::kTable.sql(), den::SNo.sql()));
        q.bindAll({row.SNo}).execOrThrow();
        while (q.next()) lines.append(q.value(0).toInt());
      }
      for (int i = 0; i < lines.size(); ++i)
        if (lines[i] != i + 1)
          db::exec(db::AAA,
                   QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 = ?")
                       .arg(den::kTable.sql(), den::Sub_No.sql(), den::SNo.sql()),
                   {i + 1, row.SNo, lines[i]});
      tx.commit();
    } catch (const db::DbError& e) {
      core::ui().information(
          core::writeFailureText(QStringLiteral("[エラー] ") + core::writeFailedText(), e, {}));
    }
  }
  setFund(fund_);
  getdata(ds.access);
  incomplete_ = false;
  return yes;
}

bool CashBook::deleteRecord(const core::OpenDataSet& ds, int index) {
  if (ds.locked || index < 0 || index >= rows_.size()) return false;
  if (writeRefused(ds)) return false;
  if (core::ui().ask({QStringLiteral("この行を削除しますか？"), core::QuestionIcon::Question,
                      core::Buttons::OkCancel, core::Answer::Cancel}) != core::Answer::Ok)
    return false;
  const CashRow row = rows_[index];
  if (row.SNo != 0) {
    const std::optional<db::ChangeStamp> undeleted =
        db::inTransaction(db::AAA) ? std::nullopt : std::optional(db::changeStamp(db::AAA));
    deleteStored(row);
    if (undeleted && journalWritten_) journalWritten_(*undeleted, {row.SNo});
  }
  rows_.removeAt(index);
  return true;
}

bool CashBook::post(const core::OpenDataSet& ds, int index) {
  if (!loaded_ || ds.locked || index < 0 || index >= rows_.size()) return false;
  CashRow& row = rows_[index];
  if (row.SNo == 0) return false;
  if (const std::optional<CashAccount> a = account(row.BCode)) {
    if (a->FlgD != 1 && !row.BHcode.isEmpty()) {
      core::ui().information(
          rowName(row) +
          QStringLiteral(" この科目には補助コードはありませんので、補助コードを削除します。"));
      row.BHcode.clear();
      row.hojomei.clear();
    } else if (a->FlgD == 1) {
      const auto subs = subAccounts(row.BCode);
      bool found = false;
      for (const auto& s : subs) found = found || s.first == row.BHcode;
      if (!subs.isEmpty() && !found && row.BHcode != kInvalidSub) {
        core::ui().information(
            rowName(row) +
            QStringLiteral("不正な補助コードです。もしくは補助コードがありません。"));
        row.BHcode = kInvalidSub;
        row.hojomei.clear();
      }
    }
  }
  const int stored = db::scalar(db::AAA,
                                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                    .arg(den::kTable.sql(), den::SNo.sql()),
                                {row.SNo})
                         .toInt();
  if (stored > 1) {
    const QDate first = db::dateFromSql(db::scalar(
        db::AAA,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4 LIMIT 1")
            .arg(den::hizuke.sql(), den::kTable.sql(), den::SNo.sql(), den::Sub_No.sql()),
        {row.SNo}));
    if (first.isValid() && row.hizuke != first) {
      core::ui().information(rowName(row) +
                             QStringLiteral("同じ伝票番号には同じ日付で入力してください。"));
      row.hizuke = first;
      return true;
    }
  }
  return false;
}

void CashBook::setCounter(int index, const QString& code) {
  unsaved_ = true;
  CashRow& row = rows_[index];
  row.BCode = code;
  row.kamokumei = accountName(code);
  row.hojomei = subAccountName(code, row.BHcode);
}

void CashBook::setCounterSub(int index, const QString& sub) {
  unsaved_ = true;
  CashRow& row = rows_[index];
  row.BHcode = sub;
  row.hojomei = subAccountName(row.BCode, sub);
}

CashBook::Figures CashBook::figures() const {
  namespace mk = core::tables::aaa::Mkamoku;
  namespace mh = core::tables::aaa::Mhojokamoku;
  const bool withSub = !fundSub_.isEmpty();
  QVariant opening;
  if (withSub)
    opening = db::scalar(db::AAA,
                         QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? AND %5 = ?")
                             .arg(mh::期首繰越.sql(), mh::kTable.sql(), mh::B_ID.sql(),
                                  mh::kamoku_CD.sql(), mh::hojo_CD.sql()),
                         {department_, fund_, fundSub_});
  else
    opening =
        db::scalar(db::AAA,
                   QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                       .arg(mk::期首繰越.sql(), mk::kTable.sql(), mk::B_ID.sql(), mk::code.sql()),
                   {department_, fund_});
  // The four sums in one pass over the book's lines: receipts (the fund on the
  // debit side) and payments before the period, from the year's start, and
  // within it. The statement's values are bound, or written in it for the
  // pass side by side.
  const QDate k = fiscalStart();
  // The sums side by side where the journal is large: each range's sums,
  // added here; a sum that is not a whole number of units, or too large,
  // is left to the statement on the connection.
  std::array<QVariant, 4> sums;
  bool summed = false;
  // The sums the book keeps, where nothing has written since they were
  // taken but the book's own saves, which brought them up to date.
  const bool keep = g_keeping && !db::inTransaction(db::AAA);
  if (keep) settle();
  const Stamp now = keep ? db::changeStamp(db::AAA) : Stamp();
  const bool trusted = now.known() && now == remembered_.stamp;
  if (trusted && remembered_.sums && remembered_.sums->first == sumsOfNow(k)) {
    for (std::size_t i = 0; i < 4; ++i) sums[i] = QVariant(qlonglong(remembered_.sums->second[i]));
    summed = true;
  }
  const bool kept = summed;
  if (const std::optional<db::ScanSpan> span = summed ? std::nullopt : sideBySide()) {
    QVariantList none;
    if (const std::optional<QString> sql =
            sumsStatement(department_, fund_, fundSub_, k, from_, to_, true, none))
      if (const std::optional<std::array<QVariant, 4>> side =
              sumsSideBySide(*sql, *span, dataSetFile())) {
        sums = *side;
        summed = true;
      }
  }
  if (!summed) {
    QVariantList binds;
    db::Query q(db::AAA);
    q.prepareOrThrow(*sumsStatement(department_, fund_, fundSub_, k, from_, to_, false, binds));
    q.bindAll(binds).execOrThrow();
    const bool read = q.next();
    for (int i = 0; i < 4; ++i) sums[std::size_t(i)] = read ? q.value(i) : QVariant();
  }
  if (now.known() && !kept) {
    // Kept where each sum is a whole number of units (or none).
    if (const std::optional<std::array<qint64, 4>> units = unitsOf(sums)) {
      if (!trusted) {
        forget();
        remembered_.stamp = now;
      }
      remembered_.sums = {sumsOfNow(k), *units};
    }
  }
  const auto sumAt = [&](int i) { return wholeYen(sums[std::size_t(i)]); };
  const qint64 receiptsBefore = sumAt(0), paymentsBefore = sumAt(1);
  const qint64 receipts = sumAt(2), payments = sumAt(3);
  Figures f;
  const qint64 carried = k.isValid() ? checked::sub(receiptsBefore, paymentsBefore) : 0;
  f.kurikoshi = checked::add(wholeYen(opening), carried);
  f.receipts = receipts;
  f.payments = payments;
  f.balance = checked::sub(checked::add(f.kurikoshi, f.receipts), f.payments);
  return f;
}

std::optional<CashBook::Figures> CashBook::recalc(const core::OpenDataSet& ds) {
  if (!putdata(ds)) return std::nullopt;
  return figures();
}

}  // namespace vouchers
