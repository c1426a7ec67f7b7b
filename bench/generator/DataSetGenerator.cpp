#include "DataSetGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <stdexcept>

#include "Chart.h"
#include "Journal.h"
#include "LevelTotals.h"
#include "Rng.h"
#include "core/storage/TableMaker.h"
#include "core/storage/TemplateCharts.h"
#include "platform/db/Db.h"

namespace datagen {
namespace {

const QString kEdition = QStringLiteral("zebQ3P7");
const QString kOrganisation = QStringLiteral("全日本サンプル労働組合");
const char* const kDepartmentNames[] = {"一般会計", "闘争資金特別会計", "共済会計", "青年部",
                                        "女性部"};

// The budget columns of the budget screen, in its order.
const QStringList kBudgetColumns = {
    QStringLiteral("当初予算"),   QStringLiteral("補正額１"),    QStringLiteral("補正額２"),
    QStringLiteral("補正額３"),   QStringLiteral("補正額４"),    QStringLiteral("補正額５"),
    QStringLiteral("予算"),       QStringLiteral("前年度予算"),  QStringLiteral("予算増減額"),
    QStringLiteral("次年度予算"), QStringLiteral("予算増減額２")};
enum BudgetColumn { Initial = 0, Budget = 6, Change = 8, NextChange = 10 };
// Amounts the budget screen's normalisation also turns into 0 on its rows.
const QStringList kZeroedColumns = {QStringLiteral("期首繰越"), QStringLiteral("前残高"),
                                    QStringLiteral("借方"), QStringLiteral("貸方"),
                                    QStringLiteral("残高")};

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

db::FolderConnection open(const QString& folder, const QString& file) {
  QString err;
  auto conn = db::FolderConnection::open(folder, db::FolderConnection::ReadWrite, &err, file);
  if (!conn.isOpen()) fail(QStringLiteral("cannot open %1%2: %3").arg(folder, file, err));
  return conn;
}

QVariant opt(const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(); }
// Money values for the writers, which convert by declared type (a bare number would
// be read as yen).
QVariant money(const std::optional<qint64>& raw) {
  return raw ? QVariant::fromValue(Amount::fromRaw(*raw)) : QVariant();
}

// Amounts of one department, per chart row: the opening balance, the budget columns
// and the opening balance of each sub-account.
struct Amounts {
  std::vector<std::optional<qint64>> opening;
  std::vector<std::vector<std::optional<qint64>>> budget;
  std::vector<std::vector<std::optional<qint64>>> subOpening;  // per row, per sub
  bool filled = false;
};

class Generator {
 public:
  Generator(const QString& programDir, const Options& o) : o_(o), rng_(o.seed) {
    if (o.chart < core::TemplateCharts::kFirst || o.chart > core::TemplateCharts::kLast)
      fail(QStringLiteral("no template chart %1").arg(o.chart));
    if (o.departments < 1 || o.departments > 98) fail(QStringLiteral("departments must be 1 … 98"));
    if (o.lines < 0) fail(QStringLiteral("the number of lines cannot be negative"));
    if (!o.fiscalStart.isValid()) fail(QStringLiteral("invalid fiscal-year start"));
    program_ = db::folderPath(programDir);
    const QString name = o.dataFolderName.isEmpty()
                             ? QStringLiteral("%1").arg(o.fiscalStart.year(), 4, 10, QChar(u'0'))
                             : o.dataFolderName;
    // Stored relative to the program folder, with its trailing separator.
    dataName_ = QDir::toNativeSeparators(QDir::cleanPath(name)) + QDir::separator();
    data_ = db::folderPath(QDir(program_).filePath(name));
    if (QFileInfo::exists(data_ + db::fileNameOf(db::AAA)))
      fail(QStringLiteral("%1 already holds a data set").arg(data_));
  }

  Summary run() {
    QString err;
    if (!QDir().mkpath(program_)) fail(QStringLiteral("cannot create %1").arg(program_));
    if (!core::TemplateCharts::ensure(program_, &err)) fail(err);
    {
      auto work = open(program_ + QStringLiteral("WKData"), db::fileNameOf(db::WWW));
      db::runScript(work.name(), TMakeTable::MakeTableW());
    }
    Summary s;
    s.programDir = program_;
    s.dataDir = data_;
    s.departments = o_.departments;
    // A data set that could not be completed is removed again, so that a second run
    // is not refused; the program folder points at the data folder only afterwards.
    try {
      dataSet(&s);
    } catch (...) {
      QFile::remove(data_ + db::fileNameOf(db::AAA));
      throw;
    }
    programFolder();
    return s;
  }

