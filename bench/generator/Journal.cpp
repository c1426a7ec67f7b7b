/*
 * Writes the journal table "denpyou1" for one fiscal year from a chart and journal settings.
 * Builder turns a voucher kind into one or two balanced vouchers, with accounts, sub-accounts,
 * amounts and texts drawn from the shared Rng. writeJournal chooses each kind, spreads the dates
 * over the year, numbers the vouchers and inserts one row per line through a single prepared
 * statement. Builder and writeJournal draw from the same Rng in a fixed order, so the output for a
 * given seed depends on that order.
 */
#include "Journal.h"

#include <stdexcept>

#include "platform/db/Db.h"

namespace datagen {
namespace {

constexpr qint64 kMaxPerDepartment = 9999;  // d × 10000 + 1 … d × 10000 + 9999

// One side of a journal line; an account of -1 marks an empty side, which is written as NULL code,
// sub-code, amount and tax flag.
struct Side {
  int account = -1;
  QString sub;
  qint64 yen = 0;
};

// A line may carry only a debit or only a credit; compound, payroll and settlement vouchers
// balance across their lines, not within each one.
struct Line {
  Side debit, credit;
  QString text1, text2;
};

// Department 0 is reserved for apportioned lines and gets its own number range.
struct Voucher {
  int department = 1;
  bool internal = false;  // FlgW 1 on every line
  std::vector<Line> lines;
};

// The order must match kWeights, because kind() walks both by index.
enum Kind {
  PayCash,
  PayBank,
  ReceiveBank,
  ReceiveCash,
  Transfer,
  CompoundExpense,
  Payroll,
  Advance,
  Settlement,
  Accrual,
  Collect,
  Department0,
  Internal,
  AssetPurchase,
  Provision,
  KindCount
};

// Frequency of each kind of voucher, in percent.
constexpr int kWeights[KindCount] = {27, 18, 12, 5, 6, 7, 4, 3, 3, 3, 2, 6, 2, 1, 1};

// An empty note makes describe() return the bare account name.
const char* const kExpenseNotes[] = {"",           "本部",   "○○支部",   "定期大会",
                                     "執行委員会", "事務所", "立替精算", "請求書払い"};
const char* const kIncomeNotes[] = {"", "本部", "○○支部", "△△支部", "口座振込"};
const char* const kSecondNotes[] = {"領収書あり", "振込手数料込", "現金払い", "請求書払い",
                                    "担当　書記長"};

class Builder {
 public:
  // Cash is the first money account without sub-accounts and bank is the first with them; if no
  // such row exists, the first and second money accounts stand in, and bank falls back to cash.
  // Rows looked up by name stay -1 when absent, except that advance, receivable and payable fall
  // back to the first row of their group. The constructor throws only when there is no cash,
  // expense or income row.
  Builder(const Chart& chart, const JournalSettings& s, Rng& rng) : c_(chart), s_(s), rng_(rng) {
    for (int i : c_.funds) {
      const Account& a = c_.rows[size_t(i)];
      if (cash_ < 0 && !a.hasSubs())
        cash_ = i;
      else if (bank_ < 0 && a.hasSubs())
        bank_ = i;
    }
    if (cash_ < 0 && !c_.funds.empty()) cash_ = c_.funds.front();
    if (bank_ < 0) bank_ = c_.funds.size() > 1 ? c_.funds[1] : cash_;
    advance_ = pick(c_.otherAssets, QStringLiteral("仮払"));
    receivable_ = pick(c_.otherAssets, QStringLiteral("未収"));
    payable_ = pick(c_.liabilities, QStringLiteral("未払"));
    for (int i : c_.liabilities)
      if (withheld_ < 0 && c_.rows[size_t(i)].hasSubs()) withheld_ = i;
    salary_ = c_.named(c_.expense, QStringLiteral("給料"));
    provisionExpense_ = c_.named(c_.expense, QStringLiteral("引当金"));
    provision_ = c_.named(c_.liabilities, QStringLiteral("引当金"));
    if (cash_ < 0 || c_.expense.empty() || c_.income.empty())
      throw std::runtime_error("the chart has no money account, income or expenditure row");
    // Department weights are summed once so department() can draw a single number below the total.
    int total = 0;
    for (int w : s_.weights) total += w;
    weightTotal_ = total;
  }

