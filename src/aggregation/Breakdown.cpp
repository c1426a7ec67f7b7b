// TCalc5: the department breakdown table and its posting. The table is built
// and posted in memory (rows × money columns) and written once per step.

#include <QCoreApplication>
#include <array>
#include <charconv>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "aggregation/AggregationRun.h"
#include "aggregation/DepartmentComputations.h"
#include "core/journal/WorkJournal.h"
#include "core/services/Scope.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/Journal_denpyou1.h"
#include "platform/db/Convert.h"
#include "platform/db/Db.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/MultiRowInsert.h"

using namespace aggregation;

using aggregation::Money;
using aggregation::Row;

namespace {

namespace kamoku = core::tables::aaa::kamoku;
namespace mk = core::tables::aaa::Mkamoku;
namespace jr = core::tables::journal::denpyou1;

std::optional<int> optInt(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toInt();
}

void addTo(Money& cell, qint64 raw) { cell = checked::add(cell.value_or(0), raw); }

const QString kSubAccountMessage = QStringLiteral(
    "補助科目コードに不正がありましたので、この処理を終了して伝票入力画面に入って\"伝票点検\"で確"
    "認してください。");

}  // namespace

namespace {

// Every chosen department must fit a column; the summary department itself is
// always among the chosen, so without any there is no column layout to build.
void checkDepartments(const std::vector<aggregation::Department>& chosen) {
  for (const aggregation::Department& d : chosen)
    if (d.code < 0 || d.code > aggregation::kMaxDepartment)
      throw std::runtime_error(QStringLiteral("部門コード%1は内訳表の列にできません（0～%2）。")
                                   .arg(d.code)
                                   .arg(aggregation::kMaxDepartment)
                                   .toStdString());
  if (chosen.empty())
    throw std::runtime_error(QStringLiteral("集計する部門が選択されていません。").toStdString());
}

// The columns: one per chosen department, then the total, the elimination and
// the sum.
void layOutColumns(aggregation::Columns& c, const std::vector<aggregation::Department>& chosen) {
  const int n = int(chosen.size());
  c.UtiwakeCount = n;
  c.UtiwakeColumn[aggregation::kMaxDepartment + 1] = n + 2;
  c.UtiwakeCaption = QStringList(qsizetype(n + 2), QString());
  c.UtiwakeLevel.assign(size_t(n + 2), 0);
  c.inputColumn.assign(size_t(n + 2), false);
  for (int i = 0; i < n; ++i) {
    const aggregation::Department& d = chosen[size_t(i)];
    c.UtiwakeColumn[size_t(d.code)] = i;
    if (i > 0) {
      c.UtiwakeCaption[i - 1] = d.name;
      c.UtiwakeLevel[size_t(i - 1)] = d.F4;
      c.inputColumn[size_t(i - 1)] = d.F1 == 1;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  c.UtiwakeCaption[n - 1] = QStringLiteral("合計");
  c.UtiwakeCaption[n] = QStringLiteral("内部取引消去");
  c.UtiwakeCaption[n + 1] = QStringLiteral("計");
}

// Every account of the data set, in code order, with empty money columns.
std::vector<Row> readAccounts(size_t money) {
  std::vector<Row> base;
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8 FROM %9 ORDER BY %1")
                    .arg(kamoku::code.sql(), kamoku::科目名.sql(), kamoku::FlgA.sql(),
                         kamoku::FlgB.sql(), kamoku::FlgC.sql(), kamoku::FlgE.sql(),
                         kamoku::FlgG.sql(), kamoku::FlgH.sql(), kamoku::kTable.sql()));
  while (q.next()) {
    Row r;
    r.code = q.value(0).toString();
    r.name = TCalc5::surashdori(q.value(1).toString());
    r.flgA = optInt(q.value(2));
    r.flgB = optInt(q.value(3));
    r.flgC = optInt(q.value(4));
    r.flgE = optInt(q.value(5));
    r.flgG = optInt(q.value(6));
    r.flgH = optInt(q.value(7));
    r.m.resize(money);
    base.push_back(std::move(r));
  }
  return base;
}

// Opening balances of the balance-sheet accounts. The walk in key order: the
// running sums of the 110/100 rows go into the 112 rows, and into the 119 rows
// (the brought-forward difference of the report form, which the trial balance
// opens with the same amount), the fund openings into the 132 rows. The budget
// rows hold no amounts yet, so every kubun's 112, 119 and 132 rows get the
// kubun 1 sums.
void postOpenings(std::vector<Row>& rows, const std::unordered_map<QString, size_t>& account,
                  aggregation::Columns& columns, size_t money) {
  std::vector<qint64> fund(money, 0);
  db::Query q(db::AAA);
  q.execOrThrow(
      QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %1 BETWEEN 1 AND 100 AND %6 = 1")
          .arg(mk::B_ID.sql(), mk::code.sql(), mk::FlgG.sql(), mk::期首繰越.sql(), mk::kTable.sql(),
               mk::FlgB.sql()));
  while (q.next()) {
    const int k = columns.point(q.value(0).toInt());
    if (k < 0) continue;
    const Money opening = db::rawMoneyFromSql(q.value(3));
    const int g = q.value(2).toInt();
    if (g >= 901 && g <= 919) checked::addTo(fund[size_t(k)], opening.value_or(0));
    const auto it = account.find(q.value(1).toString());
    if (it != account.end()) rows[it->second].m[size_t(k)] = opening;
  }
  std::vector<qint64> running(money, 0);
  for (Row& r : rows) {
    const int g = r.G();
    if (g == 110 || g == 100) {
      for (size_t k = 0; k < money; ++k) checked::addTo(running[k], r.m[k].value_or(0));
    } else if (g == 112 || g == 119) {
      for (size_t k = 0; k < money; ++k) r.m[k] = running[k];
    } else if (g == 132) {
      for (size_t k = 0; k < money; ++k) r.m[k] = fund[k];
    }
    if (g >= 921 && g <= 926) columns.UtiwakeTarget11[size_t(g - 921)] = r.code;
    if (r.B() == 1 && r.C() == 1 && g >= 901 && g <= 920)
      columns.UtiwakeTarget920[size_t(g - 901)] = r.code;
  }
}

// Budgets (kubun 2) and next-year budgets (kubun 3); A rows per kubun.
void postBudgets(std::vector<Row>& rows, size_t A,
                 const std::unordered_map<QString, size_t>& account,
                 const aggregation::Columns& columns) {
  db::Query q(db::AAA);
  q.execOrThrow(
      QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %1 BETWEEN 1 AND 100 AND %6 >= 2")
          .arg(mk::B_ID.sql(), mk::code.sql(), mk::予算.sql(), mk::次年度予算.sql(),
               mk::kTable.sql(), mk::FlgB.sql()));
  while (q.next()) {
    const int k = columns.point(q.value(0).toInt());
    if (k < 0) continue;
    const auto it = account.find(q.value(1).toString());
    if (it == account.end()) continue;
    rows[A + it->second].m[size_t(k)] = db::rawMoneyFromSql(q.value(2));
    rows[2 * A + it->second].m[size_t(k)] = db::rawMoneyFromSql(q.value(3));
  }
}

// Opening elimination of the accounts between divisions of the reported level
// (the first A rows, kubun 1).
void eliminateOpenings(std::vector<Row>& rows, size_t A, const aggregation::Columns& columns,
                       int bumonLevel, int n) {
  QStringList words;
  if (bumonLevel == 0) words << QStringLiteral("事業区分間");
  if (bumonLevel >= 0 && bumonLevel <= 1) words << QStringLiteral("拠点区分間");
  if (bumonLevel >= 0 && bumonLevel <= 2)
    words << QStringLiteral("ｻｰﾋﾞｽ区分間") << QStringLiteral("サービス区分間");
  for (size_t i = 0; i < A; ++i) {
    Row& r = rows[i];
    if (r.B() != 1) continue;
    bool match = false;
    for (const QString& w : words) match = match || r.name.contains(w);
    if (!match) continue;
    qint64 sum = 0;
    for (int k = 0; k + 1 < n; ++k)
      if (columns.inputColumn[size_t(k)]) checked::addTo(sum, r.m[size_t(k)].value_or(0));
    r.m[size_t(columns.naitori())] = checked::neg(sum);
  }
}

}  // namespace

aggregation::BreakdownColumns TCalc5::utiwakeCreateTable(const core::Scope& scope, int naitoriMode,
                                                         int RG3, bool naitoriF) {
  // Every slot is cleared, department 100 and the count slot included.
  utiwake_ = aggregation::Columns();
  utiwakeRG3_ = RG3;

  const std::vector<aggregation::Department> chosen = aggregation::chosenDepartments();
  checkDepartments(chosen);
  const int n = int(chosen.size());
  layOutColumns(utiwake_, chosen);
  utiwakeMoney_ = aggregation::moneyFields(chosen);
  const size_t money = size_t(utiwakeMoney_.size());
  aggregation::createTable(utiwakeMoney_);

  // The rows: every account of the data set, once per kubun.
  const std::vector<Row> base = readAccounts(money);
  std::vector<Row> rows;
  rows.reserve(base.size() * 3);
  for (int kubun = 1; kubun <= 3; ++kubun)
    for (const Row& b : base) {
      rows.push_back(b);
      rows.back().kubun = kubun;
    }
  const size_t A = base.size();
  std::unordered_map<QString, size_t> account;
  for (size_t i = 0; i < A; ++i) account.emplace(base[i].code, i);

  if (RG3 == 0) postOpenings(rows, account, utiwake_, money);
  postBudgets(rows, A, account, utiwake_);
  if (naitoriF && naitoriMode < 2) eliminateOpenings(rows, A, utiwake_, scope.department.level, n);

  db::Transaction tx(db::WWW);
  aggregation::save(utiwakeMoney_, rows);
  tx.commit();
  return {utiwake_, utiwakeMoney_};
}

namespace {

// A sum that remembers whether anything was posted (a cell never posted stays empty).
struct Sum {
  qint64 value = 0;
  bool posted = false;
  void add(qint64 v) {
    checked::addTo(value, v);
    posted = true;
  }
};

// A sub-account code read as a number; 0 when it is not one.
int subAccountNumber(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return 0;
  return v;
}

struct SubAccountOutOfRange {};

// The posting of the lines: sums per (kubun 1 row, money column), kept apart
// from the rows until the last line has been read.
class BreakdownPosting {
 public:
  BreakdownPosting(std::vector<Row>& rows, const aggregation::Columns& columns,
                   const std::unordered_map<std::string, int>& flgG)
      : rows_(rows), columns_(columns), flgG_(flgG), money_(size_t(columns.moneyCount())) {
    for (size_t i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      if (r.kubun != 1) continue;
      const int slot = int(kubun1_.size());
      kubun1_.push_back(i);
      byCode_.emplace(r.code.toStdString(), slot);
      if (r.B() == 2) linked_.emplace(linkKey(r.C(), r.H()), slot);
    }
    sums_.resize(kubun1_.size() * money_);
    for (auto& m : mirror_) m.assign(money_, 0);
    for (size_t t = 0; t < columns.UtiwakeTarget11.size(); ++t)
      target11_[t] = slotOf(columns.UtiwakeTarget11[t]);
    for (size_t t = 0; t < columns.UtiwakeTarget920.size(); ++t)
      target920_[t] = slotOf(columns.UtiwakeTarget920[t]);
  }