 private:
  void dataSet(Summary* s) {
    auto data = open(data_, db::fileNameOf(db::AAA));
    const QString a = data.name();
    db::runScript(a, TMakeTable::MakeTableA());
    db::Transaction tx(a);
    head(a);
    chart(a);
    departments(a);
    ratios(a);
    const bool full = o_.content == Content::Full;
    if (full) {
      JournalSettings js;
      js.lines = o_.lines;
      js.start = o_.fiscalStart;
      js.end = o_.fiscalStart.addYears(1).addDays(-1);
      js.departments = o_.departments;
      js.numbering = o_.numbering;
      js.weights = weights_;
      js.apportioned = apportioned_;
      const JournalResult r = writeJournal(a, chart_, js, rng_);
      s->vouchers = r.vouchers;
      s->lines = r.lines;
      movements(a);
    }
    departmentCopies(a, full);
    tx.commit();
  }

  void programFolder() {
    auto hm = open(program_, db::fileNameOf(db::HM));
    const QString c = hm.name();
    db::runScript(c, TMakeTable::MakeHeadM());
    db::Transaction tx(c);
    db::RecordWriter headM(c, QStringLiteral("HeadM"));
    if (db::scalar(c, QStringLiteral(R"(SELECT COUNT(*) FROM "HeadM")")).toInt() == 0) {
      headM.insert({{QStringLiteral("法人名"), kOrganisation},
                    {QStringLiteral("PathName1"), dataName_},
                    {QStringLiteral("PM12"), 1}});
    } else {
      db::exec(c, QStringLiteral(R"(UPDATE "HeadM" SET "PathName1" = ?)"), {dataName_});
    }
    const int no =
        db::scalar(c, QStringLiteral(R"(SELECT COALESCE(MAX("No"), 0) + 1 FROM "PathRec")"))
            .toInt();
    db::RecordWriter(c, QStringLiteral("PathRec"))
        .insert({{QStringLiteral("No"), no},
                 {QStringLiteral("会計年度"), QStringLiteral("%1年度").arg(o_.fiscalStart.year())},
                 {QStringLiteral("データパス名"), dataName_}});
    tx.commit();
  }

  void head(const QString& a) {
    db::RecordWriter(a, QStringLiteral("head"))
        .insert({{QStringLiteral("法人名"), kOrganisation},
                 {QStringLiteral("PM1"), o_.numbering},
                 {QStringLiteral("PM2"), 1},
                 {QStringLiteral("PM3"), o_.taxMethod},
                 {QStringLiteral("PM4"), 0},
                 {QStringLiteral("PM5"), 0},
                 {QStringLiteral("会計期首"), o_.fiscalStart},
                 {QStringLiteral("自期日"), o_.fiscalStart},
                 {QStringLiteral("至期日"), o_.fiscalStart.addYears(1).addDays(-1)},
                 {QStringLiteral("PassWord"), kEdition},
                 {QStringLiteral("chk1"), true},
                 {QStringLiteral("chk2"), true},
                 {QStringLiteral("chk3"), true},
                 {QStringLiteral("chk4"), true}});
  }