  // Vouchers of one kind (two for an internal transfer); empty when the chart or
  // the room left does not allow it.
  std::vector<Voucher> make(Kind kind, qint64 room, int month) {
    // Stored before the switch because the texts of every kind read month_.
    month_ = month;
    switch (kind) {
      case PayCash:
        return one(pay(cash_, rng_.spread(1000, 50000, 10)));
      case PayBank:
        return one(pay(bank_, rng_.spread(5000, 500000, 100)));
      case ReceiveBank:
        return one(receive(bank_, rng_.spread(10000, 2000000, 100)));
      case ReceiveCash:
        return one(receive(cash_, rng_.spread(1000, 100000, 100)));
      case Transfer:
        return transfer();
      case CompoundExpense:
        return compound(room);
      case Payroll:
        return payroll(room);
      case Advance:
        return advance();
      case Settlement:
        return settlement(room);
      case Accrual:
        return accrual();
      case Collect:
        return collect();
      case Department0:
        return department0();
      case Internal:
        return internal(room);
      case AssetPurchase:
        return assetPurchase();
      case Provision:
        return provision();
      case KindCount:
        break;
    }
    return {};
  }

  // kWeights sums to 100, so the walk always ends inside the loop; for example r = 50 gives 50 -
  // 27 = 23, 23 - 18 = 5, and 5 < 12 selects ReceiveBank.
  Kind kind() {
    int r = int(rng_.below(100));
    for (int k = 0; k < KindCount; ++k) {
      if (r < kWeights[k]) return Kind(k);
      r -= kWeights[k];
    }
    return PayCash;
  }

 private:
  // Falls back to the group's first row when no name matches, and to -1 only when the group is
  // empty.
  int pick(const std::vector<int>& rows, const QString& text) const {
    const int i = c_.named(rows, text);
    return i >= 0 ? i : (rows.empty() ? -1 : rows.front());
  }
  // Precondition: rows is not empty; the constructor guarantees this only for expense and income.
  int any(const std::vector<int>& rows) { return rows[size_t(rng_.below(qint64(rows.size())))]; }
  // Returns a department from 1 to the number of weights, weighted; with weights {2, 1} a draw of
  // 2 becomes 2 - 2 = 0, which is below 1 and gives department 2.
  int department() {
    qint64 r = rng_.below(weightTotal_);
    for (size_t d = 0; d < s_.weights.size(); ++d) {
      if (r < s_.weights[d]) return int(d) + 1;
      r -= s_.weights[d];
    }
    return 1;
  }
  // An account with sub-accounts always gets one chosen at random, so such lines are never written
  // without a sub-code.
  Side side(int account, qint64 yen) {
    Side x;
    x.account = account;
    x.yen = yen;
    const Account& a = c_.rows[size_t(account)];
    if (a.hasSubs()) x.sub = a.subs[rng_.below(a.subs.size())];
    return x;
  }
  QString monthText() const { return QStringLiteral("%1月分").arg(month_); }
  // One draw in four gives "name + month"; the other three append a random note, with a slash in
  // one case and a full-width space in the other two.
  QString describe(int account, const char* const* notes, int count) {
    const QString name = c_.rows[size_t(account)].name;
    switch (rng_.below(4)) {
      case 0:
        return name + u'　' + monthText();
      case 1: {
        const QString note = QString::fromUtf8(notes[rng_.below(count)]);
        return note.isEmpty() ? name : name + u'／' + note;
      }
      default: {
        const QString note = QString::fromUtf8(notes[rng_.below(count)]);
        return note.isEmpty() ? name : name + u'　' + note;
      }
    }
  }
  QString expenseText(int account) {
    return describe(account, kExpenseNotes, int(std::size(kExpenseNotes)));
  }
  QString incomeText(int account) {
    return describe(account, kIncomeNotes, int(std::size(kIncomeNotes)));
  }
  // About 15 percent of lines get a second text.
  QString secondText() {
    return rng_.chance(15) ? QString::fromUtf8(kSecondNotes[rng_.below(std::size(kSecondNotes))])
                           : QString();
  }
  Line line(Side debit, Side credit, const QString& text) {
    Line l;
    l.debit = std::move(debit);
    l.credit = std::move(credit);
    l.text1 = text;
    l.text2 = secondText();
    return l;
  }
  // A department of 0 means "choose one at random", so department-0 vouchers cannot be built
  // through this helper.
  Voucher voucher(std::vector<Line> lines, int dept = 0) {
    Voucher v;
    v.department = dept > 0 ? dept : department();
    v.lines = std::move(lines);
    return v;
  }
  std::vector<Voucher> one(Voucher v) { return {std::move(v)}; }