  // hizuke, Lcode, Rcode, LHcode, RHcode, Lkingaku, Rkingaku, FlgU, FlgV, FlgT.
  void line(const db::ForwardReader& r, std::string_view from, std::string_view to, int seiri,
            int mikessai) {
    if (mikessai == 1 && r.integer(8) == 1) return;
    if (seiri == 1 && r.integer(7) == 1) return;
    if (!r.isText(0)) return;
    const std::string_view date = r.text(0);
    if (date < from || date > to) return;
    const int dept = int(r.integer(9));
    const int k = dept == 999 ? columns_.naitori() : columns_.point(dept);
    if (k < 0) return;  // a department without a column
    const int dG = gOf(r.text(1));
    const int cG = gOf(r.text(2));
    if (const int a = slotOf(r.text(1)); a >= 0) debit(a, size_t(k), cG, r.integer(5), r.text(3));
    if (const int b = slotOf(r.text(2)); b >= 0) credit(b, size_t(k), dG, r.integer(6), r.text(4));
  }

  // The sums into the rows, the mirror sums into the 12/13/14 rows.
  void finish() {
    for (size_t s = 0; s < kubun1_.size(); ++s) {
      Row& row = rows_[kubun1_[s]];
      for (size_t k = 0; k < money_; ++k) {
        const Sum& sum = sums_[s * money_ + k];
        if (sum.posted) addTo(row.m[k], sum.value);
      }
      const int g = row.G();
      if (g >= 12 && g <= 14)
        // Department columns and 部門0; what went into naitori is not mirrored.
        for (int k = 0; k < columns_.UtiwakeCount; ++k)
          addTo(row.m[size_t(k)], mirror_[size_t(g - 12)][size_t(k)]);
    }
  }