  // The set-up from a template: code, 科目名 and FlgA … FlgH of every template row.
  // The template's sub-accounts are taken as well, standing in for the treasurer's
  // entry of the sub-accounts of the accounts that need them.
  void chart(const QString& a) {
    QString err;
    auto t = db::FolderConnection::open(core::TemplateCharts::folder(program_, o_.chart),
                                        db::FolderConnection::ReadOnly, &err);
    if (!t.isOpen()) fail(err);
    db::Query q(t.name());
    q.execOrThrow(QStringLiteral(
        R"(SELECT "code", "科目名", "FlgA", "FlgB", "FlgC", "FlgD", "FlgE", "FlgF", "FlgG", "FlgH")"
        R"( FROM "kamoku" ORDER BY "code")"));
    db::BatchInsert kamoku(a, QStringLiteral("kamoku"),
                           {QStringLiteral("code"), QStringLiteral("科目名"),
                            QStringLiteral("FlgA"), QStringLiteral("FlgB"), QStringLiteral("FlgC"),
                            QStringLiteral("FlgD"), QStringLiteral("FlgE"), QStringLiteral("FlgF"),
                            QStringLiteral("FlgG"), QStringLiteral("FlgH")});
    while (q.next()) {
      QVariantList row;
      for (int i = 0; i < 10; ++i) row << q.value(i);
      kamoku.add(row);
    }
    db::Query h(t.name());
    h.execOrThrow(QStringLiteral(
        R"(SELECT "kamoku_CD", "hojo_CD", "補助科目名" FROM "hojokamoku" ORDER BY 1, 2)"));
    db::BatchInsert hojo(
        a, QStringLiteral("hojokamoku"),
        {QStringLiteral("kamoku_CD"), QStringLiteral("hojo_CD"), QStringLiteral("補助科目名")});
    while (h.next()) hojo.add({h.value(0), h.value(1), h.value(2)});
    chart_ = Chart::read(a);
  }

  void departments(const QString& a) {
    db::BatchInsert bumon(a, QStringLiteral("BUMON"),
                          {QStringLiteral("code"), QStringLiteral("Bumonmei"), QStringLiteral("F1"),
                           QStringLiteral("F4"), QStringLiteral("F11"), QStringLiteral("F12")});
    bumon.add({0, QStringLiteral("合　計"), QVariant(), 0, QVariant(), 1});
    for (int d = 1; d <= o_.departments; ++d) {
      const QString name =
          d <= int(std::size(kDepartmentNames))
              ? QString::fromUtf8(kDepartmentNames[d - 1])
              : QStringLiteral("第%1支部").arg(d - int(std::size(kDepartmentNames)));
      bumon.add({d, name, 1, 1, 1, 1});
      // The first department carries most of the business.
      weights_.push_back(d == 1 ? 40 : int(rng_.between(5, 25)));
    }
  }

  // Apportionment table as the ratio screen leaves it: one row per income and
  // expenditure row of the chart; posting rows apportioned with per-mille shares
  // adding up to 1000, the others with 合計 0.
  void ratios(const QString& a) {
    QStringList columns = {QStringLiteral("code"), QStringLiteral("科目名"), QStringLiteral("FlgA"),
                           QStringLiteral("合計")};
    for (int d = 1; d <= o_.departments; ++d) {
      const QString column = QStringLiteral("bumon%1").arg(d);
      db::addColumn(a, QStringLiteral("anbunwari"), column, QStringLiteral("INTEGER"));
      columns << column;
    }
    db::BatchInsert ins(a, QStringLiteral("anbunwari"), columns);
    for (size_t i = 0; i < chart_.rows.size(); ++i) {
      const Account& r = chart_.rows[i];
      if (r.flgB != 2 && r.flgB != 3 && r.flgB != 4) continue;
      QVariantList row = {QString::number(r.code.toInt()), r.fullName, opt(r.flgA), QVariant()};
      const bool candidate =
          std::find(chart_.expense.begin(), chart_.expense.end(), int(i)) != chart_.expense.end()
              ? rng_.chance(50)
              : std::find(chart_.income.begin(), chart_.income.end(), int(i)) !=
                        chart_.income.end() &&
                    rng_.chance(20);
      if (r.posting() && candidate) {
        apportioned_.push_back(int(i));
        row[3] = 1000;
        for (int share : shares()) row << share;
      } else {
        if (r.posting()) row[3] = 0;
        for (int d = 1; d <= o_.departments; ++d) row << QVariant();
      }
      ins.add(row);
    }
  }

  // Per-mille shares of the departments (largest remainders), by their weights with
  // some variation.
  std::vector<int> shares() {
    std::vector<qint64> w;
    qint64 total = 0;
    for (int base : weights_) {
      w.push_back(base * 10 + rng_.between(0, 50));
      total += w.back();
    }
    std::vector<int> s;
    std::vector<std::pair<qint64, size_t>> rest;
    int given = 0;
    for (size_t d = 0; d < w.size(); ++d) {
      s.push_back(int(w[d] * 1000 / total));
      given += s.back();
      rest.push_back({-(w[d] * 1000 % total), d});
    }
    std::sort(rest.begin(), rest.end());
    for (size_t k = 0; given < 1000; ++k, ++given) ++s[rest[k % rest.size()].second];
    return s;
  }

