/*
 * Writes the work journal as plain-text double-entry transactions. write reads the chart into
 * Chart, writes the opening transaction, then streams the period's journal rows in date,
 * department and voucher order through one Transactions object. That object groups rows into
 * transactions, posts both sides, adds the virtual rows the chart links to each side, and sums the
 * period's result, which writeResult posts last. Transactions keeps the open key and a running
 * balance between rows, so rows must arrive sorted and close must follow the last one.
 */
#include "aggregation/JournalExport.h"

#include <QFile>
#include <QTextStream>
#include <array>
#include <map>
#include <vector>

#include "aggregation/DepartmentComputations.h"
#include "core/journal/WorkJournal.h"
#include "core/tables/Journal_denpyou1.h"
#include "core/tables/WWW_kamoku.h"
#include "platform/db/Db.h"

namespace aggregation {

namespace {

namespace wk = core::tables::www::kamoku;
namespace jr = core::tables::journal::denpyou1;

// Truncating division splits raw into whole yen and a remainder. With a scale of 10000, -12500
// gives -1 and -2500, printed "-1.25 JPY". -5000 gives 0 and -5000, where the sign would be lost,
// hence "-0.5 JPY".
QString amount(qint64 raw) {
  const qint64 yen = raw / Amount::kScale;
  const qint64 rest = raw % Amount::kScale;
  QString t = QString::number(yen);
  if (rest != 0) {
    QString frac = QString::number(qAbs(rest)).rightJustified(4, u'0');
    while (frac.endsWith(u'0')) frac.chop(1);
    if (yen == 0 && raw < 0) t = QStringLiteral("-0");
    t += u'.' + frac;
  }
  return t + QStringLiteral(" JPY");
}

struct Acc {
  QString label;
  // readChart fills these from FlgA, FlgB, FlgC, FlgG and FlgH of the chart row.
  int b = 0, c = 0, g = 0, h = 0, a = 0;
  qint64 opening = 0;
  bool hasOpening = false;
};

// The accounts of the work chart by code, and their codes in chart order.
struct Chart {
  std::map<QString, Acc> accounts;
  std::vector<QString> order;

  // The first income-and-expenditure account of the side c linked by h.
  const Acc* linked(int c, int h) {
    for (const QString& code : order) {
      const Acc& x = accounts[code];
      if (x.c == c && x.b == 2 && x.h == h) return &x;
    }
    return nullptr;
  }
};

Chart readChart() {
  Chart chart;
  db::Query q(db::WWW);
  q.execOrThrow(
      QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
          .arg(core::tables::sqlList(std::array{wk::code, wk::科目名, wk::FlgA, wk::FlgB, wk::FlgC,
                                                wk::FlgG, wk::FlgH, wk::期首繰越, wk::前残高}),
               wk::kTable.sql(), wk::code.sql()));
  while (q.next()) {
    Acc x;
    const QString code = q.value(0).toString();
    x.label = code + u' ' + TCalc5::surashdori(q.value(1).toString()).trimmed().remove(u'　');
    x.a = q.value(2).toInt();
    x.b = q.value(3).toInt();
    x.c = q.value(4).toInt();
    x.g = q.value(5).toInt();
    x.h = q.value(6).toInt();
    // A null 期首繰越 becomes 0 here, so writeOpenings skips it like a zero balance.
    x.opening = q.value(7).toLongLong();
    x.hasOpening = !q.value(7).isNull();
    chart.accounts[code] = x;
    chart.order.push_back(code);
  }
  return chart;
}

// Opening balances of the balance sheet; the carried-over balance also shows in
// the income statement's brought-forward row (FlgG 112 or 119).
void writeOpenings(QTextStream& s, Chart& chart, const QDate& from) {
  s << from.toString(Qt::ISODate) << " opening balances\n";
  qint64 net = 0, carried = 0;
  for (const QString& code : chart.order) {
    const Acc& x = chart.accounts[code];
    // Only accounts with FlgA 0, FlgB 1 and a non-zero opening balance are posted; FlgC 1 accounts
    // are negated as credits.
    if (x.a != 0 || x.b != 1 || x.opening == 0) continue;
    const qint64 signedRaw = x.c == 1 ? checked::neg(x.opening) : x.opening;
    checked::addTo(net, signedRaw);
    if (x.g == 110) carried = x.opening;
    s << "    " << x.label << "  " << amount(signedRaw) << "\n";
  }
  // The difference posting makes the transaction sum to zero: openings of 100 debit and 60 credit
  // leave net 40, posted here as -40.
  if (net != 0) s << "    9999 opening difference  " << amount(checked::neg(net)) << "\n";
  for (const QString& code : chart.order) {
    const Acc& x = chart.accounts[code];
    if ((x.g == 112 || x.g == 119) && carried != 0)
      s << "    (" << x.label << ")  " << amount(checked::neg(carried)) << "\n";
  }
  s << "\n";
}

// The lines of the period, one transaction per date, department and voucher.
class Transactions {
 public:
  Transactions(QTextStream& s, Chart& chart) : s_(s), chart_(chart) {}