  Voucher pay(int fund, qint64 yen) {
    const int e = any(c_.expense);
    return voucher({line(side(e, yen), side(fund, yen), expenseText(e))});
  }
  Voucher receive(int fund, qint64 yen) {
    const int i = any(c_.income);
    return voucher({line(side(fund, yen), side(i, yen), incomeText(i))});
  }
  // A collision is resolved by switching to cash or bank; if both resolve to the same row, no
  // voucher is made. The text depends on direction: into cash, out of cash, or the target's name.
  std::vector<Voucher> transfer() {
    if (c_.funds.size() < 2) return {};
    const int from = any(c_.funds);
    int to = any(c_.funds);
    if (to == from) to = from == cash_ ? bank_ : cash_;
    if (to == from) return {};
    const qint64 yen = rng_.spread(10000, 1000000, 1000);
    QString text = to == cash_
                       ? QStringLiteral("預金引出")
                       : (from == cash_ ? QStringLiteral("預金預入")
                                        : c_.rows[size_t(to)].name + QStringLiteral("へ振替"));
    return one(voucher({line(side(to, yen), side(from, yen), text)}));
  }
  // k is capped at room - 1 so the k expense lines plus the bank line fit; with room 3, k is at
  // most 2, giving three lines, and room 2 leaves no voucher.
  std::vector<Voucher> compound(qint64 room) {
    const int k = int(qMin<qint64>(rng_.between(2, 5), room - 1));
    if (k < 2) return {};
    std::vector<Line> lines;
    qint64 total = 0;
    for (int n = 0; n < k; ++n) {
      const int e = any(c_.expense);
      const qint64 yen = rng_.spread(1000, 100000, 10);
      total += yen;
      lines.push_back(line(side(e, yen), Side(), expenseText(e)));
    }
    lines.push_back(line(Side(), side(bank_, total), QStringLiteral("まとめ払い　") + monthText()));
    return one(voucher(std::move(lines)));
  }
  // One line per withholding sub-account, capped at room - 2. The first line also carries the
  // gross salary debit, and a last line credits the net amount to bank. For gross 300000 at a 4
  // percent rate, each part is 300000 × 4 / 100 / 10 × 10 = 12000, and the bank receives the rest,
  // so debits equal credits.
  std::vector<Voucher> payroll(qint64 room) {
    const int e = salary_ >= 0 ? salary_ : any(c_.expense);
    const QStringList subs = withheld_ >= 0 ? c_.rows[size_t(withheld_)].subs : QStringList();
    const qint64 parts = qMin<qint64>(subs.size(), room - 2);
    if (parts < 1) return {};
    const qint64 gross = rng_.spread(150000, 600000, 1000);
    std::vector<Line> lines;
    qint64 withheld = 0;
    for (qint64 n = 0; n < parts; ++n) {
      Side w;
      w.account = withheld_;
      w.sub = subs[n];
      w.yen = gross * rng_.between(2, 6) / 100 / 10 * 10;
      withheld += w.yen;
      lines.push_back(
          line(n == 0 ? side(e, gross) : Side(), w, QStringLiteral("%1月分給与").arg(month_)));
    }
    lines.push_back(
        line(Side(), side(bank_, gross - withheld), QStringLiteral("%1月分給与振込").arg(month_)));
    return one(voucher(std::move(lines)));
  }
  std::vector<Voucher> advance() {
    if (advance_ < 0) return {};
    const qint64 yen = rng_.spread(10000, 200000, 1000);
    return one(
        voucher({line(side(advance_, yen), side(cash_, yen), QStringLiteral("仮払　出張旅費"))}));
  }
  // Up to three expense lines are cleared against the advance account, capped at room - 1 like
  // compound().
  std::vector<Voucher> settlement(qint64 room) {
    if (advance_ < 0) return {};
    const int k = int(qMin<qint64>(rng_.between(1, 3), room - 1));
    if (k < 1) return {};
    std::vector<Line> lines;
    qint64 total = 0;
    for (int n = 0; n < k; ++n) {
      const int e = any(c_.expense);
      const qint64 yen = rng_.spread(1000, 80000, 10);
      total += yen;
      lines.push_back(line(side(e, yen), Side(), expenseText(e)));
    }
    lines.push_back(line(Side(), side(advance_, total), QStringLiteral("仮払金精算")));
    return one(voucher(std::move(lines)));
  }
  // The amount is drawn before the coin flip, so the Rng sequence is the same whichever branch
  // runs. Without a payable row, the receivable branch is taken; without either row, no voucher is
  // made.
  std::vector<Voucher> accrual() {
    const qint64 yen = rng_.spread(5000, 300000, 100);
    if (rng_.chance(50) && payable_ >= 0) {
      const int e = any(c_.expense);
      return one(voucher(
          {line(side(e, yen), side(payable_, yen), expenseText(e) + QStringLiteral("　未払"))}));
    }
    if (receivable_ < 0) return {};
    const int i = any(c_.income);
    return one(voucher(
        {line(side(receivable_, yen), side(i, yen), incomeText(i) + QStringLiteral("　未収"))}));
  }
  std::vector<Voucher> collect() {
    const qint64 yen = rng_.spread(5000, 300000, 100);
    if (rng_.chance(50) && payable_ >= 0)
      return one(
          voucher({line(side(payable_, yen), side(bank_, yen), QStringLiteral("未払金支払"))}));
    if (receivable_ < 0) return {};
    return one(
        voucher({line(side(bank_, yen), side(receivable_, yen), QStringLiteral("未収金入金"))}));
  }
  // Built directly with department 0 instead of through voucher(), which would replace 0 with a
  // random department. A flgC of 0 debits the apportioned account against the money account; any
  // other value debits the money account. Bank is used 70 percent of the time.
  std::vector<Voucher> department0() {
    if (s_.apportioned.empty()) return {};
    const int a = any(s_.apportioned);
    const Account& acc = c_.rows[size_t(a)];
    const int fund = rng_.chance(70) ? bank_ : cash_;
    const qint64 yen = rng_.spread(3000, 300000, 10);
    const QString text = acc.name + QStringLiteral("（按分）");
    Line l = acc.flgC == 0 ? line(side(a, yen), side(fund, yen), text)
                           : line(side(fund, yen), side(a, yen), text);
    Voucher v;
    v.department = 0;
    v.lines.push_back(std::move(l));
    return one(std::move(v));
  }
  // Produces two one-line vouchers, so at least two lines of room are needed. A clash is moved to
  // the next department with wrap-around; with 3 departments, 3 becomes 1. The paying and
  // receiving departments each book against bank, and both vouchers are flagged internal.
  std::vector<Voucher> internal(qint64 room) {
    if (room < 2 || s_.departments < 2 || c_.internalIncome.empty() || c_.internalExpense.empty())
      return {};
    const int from = department();
    int to = department();
    if (to == from) to = from % s_.departments + 1;
    const qint64 yen = rng_.spread(10000, 1000000, 1000);
    const int out = any(c_.internalExpense), in = any(c_.internalIncome);
    Voucher a = voucher({line(side(out, yen), side(bank_, yen), c_.rows[size_t(out)].name)}, from);
    Voucher b = voucher({line(side(bank_, yen), side(in, yen), c_.rows[size_t(in)].name)}, to);
    a.internal = b.internal = true;
    return {std::move(a), std::move(b)};
  }
  std::vector<Voucher> assetPurchase() {
    if (c_.linkedAssets.empty()) return {};
    const int a = any(c_.linkedAssets);
    const qint64 yen = rng_.spread(30000, 1000000, 1000);
    return one(voucher({line(side(a, yen), side(bank_, yen),
                             c_.rows[size_t(a)].name + QStringLiteral("　購入"))}));
  }
  std::vector<Voucher> provision() {
    if (provisionExpense_ < 0 || provision_ < 0) return {};
    const qint64 yen = rng_.spread(10000, 500000, 1000);
    return one(voucher({line(side(provisionExpense_, yen), side(provision_, yen),
                             c_.rows[size_t(provision_)].name + QStringLiteral("　繰入"))}));
  }

