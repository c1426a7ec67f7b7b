/*
 * Builds the work tables Wyosan2 and Wyosan from the voucher lines in WTBL8_pages and reads Wyosan
 * back for printing. readPairs collects each distinct pair of voucher and qualifying account in
 * print order. build then reads each department's accounts once and fetches two figures per pair
 * in chunked grouped queries: the running debit-minus-credit up to the pair's date, and the
 * voucher's own debit-minus-credit. Both figures are signed by the account's side. reportRows adds
 * each account's path of names for the print.
 */
#include "vouchers/print/VoucherBudget.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "core/journal/AccountNames.h"
#include "core/services/TextUtils.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/Work_WTBL8_pages.h"
#include "core/tables/Work_Wyosan.h"
#include "core/tables/Work_Wyosan2.h"
#include "platform/db/Db.h"

namespace vouchers::voucherbudget {

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace mk = core::tables::aaa::Mkamoku;
namespace w8 = core::tables::work::WTBL8_pages;
namespace ys = core::tables::work::Wyosan;
namespace ys2 = core::tables::work::Wyosan2;

struct Pair {
  qint64 voucher = 0;
  QString code;
  QVariant department;
  QVariant date;
};

// The department's row of an account.
struct Account {
  // The sign is -1 when Mkamoku's FlgC is 1. The figures are multiplied by it, so a credit-side
  // account's credits count as positive.
  int sign = 1;  // -1 for a credit-side account
  // This is true when FlgB is 1, and it makes the remaining amount 0.
  bool balanceSheet = false;
  QString name;
};

// Pairs per statement below, well within the bound values a statement takes.
constexpr std::size_t kChunk = 200;

// A department value as a key: the same stored value gives the same key.
QString departmentKey(const QVariant& department) {
  if (department.isNull()) return QStringLiteral("null");
  // The type name is part of the key, so an integer 1 and a text "1" read from the database stay
  // distinct departments.
  return QString::fromLatin1(department.metaType().name()) + u':' + department.toString();
}

// The department's accounts by code, one read per department.
QHash<QString, Account> accountsOf(const QVariant& department) {
  QHash<QString, Account> accounts;
  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ?")
                       .arg(mk::code.sql(), mk::FlgC.sql(), mk::FlgB.sql(), mk::科目名.sql(),
                            mk::kTable.sql(), mk::B_ID.sql()));
  q.addBind(department).execOrThrow();
  while (q.next())
    accounts.insert(q.value(0).toString(), {q.value(1).toInt() == 1 ? -1 : 1,
                                            q.value(2).toInt() == 1, q.value(3).toString()});
  return accounts;
}

// Debit minus credit of one account over its department's journal lines up to
// each pair's date (equal dates in), for pairs of that account and department:
// the lines summed per date once, then the dates up to each pair's added up.
void settledUpTo(const std::vector<Pair>& pairs, const std::vector<std::size_t>& which,
                 std::vector<qint64>& settled) {
  // Every pair in which shares one account and department, so the first pair's code and department
  // serve for all of them.
  const Pair& first = pairs[which.front()];
  for (std::size_t from = 0; from < which.size(); from += kChunk) {
    const std::size_t n = std::min(kChunk, which.size() - from);
    db::Query q(db::AAA);
    q.prepareOrThrow(
        QStringLiteral("WITH \"g\"(\"day\", \"amount\") AS ("
                       "SELECT %2, COALESCE(SUM(CASE WHEN %3 = ? THEN %4 END), 0) - "
                       "COALESCE(SUM(CASE WHEN %5 = ? THEN %6 END), 0) "
                       "FROM %7 WHERE (%3 = ? OR %5 = ?) AND %8 = ? "
                       "GROUP BY %2), "
                       "\"p\"(\"i\", \"day\") AS (VALUES %1) "
                       "SELECT \"p\".\"i\", COALESCE(SUM(\"g\".\"amount\"), 0) FROM \"p\" "
                       "LEFT JOIN \"g\" ON \"g\".\"day\" <= \"p\".\"day\" GROUP BY \"p\".\"i\"")
            .arg(QStringList(qsizetype(n), QStringLiteral("(?, ?)")).join(QStringLiteral(", ")),
                 den::hizuke.sql(), den::Lcode.sql(), den::Lkingaku.sql(), den::Rcode.sql(),
                 den::Rkingaku.sql(), den::kTable.sql(), den::FlgT.sql()));
    // The bind order follows the placeholders as they appear in the text: the CASE codes, then the
    // WHERE codes, then the department, and only after those the VALUES rows.
    q.addBind(first.code).addBind(first.code).addBind(first.code).addBind(first.code);
    q.addBind(first.department);
    for (std::size_t k = from; k < from + n; ++k)
      q.addBind(qint64(which[k])).addBind(pairs[which[k]].date);
    q.execOrThrow();
    while (q.next()) settled[std::size_t(q.value(0).toLongLong())] = db::checkedSum(q.value(1));
  }
}