 private:
  static qint64 linkKey(int c, int h) { return (qint64(c) << 32) ^ qint64(quint32(h)); }

  int slotOf(std::string_view code) const {
    const auto it = byCode_.find(std::string(code));
    return it == byCode_.end() ? -1 : it->second;
  }
  int slotOf(const QString& code) const {
    if (code.isEmpty()) return -1;
    return slotOf(std::string_view(code.toStdString()));
  }
  int gOf(std::string_view code) const {
    const auto it = flgG_.find(std::string(code));
    return it == flgG_.end() ? 0 : it->second;
  }
  Sum& at(int slot, size_t k) { return sums_[size_t(slot) * money_ + k]; }
  const Row& rowOf(int slot) const { return rows_[kubun1_[size_t(slot)]]; }

  void debit(int a, size_t k, int cG, qint64 x, std::string_view hojo) {
    const Row& row = rowOf(a);
    const int c = row.C(), g = row.G();
    if (c == 0) at(a, k).add(x);
    if (c == 1) at(a, k).add(checked::neg(x));
    if (g >= 2 && g <= 4 && cG != g + 10) checked::addTo(mirror_[size_t(g - 2)][k], x);
    if (cG == 1 && row.B() == 1 && row.H() != 0) {
      const auto it = linked_.find(linkKey(0, row.H()));
      if (it != linked_.end()) at(it->second, k).add(x);
    }
    if (g == 11)
      redirect(target11_.data(), 921, 926, k, c == 0 ? x : c == 1 ? checked::neg(x) : 0, hojo);
    if (g == 920)
      redirect(target920_.data(), 901, 920, k, c == 0 ? x : c == 1 ? checked::neg(x) : 0, hojo);
  }