  // Opening balances of an input department: money, other assets and liabilities at
  // random (sub-accounts adding up to their account), mirror rows equal to the
  // accounts they mirror, the net-assets row the rest.
  Amounts departmentAmounts(int dept) {
    Amounts m;
    const size_t n = chart_.rows.size();
    m.opening.assign(n, std::nullopt);
    m.budget.assign(n, std::vector<std::optional<qint64>>(size_t(kBudgetColumns.size())));
    m.subOpening.resize(n);
    const qint64 scale = dept == 1 ? 10 : rng_.between(2, 8);  // tenths
    std::map<int, qint64> mirrored;
    qint64 net = 0;
    for (size_t i = 0; i < n; ++i) {
      const Account& r = chart_.rows[i];
      m.subOpening[i].assign(size_t(r.subs.size()), std::nullopt);
      if (!r.posting() || r.flgB != 1) continue;
      const int g = r.flgG.value_or(0);
      if (g == 110 || (g >= 12 && g <= 14)) continue;
      qint64 yen = 0;
      if (g == 1)
        yen = r.hasSubs() ? 0 : rng_.spread(30000, 3000000, 1000);
      else if (g >= 2 && g <= 4)
        yen = rng_.chance(60) ? rng_.spread(50000, 3000000, 1000) : 0;
      else
        yen = rng_.chance(50) ? rng_.spread(10000, 500000, 100) : 0;
      yen = covered(dept, r.code, yen * scale / 10);
      if (r.hasSubs()) {
        yen = 0;
        for (size_t k = 0; k < m.subOpening[i].size(); ++k) {
          const qint64 part = covered(
              dept, r.code + u'/' + r.subs[qsizetype(k)],
              (g == 1 ? rng_.spread(300000, 8000000, 1000) : rng_.spread(5000, 200000, 100)) *
                  scale / 10);
          m.subOpening[i][k] = part * Amount::kScale;
          yen += part;
        }
      }
      m.opening[i] = yen * Amount::kScale;
      if (g >= 2 && g <= 4) mirrored[g + 10] += yen;
      net += r.flgC == 0 ? yen : -yen;
    }
    for (int i : chart_.mirrors) {
      const qint64 yen = mirrored[chart_.rows[size_t(i)].flgG.value_or(0)];
      m.opening[size_t(i)] = yen * Amount::kScale;
      net -= yen;
    }
    if (chart_.netRow >= 0) m.opening[size_t(chart_.netRow)] = net * Amount::kScale;

    for (size_t i = 0; i < n; ++i) {
      const Account& r = chart_.rows[i];
      if (!r.posting() || r.flgB != 2) continue;
      qint64 yen = 0;
      const auto moved = movement_.find({dept, r.code});
      if (int(i) == chart_.carryRow)
        yen = net;
      else if (moved != movement_.end() && moved->second > 0)
        // Budgeted near what the year brings, as a treasurer plans it.
        yen = moved->second / Amount::kScale * rng_.between(85, 120) / 100 / 1000 * 1000;
      else if (std::find(chart_.income.begin(), chart_.income.end(), int(i)) != chart_.income.end())
        yen = rng_.spread(100000, 5000000, 1000) * scale / 10;
      else if (std::find(chart_.expense.begin(), chart_.expense.end(), int(i)) !=
               chart_.expense.end())
        yen = rng_.spread(50000, 2000000, 1000) * scale / 10;
      else if (rng_.chance(30))
        yen = rng_.spread(100000, 1000000, 1000) * scale / 10;
      setBudget(m.budget[i], yen * Amount::kScale);
    }
    m.filled = true;
    return m;
  }