  const Chart& c_;
  const JournalSettings& s_;
  Rng& rng_;
  // Row indices into c_.rows, -1 when the chart has no suitable row; the kinds that need one
  // return no voucher.
  int cash_ = -1, bank_ = -1, advance_ = -1, receivable_ = -1, payable_ = -1, withheld_ = -1;
  int salary_ = -1, provisionExpense_ = -1, provision_ = -1;
  qint64 weightTotal_ = 1;
  int month_ = 4;
};

// Empty text is stored as NULL; other text goes through cp932::leftBytes with the column's byte
// limit.
QVariant text(const QString& s, int bytes) {
  return s.isEmpty() ? QVariant() : QVariant(cp932::leftBytes(s, bytes));
}

}  // namespace

JournalResult writeJournal(const QString& connection, const Chart& chart, const JournalSettings& s,
                           Rng& rng) {
  JournalResult result;
  // A non-positive line count writes nothing, and no Builder is made, so a chart without money
  // accounts does not throw in that case.
  if (s.lines <= 0) return result;
  Builder builder(chart, s, rng);

  // Date strings are built once for every day from start to end inclusive and indexed by day
  // offset.
  const qint64 days = s.start.daysTo(s.end) + 1;
  std::vector<QString> dates;
  for (qint64 d = 0; d < days; ++d) dates.push_back(s.start.addDays(d).toString(Qt::ISODate));
  // Index 0 holds the department-0 counter; departments 1 to n use their own index.
  std::vector<qint64> counters(size_t(s.departments) + 1, 0);
  qint64 series = 0;

  db::Query q(connection);
  q.prepareOrThrow(QStringLiteral(
      R"(INSERT INTO "denpyou1" ("SNo", "Sub_No", "hizuke", "Lcode", "Rcode", "LHcode", "RHcode",)"
      R"( "Lkingaku", "Rkingaku", "tekiyou1", "tekiyou2", "LflgS", "RflgS", "FlgT", "FlgU",)"
      R"( "FlgV", "FlgW") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"));
  const QVariant null;
  const auto code = [&](const Side& x) {
    return x.account < 0 ? null : QVariant(chart.rows[size_t(x.account)].code);
  };
  const auto sub = [&](const Side& x) { return x.sub.isEmpty() ? null : QVariant(x.sub); };
  const auto amount = [&](const Side& x) {
    return x.account < 0 ? null : QVariant(x.yen * Amount::kScale);
  };
  const auto tax = [&](const Side& x) {
    if (x.account < 0) return null;
    const auto& f = chart.rows[size_t(x.account)].flgF;
    return f ? QVariant(*f) : null;
  };

  // The last hundredth of the lines are the year-end adjusting vouchers (accruals
  // and provisions dated on the last day); the others are spread over the year.
  const qint64 closing = s.lines / 100;
  // With 1000 lines, 10 are year-end lines and 990 are regular lines.
  const qint64 regular = s.lines - closing;
  while (result.lines < s.lines) {
    const bool yearEnd = result.lines >= regular;
    // The regular phase limits room to the regular share, so a multi-line voucher never spills
    // into the year-end lines.
    const qint64 room = (yearEnd ? s.lines : regular) - result.lines;
    const qint64 day = yearEnd ? days - 1 : result.lines * days / regular;
    const QDate date = s.start.addDays(day);
    std::vector<Voucher> vouchers = builder.make(
        yearEnd ? (rng.chance(70) ? Accrual : Provision) : builder.kind(), room, date.month());
    // Fallbacks end in PayCash, which always makes one line, so every pass of the loop writes at
    // least one line.
    if (vouchers.empty() && yearEnd) vouchers = builder.make(Accrual, room, date.month());
    if (vouchers.empty()) vouchers = builder.make(PayCash, room, date.month());
    const bool lastMonth = date.month() == s.end.month() && date.year() == s.end.year();
    for (Voucher& v : vouchers) {
      qint64 number;
      // Per-department numbering gives department d the numbers d × 10000 + n, so the fifth
      // voucher of department 3 is 30005, and department 0 uses 990000 + n.
      if (s.numbering == 1) {
        const qint64 n = ++counters[size_t(v.department)];
        if (n > kMaxPerDepartment)
          throw std::runtime_error("too many vouchers for per-department numbering");
        number = v.department == 0 ? 990000 + n : v.department * 10000 + n;
      } else {
        number = ++series;
      }
      // Every year-end voucher is adjusting, and about 8 percent of vouchers in the last month are
      // too. All lines of a voucher share its flags, its number and its date.
      const QVariant adjusting = yearEnd || (lastMonth && rng.chance(8)) ? QVariant(1) : null;
      const QVariant unsettled = rng.chance(1) ? QVariant(1) : null;
      int sub_no = 0;
      // Sub_No counts from 1 within each voucher.
      for (const Line& l : v.lines) {
        q.bind(0, number)
            .bind(1, ++sub_no)
            .bind(2, dates[size_t(day)])
            .bind(3, code(l.debit))
            .bind(4, code(l.credit))
            .bind(5, sub(l.debit))
            .bind(6, sub(l.credit))
            .bind(7, amount(l.debit))
            .bind(8, amount(l.credit))
            .bind(9, text(l.text1, 40))
            .bind(10, text(l.text2, 40))
            .bind(11, tax(l.debit))
            .bind(12, tax(l.credit))
            .bind(13, v.department)
            .bind(14, adjusting)
            .bind(15, unsettled)
            .bind(16, v.internal ? 1 : 0)
            .execOrThrow();
        // Lines are counted as they are inserted, so the loop and room follow the rows actually
        // written; the last voucher may end exactly at s.lines but never goes past it.
        ++result.lines;
      }
      ++result.vouchers;
    }
  }
  return result;
}

}  // namespace datagen