  // FlgT, SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, tekiyou1.
  void line(const db::Query& q) {
    const QString date = q.value(3).toString();
    const QString key = date + u'|' + q.value(0).toString() + u'|' + q.value(1).toString();
    // Rows arrive sorted by date, department, voucher and Sub_No, so each key's rows are
    // contiguous. Sub_No is not in the key, so all lines of one voucher share one transaction,
    // headed by the first line's tekiyou1 with newlines flattened.
    if (key != openKey_) {
      close();
      openKey_ = key;
      s_ << date << " " << q.value(8).toString().replace(u'\n', u' ')
         << "  ; dept:" << q.value(0).toString() << ", voucher:" << q.value(1).toString() << "\n";
    }
    const QString l = q.value(4).toString(), r = q.value(5).toString();
    const qint64 lk = q.value(6).toLongLong(), rk = q.value(7).toLongLong();
    // A code missing from the chart adds no posting and no balance, so the other side then shows
    // up in close as unbalanced.
    const auto lit = chart_.accounts.find(l), rit = chart_.accounts.find(r);
    const Acc* da = lit == chart_.accounts.end() ? nullptr : &lit->second;
    const Acc* ca = rit == chart_.accounts.end() ? nullptr : &rit->second;
    if (da) {
      s_ << "    " << da->label << "  " << amount(lk) << "\n";
      checked::addTo(balance_, lk);
      income(da, lk);
    }
    if (ca) {
      s_ << "    " << ca->label << "  " << amount(checked::neg(rk)) << "\n";
      checked::subFrom(balance_, rk);
      income(ca, checked::neg(rk));
    }
    derived(da, ca, lk, rk);
  }

  void close() {
    if (openKey_.isEmpty()) return;
    // The 9998 posting brings each transaction to zero: a line with Lkingaku 1000 and Rkingaku 800
    // leaves balance 200 and gets -200.
    if (balance_ != 0) s_ << "    9998 unbalanced  " << amount(checked::neg(balance_)) << "\n";
    s_ << "\n";
    openKey_.clear();
    balance_ = 0;
  }

  qint64 result() const { return result_; }

 private:
  void income(const Acc* x, qint64 signedRaw) {
    // Only FlgB 2 rows count toward the result, leaving out the brought-forward rows FlgG 112 and
    // 119.
    if (x && x->b == 2 && x->g != 112 && x->g != 119) checked::addTo(result_, signedRaw);
  }