// Debit minus credit of each pair's account over its voucher's lines of its
// department, a grouped read per chunk of pairs.
void voucherSums(const std::vector<Pair>& pairs, const std::vector<std::size_t>& which,
                 std::vector<qint64>& sums) {
  for (std::size_t from = 0; from < which.size(); from += kChunk) {
    const std::size_t n = std::min(kChunk, which.size() - from);
    db::Query q(db::AAA);
    q.prepareOrThrow(QStringLiteral("WITH \"p\"(\"i\", \"sno\", \"code\", \"dept\") AS (VALUES %1) "
                                    "SELECT \"p\".\"i\", "
                                    "COALESCE(SUM(CASE WHEN \"j\".%2 = \"p\".\"code\" THEN "
                                    "\"j\".%3 END), 0) - "
                                    "COALESCE(SUM(CASE WHEN \"j\".%4 = \"p\".\"code\" THEN "
                                    "\"j\".%5 END), 0) "
                                    "FROM \"p\" JOIN %6 AS \"j\" ON \"j\".%7 = \"p\".\"sno\" "
                                    "AND \"j\".%8 = \"p\".\"dept\" "
                                    "AND (\"j\".%2 = \"p\".\"code\" OR \"j\".%4 = \"p\".\"code\") "
                                    "GROUP BY \"p\".\"i\"")
                         .arg(QStringList(qsizetype(n), QStringLiteral("(?, ?, ?, ?)"))
                                  .join(QStringLiteral(", ")),
                              den::Lcode.sql(), den::Lkingaku.sql(), den::Rcode.sql(),
                              den::Rkingaku.sql(), den::kTable.sql(), den::SNo.sql(),
                              den::FlgT.sql()));
    for (std::size_t k = from; k < from + n; ++k) {
      const Pair& p = pairs[which[k]];
      // Four values are bound per pair: its index, voucher, code and department. A pair whose
      // voucher has no matching line returns no row and keeps its preset 0.
      q.addBind(qint64(which[k])).addBind(p.voucher).addBind(p.code).addBind(p.department);
    }
    q.execOrThrow();
    while (q.next()) sums[std::size_t(q.value(0).toLongLong())] = db::checkedSum(q.value(1));
  }
}

}  // namespace

// This is a string comparison, so "5" and "4000" qualify, while "400" and "39999" do not.
bool qualifies(const QString& code) { return !code.isEmpty() && code >= QLatin1String("4000"); }

QString storedName(const QString& name) {
  QString rest = name;
  const qsizetype slash = rest.indexOf(QChar(0xFF0F));  // "／"
  // The text is taken from two characters past the first fullwidth slash, skipping the slash and
  // the one character after it. A name without the slash is passed whole to DelSpace.
  if (slash >= 0) rest = rest.mid(slash + 2);
  return DelSpace(rest);
}

// A start on the first of January gives that calendar year, and a start on any later day gives the
// next year.
int fiscalYear(const QDate& kaikeiKisyu) { return kaikeiKisyu.addDays(-1).year() + 1; }

namespace {

// The pairs of voucher and account, in print order, each with the first line
// that brought it.
std::vector<Pair> readPairs() {
  std::vector<Pair> pairs;
  QSet<QString> seen;
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 ORDER BY %7, %8")
                    .arg(w8::SNo.sql(), w8::Lcode.sql(), w8::Rcode.sql(), w8::FlgT.sql(),
                         w8::hizuke.sql(), w8::kTable.sql(), w8::SNo1.sql(), w8::SNo2.sql()));
  while (q.next()) {
    const qint64 voucher = q.value(0).toLongLong();
    // Indexes 1 and 2 are the debit and credit codes, so one line can bring two pairs.
    for (int side : {1, 2}) {
      const QString code = q.value(side).toString();
      if (!qualifies(code)) continue;
      const QString key = QString::number(voucher) + u'\x1f' + code;
      if (seen.contains(key)) continue;
      seen.insert(key);
      // Only the first line that brings a pair supplies its department (FlgT) and date; later
      // lines of the same voucher and account are skipped.
      pairs.push_back({voucher, code, q.value(3), q.value(4)});
    }
  }
  return pairs;
}

}  // namespace