  // Each department's movement of every posting account and sub-account over the
  // journal, on the account's normal side: its own lines, and what department-0
  // lines take away from the account (their apportioned shares are not worked out
  // here). Budgets are set near the movement and opening balances high enough that
  // no money, asset or liability ends the year below zero.
  void movements(const QString& a) {
    std::map<QString, int> side;  // code → FlgC of the posting rows
    for (const Account& r : chart_.rows)
      if (r.posting()) side[r.code] = r.flgC.value_or(0);
    db::Query q(a);
    q.execOrThrow(QStringLiteral(
        R"(SELECT "FlgT", "Lcode", "Rcode", "LHcode", "RHcode", "Lkingaku", "Rkingaku")"
        R"( FROM "denpyou1")"));
    while (q.next()) {
      const int dept = q.value(0).toInt();
      for (int k : {1, 2}) {
        const QString code = q.value(k).toString();
        const auto it = side.find(code);
        if (it == side.end()) continue;
        const qint64 raw = q.value(k + 4).toLongLong();
        const qint64 signedRaw = (k == 1) == (it->second == 0) ? raw : -raw;
        const QString sub = q.value(k + 2).toString();
        if (dept > 0) {
          movement_[{dept, code}] += signedRaw;
          if (!sub.isEmpty()) movement_[{dept, code + u'/' + sub}] += signedRaw;
        } else if (signedRaw < 0) {
          for (int d = 1; d <= o_.departments; ++d) {
            movement_[{d, code}] += signedRaw;
            if (!sub.isEmpty()) movement_[{d, code + u'/' + sub}] += signedRaw;
          }
        }
      }
    }
  }

  // The opening balance in yen that keeps key (an account, or "account/sub") of
  // dept at or above zero by the year end, given the balance drawn at random.
  qint64 covered(int dept, const QString& key, qint64 yen) const {
    const auto it = movement_.find({dept, key});
    if (it == movement_.end() || it->second >= 0) return yen;
    const qint64 need = (-it->second / Amount::kScale) * 11 / 10;
    return std::max(yen, (need + 999) / 1000 * 1000);
  }

  // A posting row's budget as the budget screen's formula pass stores it.
  static void setBudget(std::vector<std::optional<qint64>>& b, qint64 raw) {
    const auto v = raw == 0 ? std::nullopt : std::optional<qint64>(raw);
    b[Initial] = v;
    b[Budget] = v;
    b[Change] = v;  // 予算 − 前年度予算
    b[NextChange] = raw == 0 ? std::nullopt : std::optional<qint64>(-raw);  // 次年度予算 − 予算
  }

  // The level totals of one department's rows, as the opening-balance screen (balance
  // sheet) and the budget screen (income and expenditure) store them.
  void totals(Amounts& m) {
    std::vector<LevelRow> bs, pl;
    std::vector<size_t> bsIndex, plIndex;
    for (int side = 0; side <= 1; ++side)
      for (size_t i = 0; i < chart_.rows.size(); ++i) {
        const Account& r = chart_.rows[i];
        if (r.flgB != 1 || r.flgC.value_or(-1) != side) continue;
        bs.push_back({r.code, r.flgA, r.flgC, r.flgE, r.flgG, {m.opening[i]}});
        bsIndex.push_back(i);
      }
    for (size_t i = 0; i < chart_.rows.size(); ++i) {
      const Account& r = chart_.rows[i];
      if (r.flgB != 2) continue;
      pl.push_back({r.code, r.flgA, r.flgC, r.flgE, r.flgG, m.budget[i]});
      plIndex.push_back(i);
    }
    openingTotals(bs);
    budgetTotals(pl);
    for (size_t k = 0; k < bs.size(); ++k) m.opening[bsIndex[k]] = bs[k].values[0];
    for (size_t k = 0; k < pl.size(); ++k) m.budget[plIndex[k]] = pl[k].values;
  }

