/*
 * Turns the WTBL8 lines into the extra data sets the voucher forms bind: one summary row per
 * voucher with its totals and its receipt, payment and transfer kinds, one row per page group with
 * its voucher's total, and one request row per line with account levels and an earlier date
 * appended. Kinds come from the chart's FlgB and FlgC of each line's debit and credit codes, read
 * once per call into a hash. The first two builders group consecutive rows, so they rely on a
 * voucher's rows lying next to each other.
 */
#include "vouchers/print/VoucherKindForms.h"

#include <QHash>

#include "core/journal/AccountLevels.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/Work_WTBL8_pages.h"
#include "platform/db/Db.h"
#include "platform/text/JapaneseEra.h"

namespace vouchers::voucherkinds {

namespace {

namespace kam = core::tables::aaa::kamoku;
// The lines are the rows of WTBL8 under its column names.
namespace w8 = core::tables::work::WTBL8_pages;

// Maps each chart code to its (FlgB, FlgC) pair; a duplicated code keeps the last row read.
QHash<QString, Side> chartSides() {
  QHash<QString, Side> sides;
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT %1, %2, %3 FROM %4")
                    .arg(kam::code.sql(), kam::FlgB.sql(), kam::FlgC.sql(), kam::kTable.sql()));
  while (q.next()) sides.insert(q.value(0).toString(), {q.value(1).toInt(), q.value(2).toInt()});
  return sides;
}

// An empty code counts as (1, 0); a code not in the chart has empty flags.
Side sideOf(const QHash<QString, Side>& chart, const QVariant& code) {
  const QString c = code.toString();
  if (c.isEmpty()) return kEmptySide;
  return chart.value(c, Side{0, 0});
}

// voucherRows and requestRows skip rows whose Sub_No is null.
bool isLine(const report::DataSet& lines, int r) {
  return !lines.value(r, w8::Sub_No.name()).isNull();
}

void markAmounts(report::DataSet& data, std::initializer_list<const char*> fields) {
  for (const char* f : fields) data.setAmountField(QLatin1String(f));
}

}  // namespace

Kinds kindsOf(const std::vector<LineSides>& lines) {
  Kinds k;
  for (const LineSides& l : lines) {
    const Side& d = l.debit;
    const Side& c = l.credit;
    if ((d.B == 1 && c.B == 2) || (d.B == 1 && d.C == 0 && c.B == 1 && c.C == 1)) k.receipt = true;
    if ((d.B == 2 && c.B == 1) || (d.B == 1 && d.C == 1 && c.B == 1 && c.C == 0)) k.payment = true;
    if (d.B == 2 && c.B == 2) k.transfer = true;
  }
  return k;
}

QString requestYearText(const QDate& kaikeiKisyu) {
  const int year = kaikeiKisyu.addDays(-1).year();
  // The year is that of the day before 会計期首; from 2019 on it is counted in Reiwa, e.g. 2021-04-01
  // gives 2021-03-31 and 令和3年度. Earlier years take the era of their December 31, or the plain
  // western year when no era is found.
  if (year >= 2019) return QStringLiteral("令和%1年度").arg(year - 2018);
  const QDate end(year, 12, 31);
  const JapaneseEra* era = jera::eraOf(end);
  if (!era) return QStringLiteral("%1年度").arg(year);
  return QStringLiteral("%1%2年度").arg(era->name).arg(jera::eraYear(end));
}

QDate requestDate(const QDate& date) { return date.addDays(-14); }