  void credit(int b, size_t k, int dG, qint64 x, std::string_view hojo) {
    const Row& row = rowOf(b);
    const int c = row.C(), g = row.G();
    if (c == 1) at(b, k).add(x);
    if (c == 0) at(b, k).add(checked::neg(x));
    if (g >= 2 && g <= 4 && dG != g + 10) checked::subFrom(mirror_[size_t(g - 2)][k], x);
    if (dG == 1 && row.B() == 1 && row.H() != 0) {
      const auto it = linked_.find(linkKey(1, row.H()));
      if (it != linked_.end()) at(it->second, k).add(x);
    }
    if (g == 11)
      redirect(target11_.data(), 921, 926, k, c == 1 ? x : c == 0 ? checked::neg(x) : 0, hojo);
  }

  void redirect(const int* targets, int low, int high, size_t k, qint64 signedX,
                std::string_view hojo) {
    const int code = subAccountNumber(hojo);
    if (code < low || code > high) throw SubAccountOutOfRange();
    const int target = targets[code - low];
    if (target >= 0) at(target, k).add(signedX);
  }

  std::vector<Row>& rows_;
  const aggregation::Columns& columns_;
  const std::unordered_map<std::string, int>& flgG_;
  const size_t money_;
  std::vector<size_t> kubun1_;                   // slot → row
  std::unordered_map<std::string, int> byCode_;  // code → slot
  std::unordered_map<qint64, int> linked_;       // (FlgC, FlgH) of FlgB 2 rows → first slot
  std::vector<Sum> sums_;                        // slot × money column
  std::array<std::vector<qint64>, 3> mirror_;    // mirror sums 12, 13, 14
  std::array<int, 6> target11_{};
  std::array<int, 20> target920_{};
};

}  // namespace

void TCalc5::utiwakeCalc1(const core::Scope& scope, int naitoriMode, const QDate& Kdate,
                          const QDate& Sdate, const QDate& Edate, bool naitoriF,
                          RunProgress* lines) {
  const core::tables::Table& journal = core::WorkJournal::readable();
  if (naitoriF && naitoriMode < 2) naitoriDenpyou(naitoriMode, scope.department.selected);

  struct LinesEnd {
    RunProgress* p;
    ~LinesEnd() {
      if (p) p->end();
    }
  } linesEnd{lines};

  bool refused = false;
  {
    db::Transaction tx(db::WWW);
    std::vector<Row> rows = aggregation::load(utiwakeMoney_);
    std::unordered_map<std::string, int> flgG;
    {
      db::ForwardReader k(db::AAA,
                          QStringLiteral("SELECT %1, %2 FROM %3")
                              .arg(kamoku::code.sql(), kamoku::FlgG.sql(), kamoku::kTable.sql()));
      while (k.next()) flgG.emplace(std::string(k.text(0)), int(k.integer(1)));
    }
    BreakdownPosting posting(rows, utiwake_, flgG);

    if (lines) {
      lines->start(int(db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 > 0")
                                               .arg(journal.sql(), jr::FlgT.sql()))
                           .toLongLong()));
      lines->step(0);
    }
    // With the opening balances (RG3 0) the lines of the fiscal year before the
    // period count too: the actual rows then end on the balances at the
    // period's end, as the trial balance's 残高合計. Without them (RG3 1) the
    // actual rows are the movements of the period, as its 残高.
    const QDate first = utiwakeRG3_ == 0 && Kdate.isValid() && Kdate < Sdate ? Kdate : Sdate;
    const std::string from = first.toString(Qt::ISODate).toStdString();
    const std::string to = Edate.toString(Qt::ISODate).toStdString();
    db::ForwardReader r(
        db::WWW, QStringLiteral("SELECT %1 FROM %2 WHERE %3 > 0 ORDER BY %4")
                     .arg(core::tables::sqlList(
                              std::array{jr::hizuke, jr::Lcode, jr::Rcode, jr::LHcode, jr::RHcode,
                                         jr::Lkingaku, jr::Rkingaku, jr::FlgU, jr::FlgV, jr::FlgT}),
                          journal.sql(), jr::FlgT.sql(),
                          core::tables::sqlList(std::array{jr::SNo, jr::Sub_No, jr::FlgT})));
    int count = 0;
    try {
      while (r.next()) {
        if (lines && count % 100 == 0) lines->step(count);
        ++count;
        if (Sdate.isValid() && Edate.isValid())
          posting.line(r, from, to, scope.seiri, scope.mikessai);
      }
    } catch (const SubAccountOutOfRange&) {
      refused = true;
    }
    if (!refused) {
      posting.finish();
      aggregation::save(utiwakeMoney_, rows);
      tx.commit();
    }
  }
  if (refused) {
    // Nothing of the posting was kept; the run stops here.
    core::ui().warning(kSubAccountMessage);
    core::abortSilently();
  }
}