  // The rows derived from the two sides of a line.
  void derived(const Acc* da, const Acc* ca, qint64 lk, qint64 rk) {
    const int gd = da ? da->g : 0, gc = ca ? ca->g : 0;
    // A debit account with FlgG 2 to 4 is mirrored, negated, into every FlgB 1 account with FlgG
    // ten higher, unless the credit side already has that FlgG. For example, debit FlgG 3 against
    // credit FlgG 1 posts -lk to each FlgG 13 account.
    if (da && gd >= 2 && gd <= 4 && gc != gd + 10)
      for (const QString& code : chart_.order)
        if (chart_.accounts[code].b == 1 && chart_.accounts[code].g == gd + 10)
          s_ << "    (" << chart_.accounts[code].label << ")  " << amount(-lk) << "\n";
    if (ca && gc >= 2 && gc <= 4 && gd != gc + 10)
      for (const QString& code : chart_.order)
        if (chart_.accounts[code].b == 1 && chart_.accounts[code].g == gc + 10)
          s_ << "    (" << chart_.accounts[code].label << ")  " << amount(rk) << "\n";
    // A FlgB 1 debit account with non-zero FlgH against a FlgG 1 credit account also posts lk to
    // the first FlgC 0, FlgB 2 account with the same FlgH, and that posting counts toward the
    // result; the credit side does likewise with FlgC 1.
    if (da && gc == 1 && da->h != 0 && da->b == 1)
      if (const Acc* x = chart_.linked(0, da->h)) {
        s_ << "    (" << x->label << ")  " << amount(lk) << "\n";
        income(x, lk);
      }
    if (ca && gd == 1 && ca->h != 0 && ca->b == 1)
      if (const Acc* x = chart_.linked(1, ca->h)) {
        s_ << "    (" << x->label << ")  " << amount(checked::neg(rk)) << "\n";
        income(x, checked::neg(rk));
      }
  }

  QTextStream& s_;
  Chart& chart_;
  QString openKey_;
  qint64 balance_ = 0;
  // The period's income less expenditure as the postings sum it (credits
  // negative), without the brought-forward row.
  qint64 result_ = 0;
};

// The period's result closes into the balance sheet's carry-over (FlgG 110),
// whose closing balance the trial balance shows with it.
void writeResult(QTextStream& s, Chart& chart, const QDate& to, qint64 result) {
  // A zero result writes nothing. Otherwise the first FlgB 1, FlgG 110 account in code order takes
  // the result; when there is no such account, nothing is written.
  if (result == 0) return;
  for (const QString& code : chart.order) {
    const Acc& x = chart.accounts[code];
    if (x.b != 1 || x.g != 110) continue;
    s << to.toString(Qt::ISODate) << " result of the period\n"
      << "    (" << x.label << ")  " << amount(result) << "\n\n";
    break;
  }
}

}  // namespace

qint64 write(const QString& file, const QDate& from, const QDate& to, QString* error) {
  const core::tables::Table& journal = core::WorkJournal::readable();
  // The chart is read before the file is opened, so a database error thrown here leaves an
  // existing file untouched.
  Chart chart = readChart();
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    if (error) *error = QStringLiteral("cannot write %1: %2").arg(file, out.errorString());
    return -1;
  }
  QTextStream s(&out);
  s.setEncoding(QStringConverter::Utf8);
  s << "; journal of the work folder, " << from.toString(Qt::ISODate) << " to "
    << to.toString(Qt::ISODate) << "\n\n";
  writeOpenings(s, chart, from);

  db::Query q(db::WWW);
  q.prepareOrThrow(
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 > 0 AND %4 >= ? AND %4 <= ? ORDER BY %5")
          .arg(core::tables::sqlList(std::array{jr::FlgT, jr::SNo, jr::Sub_No, jr::hizuke,
                                                jr::Lcode, jr::Rcode, jr::Lkingaku, jr::Rkingaku,
                                                jr::tekiyou1}),
               journal.sql(), jr::FlgT.sql(), jr::hizuke.sql(),
               core::tables::sqlList(std::array{jr::hizuke, jr::FlgT, jr::SNo, jr::Sub_No})));
  // Both dates are inclusive; rows with FlgT 0 or below are left out.
  q.bind(0, from).bind(1, to).execOrThrow();
  qint64 lines = 0;
  Transactions transactions(s, chart);
  while (q.next()) {
    ++lines;
    transactions.line(q);
  }
  // Closes the last transaction, which no later key change would close.
  transactions.close();
  writeResult(s, chart, to, transactions.result());
  s.flush();
  // Write failures can surface only on flushing, so stream status, file flush and device error are
  // all checked before the row count is returned.
  if (s.status() != QTextStream::Ok || !out.flush() || out.error() != QFileDevice::NoError) {
    if (error) *error = QStringLiteral("cannot write %1: %2").arg(file, out.errorString());
    return -1;
  }
  out.close();
  return lines;
}

}  // namespace aggregation