report::DataSet voucherRows(const report::DataSet& lines) {
  report::DataSet data({QStringLiteral("SNo"), QStringLiteral("hizuke"), QStringLiteral("Bumonmei"),
                        QStringLiteral("Lsum"), QStringLiteral("Rsum"), QStringLiteral("receipt"),
                        QStringLiteral("payment"), QStringLiteral("transfer")});
  const QHash<QString, Side> chart = chartSides();
  int r = 0;
  // Consecutive rows with the same SNo form one voucher; the inner loop always advances r, and a
  // voucher without line rows still gets a row with zero sums and no kinds.
  while (r < lines.rowCount()) {
    const QVariant voucher = lines.value(r, w8::SNo.name());
    const QVariant date = lines.value(r, w8::hizuke.name());
    const QVariant department = lines.value(r, w8::Bumonmei.name());
    qint64 lsum = 0, rsum = 0;
    std::vector<LineSides> sides;
    for (; r < lines.rowCount() && lines.value(r, w8::SNo.name()) == voucher; ++r) {
      if (!isLine(lines, r)) continue;
      lsum += lines.value(r, w8::Lkingaku.name()).toLongLong();
      rsum += lines.value(r, w8::Rkingaku.name()).toLongLong();
      sides.push_back({sideOf(chart, lines.value(r, w8::Lcode.name())),
                       sideOf(chart, lines.value(r, w8::Rcode.name()))});
    }
    const Kinds k = kindsOf(sides);
    data.addRow(
        {voucher, date, department, lsum, rsum, int(k.receipt), int(k.payment), int(k.transfer)});
  }
  markAmounts(data, {"Lsum", "Rsum"});
  return data;
}

report::DataSet pageGroupRows(const report::DataSet& lines) {
  report::DataSet data({QStringLiteral("SNo"), QStringLiteral("SNo1"), QStringLiteral("hizuke"),
                        QStringLiteral("Bumonmei"), QStringLiteral("Lsum")});
  QHash<qint64, qint64> voucherSums;
  // The totals add Lkingaku over every row of a voucher, line or not, before any group row is
  // made.
  for (int r = 0; r < lines.rowCount(); ++r)
    voucherSums[lines.value(r, w8::SNo.name()).toLongLong()] +=
        lines.value(r, w8::Lkingaku.name()).toLongLong();
  QVariant group;
  for (int r = 0; r < lines.rowCount(); ++r) {
    const QVariant g = lines.value(r, w8::SNo1.name());
    // A row starts a group only when its SNo1 differs from the row before, so a group gets one row
    // per run of equal SNo1, each with its voucher's full total.
    if (g == group) continue;
    group = g;
    const QVariant voucher = lines.value(r, w8::SNo.name());
    data.addRow({voucher, g, lines.value(r, w8::hizuke.name()), lines.value(r, w8::Bumonmei.name()),
                 voucherSums.value(voucher.toLongLong())});
  }
  markAmounts(data, {"Lsum"});
  return data;
}

report::DataSet requestRows(const report::DataSet& lines) {
  QStringList fields = lines.fields();
  const QStringList extra = {QStringLiteral("Uhizuke"), QStringLiteral("kan"),
                             QStringLiteral("kou"),     QStringLiteral("moku"),
                             QStringLiteral("setu"),    QStringLiteral("kan1"),
                             QStringLiteral("moku1")};
  fields << extra;
  report::DataSet data(fields);
  // The levels once per account, however many lines use it.
  QHash<QString, core::AccountLevels> levels;
  for (int r = 0; r < lines.rowCount(); ++r) {
    if (!isLine(lines, r)) continue;
    QVariantList row;
    for (int f = 0; f < lines.fields().size(); ++f) row << lines.value(r, f);
    const QDate date = db::dateFromSql(lines.value(r, w8::hizuke.name()));
    const QString code = lines.value(r, w8::Lcode.name()).toString();
    auto found = levels.constFind(code);
    if (found == levels.cend()) found = levels.insert(code, core::accountLevels(code, db::AAA));
    const core::AccountLevels& l = *found;
    // Uhizuke is the line's date minus 14 days in SQL form, e.g. 2024-05-20 gives 2024-05-06.
    row << db::dateToSql(requestDate(date)) << l.kan << l.kou << l.moku << l.setu << l.kan1
        << l.moku1;
    data.addRow(row);
  }
  // Only the copied fields keep their amount marks; the appended date and level fields get none.
  for (int f = 0; f < lines.fields().size(); ++f) {
    if (lines.isAmountField(f)) data.setAmountField(lines.fields()[f]);
  }
  return data;
}

}  // namespace vouchers::voucherkinds