int build() {
  db::Transaction transaction(db::WWW);
  // The tables are dropped and created inside the transaction, together with the inserts.
  db::dropTable(db::WWW, ys2::kTable.name());
  db::dropTable(db::WWW, ys::kTable.name());
  db::runScript(db::WWW, ys2::kCreate.sql() + u'\n' + ys::kCreate.sql());

  const std::vector<Pair> pairs = readPairs();
  db::RowBatch pairRows;
  for (const Pair& p : pairs)
    pairRows.row().add(p.voucher).add(p.code).addValue(p.department).addValue(p.date);
  db::insertRows(db::WWW, ys2::kTable.name(), core::tables::names(ys2::kColumns), pairRows);

  // The departments' accounts once each; the figures of the pairs whose
  // department has the account, read per account and department.
  QHash<QString, QHash<QString, Account>> charts;
  std::vector<std::optional<Account>> accountOf(pairs.size());
  QHash<QString, std::vector<std::size_t>> byAccount;
  std::vector<std::size_t> withAccount;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const Pair& p = pairs[i];
    const QString department = departmentKey(p.department);
    auto chart = charts.find(department);
    if (chart == charts.end()) chart = charts.insert(department, accountsOf(p.department));
    const auto account = chart->constFind(p.code);
    // A pair whose department lacks the account stays without an account, keeps zero figures and
    // prints an empty name.
    if (account == chart->cend()) continue;
    accountOf[i] = account.value();
    // The grouping key is the account and the department key, which matches the single code and
    // department that settledUpTo uses per group.
    byAccount[p.code + u'\x1f' + department].push_back(i);
    withAccount.push_back(i);
  }
  std::vector<qint64> settledSums(pairs.size(), 0), voucherTotals(pairs.size(), 0);
  for (const std::vector<std::size_t>& which : std::as_const(byAccount))
    settledUpTo(pairs, which, settledSums);
  if (!withAccount.empty()) voucherSums(pairs, withAccount, voucherTotals);

  db::RowBatch rows;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const Pair& p = pairs[i];
    qint64 settled = 0, voucher = 0, remaining = 0;
    QString name;
    if (const std::optional<Account>& account = accountOf[i]) {
      name = storedName(account->name);
      // checked::mul and checked::sub keep overflow from passing silently.
      settled = checked::mul(account->sign, settledSums[i]);
      voucher = checked::mul(account->sign, voucherTotals[i]);
      const qint64 budget = 0;  // the budget column prints 0
      remaining = account->balanceSheet ? 0 : checked::sub(budget, settled);
    }
    // The row order is: voucher, code, two nulls, name, department, budget 0, settled, voucher
    // total and remaining.
    rows.row()
        .add(p.voucher)
        .add(p.code)
        .addNull()
        .addNull()
        .addValue(db::textToSql(name))
        .addValue(p.department)
        .add(qint64(0))
        .add(settled)
        .add(voucher)
        .add(remaining);
  }
  db::insertRows(db::WWW, ys::kTable.name(), core::tables::names(ys::kColumns), rows);
  transaction.commit();
  return rows.rows();
}

report::DataSet reportRows() {
  report::DataSet data({QStringLiteral("YSNo"), QStringLiteral("Ycode"), QStringLiteral("Ypath"),
                        QStringLiteral("yosangaku"), QStringLiteral("kessangaku"),
                        QStringLiteral("zangaku"), QStringLiteral("tougaku")});
  db::Query q(db::WWW);
  q.execOrThrow(
      QStringLiteral("SELECT %1 FROM %2 ORDER BY %3, %4")
          .arg(core::tables::sqlList(std::array{ys::YSNo, ys::Ycode, ys::yosangaku, ys::kessangaku,
                                                ys::zangaku, ys::tougaku}),
               ys::kTable.sql(), ys::YSNo.sql(), ys::Ycode.sql()));
  // The program's lookup when it runs; a lookup of its own otherwise.
  std::optional<TFanc> own;
  if (!hasFanc()) own.emplace(db::AAA);
  // The path of names once per account, however many vouchers use it.
  QHash<QString, QString> paths;
  while (q.next()) {
    const QString code = q.value(1).toString();
    auto path = paths.constFind(code);
    // Each path is looked up once per account code and split on "/" with empty parts dropped, so
    // "a//b/" prints as "a > b".
    if (path == paths.cend()) path = paths.insert(code, Fanc().kamokumeiB(code));
    const QStringList parts = path->split(u'/', Qt::SkipEmptyParts);
    data.addRow({q.value(0), q.value(1), parts.join(QStringLiteral(" > ")), q.value(2), q.value(3),
                 q.value(4), q.value(5)});
  }
  // The four amount columns are marked as amounts and shown with thousands separators.
  for (const char* amount : {"yosangaku", "kessangaku", "zangaku", "tougaku"}) {
    data.setAmountField(QLatin1String(amount));
    data.setDisplayFormat(QLatin1String(amount), QStringLiteral("#,0"));
  }
  return data;
}

}  // namespace vouchers::voucherbudget