  // Mkamoku and Mhojokamoku for every department, the total row and the pseudo
  // departments 999 and 1000, as the chart propagation writes them; with amounts,
  // the input departments get theirs and the total row their sums.
  void departmentCopies(const QString& a, bool withAmounts) {
    const size_t n = chart_.rows.size();
    std::vector<Amounts> amounts(size_t(o_.departments) + 1);
    if (withAmounts) {
      Amounts& sum = amounts[0];
      sum.opening.assign(n, std::nullopt);
      sum.budget.assign(n, std::vector<std::optional<qint64>>(size_t(kBudgetColumns.size())));
      sum.subOpening.resize(n);
      for (size_t i = 0; i < n; ++i)
        sum.subOpening[i].assign(size_t(chart_.rows[i].subs.size()), 0);
      for (int d = 1; d <= o_.departments; ++d) {
        Amounts m = departmentAmounts(d);
        for (size_t i = 0; i < n; ++i) {
          const Account& r = chart_.rows[i];
          if (!r.posting()) continue;
          if (m.opening[i]) sum.opening[i] = sum.opening[i].value_or(0) + *m.opening[i];
          for (size_t c = 0; c < size_t(kBudgetColumns.size()); ++c)
            if (m.budget[i][c]) sum.budget[i][c] = sum.budget[i][c].value_or(0) + *m.budget[i][c];
          for (size_t s = 0; s < m.subOpening[i].size(); ++s)
            *sum.subOpening[i][s] += m.subOpening[i][s].value_or(0);
        }
        totals(m);
        amounts[size_t(d)] = std::move(m);
      }
      totals(sum);
      sum.filled = true;
    }

    QStringList columns = {QStringLiteral("B_ID"), QStringLiteral("code"),
                           QStringLiteral("科目名")};
    for (const char* f :
         {"FlgA", "FlgB", "FlgC", "FlgD", "FlgE", "FlgF", "FlgG", "FlgH", "FlgI", "FlgJ"})
      columns << QString::fromLatin1(f);
    columns << kBudgetColumns << kZeroedColumns;
    db::BatchInsert mk(a, QStringLiteral("Mkamoku"), columns);
    db::BatchInsert mh(
        a, QStringLiteral("Mhojokamoku"),
        {QStringLiteral("B_ID"), QStringLiteral("kamoku_CD"), QStringLiteral("hojo_CD"),
         QStringLiteral("補助科目名"), QStringLiteral("期首繰越")});
    QMap<QString, QString> subNames;
    {
      db::Query q(a);
      q.execOrThrow(
          QStringLiteral(R"(SELECT "kamoku_CD", "hojo_CD", "補助科目名" FROM "hojokamoku")"));
      while (q.next())
        subNames.insert(q.value(0).toString() + u'/' + q.value(1).toString(),
                        q.value(2).toString());
    }
    std::vector<int> ids;
    for (int d = 0; d <= o_.departments; ++d) ids.push_back(d);
    ids.push_back(999);
    ids.push_back(1000);
    for (int id : ids) {
      const Amounts* m =
          id <= o_.departments && amounts[size_t(id)].filled ? &amounts[size_t(id)] : nullptr;
      for (size_t i = 0; i < n; ++i) {
        const Account& r = chart_.rows[i];
        const bool heading = !r.flgA || *r.flgA == 9;
        QVariantList row = {id, r.code, r.fullName};
        for (const auto& f :
             {r.flgA, r.flgB, r.flgC, r.flgD, r.flgE, r.flgF, r.flgG, r.flgH, r.flgI, r.flgJ})
          row << opt(f);
        for (size_t c = 0; c < size_t(kBudgetColumns.size()); ++c)
          row << (m && r.flgB == 2 ? money(m->budget[i][c]) : QVariant());
        for (const QString& c : kZeroedColumns) {
          if (!m || heading)
            row << QVariant();
          else if (r.flgB == 1 && c == kZeroedColumns.front())
            row << money(m->opening[i]);
          else
            row << (r.flgB == 2 ? QVariant(qint64(0)) : QVariant());
        }
        mk.add(row);
        for (qsizetype s = 0; s < r.subs.size(); ++s)
          mh.add({id, r.code, r.subs[s], subNames.value(r.code + u'/' + r.subs[s]),
                  m && r.flgB == 1 ? money(m->subOpening[i][size_t(s)]) : QVariant()});
      }
    }
  }

  Options o_;
  Rng rng_;
  QString program_, data_, dataName_;
  Chart chart_;
  std::vector<int> weights_;
  std::vector<int> apportioned_;
  // (department, code or "code/sub") → raw movement on the normal side
  std::map<std::pair<int, QString>, qint64> movement_;
};

}  // namespace

Summary generate(const QString& programDir, const Options& options) {
  return Generator(programDir, options).run();
}

}  // namespace datagen
