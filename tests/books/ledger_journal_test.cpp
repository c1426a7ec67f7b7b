// The ledgers read from the data set while the work journal the computation
// left pending is not built: on a generated year with several departments,
// apportioned lines and internal transactions, every kind of ledger gives the
// rows the built work journal gives, for input departments and the total,
// with and without internal transactions, over the year and over a part of it.

#include <gtest/gtest.h>

#include <iterator>

#include "CalcSteps.h"
#include "aggregation/AggregationRun.h"
#include "books/LedgerBuilder.h"
#include "books/LedgerJournal.h"
#include "core/journal/WorkJournal.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "platform/db/ParallelScan.h"
#include "support/GeneratedYear.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"

namespace {

class NoProgress : public aggregation::RunProgress {
 public:
  void start(int) override {}
  void step(int) override {}
  void end() override {}
};

// WTBL2 row by row, each value with its kind (quote() tells 1 from '1').
QStringList ledgerRows() {
  static const char* const columns[] = {
      "SNo",      "Denpyou_No", "hizuke",   "tekiyou1",   "tekiyou2", "Ahojokamoku",
      "Lkingaku", "Rkingaku",   "zandaka",  "aitekamoku", "aiteCode", "Bhojokamoku",
      "Flg",      "Sub_No",     "Bumonmei", "zei",        "FlgT",     "FlgU"};
  QStringList quoted;
  for (const char* c : columns) quoted << QStringLiteral("quote(\"%1\")").arg(QLatin1String(c));
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT %1 FROM \"WTBL2\" ORDER BY rowid")
                    .arg(quoted.join(QStringLiteral(" || '|' || "))));
  QStringList rows;
  while (q.next()) rows << q.value(0).toString();
  return rows;
}

// The rows WTBL2 holds and the figures the builder gave.
QStringList rowsAndFigures(const books::Figures& f) {
  return ledgerRows() << QStringLiteral("figures %1 %2 %3 %4 %5")
                             .arg(f.count)
                             .arg(f.debit)
                             .arg(f.credit)
                             .arg(f.balance)
                             .arg(f.withoutSubAccount);
}

// Every kind of ledger the screens build for the run `o`, one after the
// other; the rows and figures of each.
QStringList everyLedger(const core::Scope& o, bool naitoriF, const QString& subCode,
                        const QString& subHojo) {
  QStringList out;
  const auto take = [&](const books::Figures& f) { out << rowsAndFigures(f); };
  books::State& s = books::state();

  s = books::State();
  s.MotoMode = 1;
  take(books::LedgerBuilder(s, o, naitoriF).MotoMake());

  s = books::State();
  s.MotoMode = 2;
  s.MotoFrom = QStringLiteral("10000");
  s.MotoTo = QStringLiteral("52999");
  take(books::LedgerBuilder(s, o, naitoriF).MotoMake());

  for (const QString& code : {QStringLiteral("10210"), QStringLiteral("10300")}) {
    s = books::State();
    s.MotoCode = code;
    take(books::LedgerBuilder(s, o, naitoriF).MotoMake());
  }

  s = books::State();
  s.MotoMode = 1;
  s.MotoHojoFrom = QStringLiteral("00000000");
  s.MotoHojoTo = QStringLiteral("99999999");
  take(books::LedgerBuilder(s, o, naitoriF).HojoMotoMake());

  s = books::State();
  s.MotoCode = subCode;
  s.MotoHojo = subHojo;
  take(books::LedgerBuilder(s, o, naitoriF).HojoMotoMake());
  return out;
}

}  // namespace

TEST(LedgerFromDataSetTest, GivesTheRowsOfTheBuiltWorkJournal) {
  ScriptedUi ui;
  datagen::Options o;
  o.departments = 3;
  o.lines = 2500;
  GeneratedYear year(o);
  TDM& dm = year.dm();
  db::exec(db::AAA, QStringLiteral("UPDATE \"BUMON\" SET \"F11\" = 1, \"F12\" = 1"));
  ASSERT_GT(db::scalar(db::AAA, "SELECT COUNT(*) FROM \"denpyou1\" WHERE \"FlgT\" = 0").toInt(), 0);
  ASSERT_GT(db::scalar(db::AAA, "SELECT COUNT(*) FROM \"denpyou1\" WHERE \"FlgW\" = 1").toInt(), 0);
  db::Query sub(db::AAA);
  sub.execOrThrow(QStringLiteral(
      "SELECT \"Lcode\", \"LHcode\", COUNT(*) FROM \"denpyou1\" WHERE \"LHcode\" <> '' "
      "GROUP BY 1, 2 ORDER BY 3 DESC LIMIT 1"));
  ASSERT_TRUE(sub.next());
  const QString subCode = sub.value(0).toString(), subHojo = sub.value(1).toString();
  sub.finish();
  db::setScanSplitFrom(500);  // the data set read in parts as on a large journal

  const QDate K = o.fiscalStart, E = K.addYears(1).addDays(-1);
  CalcSteps steps;
  NoProgress progress;
  struct Case {
    int department;
    int naitori;
    int seiri;
    int mikessai;
    QDate from, to;
  };
  const Case cases[] = {
      {1, 0, 0, 0, K, E},
      {2, 1, 0, 0, K, E},
      {3, 0, 2, 1, K.addMonths(3), K.addMonths(9).addDays(-1)},
      {0, 0, 0, 0, K, E},
      {0, 0, 1, 0, K.addMonths(5), E},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("department %1 naitori %2 seiri %3 mikessai %4 from %5")
                     .arg(c.department)
                     .arg(c.naitori)
                     .arg(c.seiri)
                     .arg(c.mikessai)
                     .arg(c.from.toString(Qt::ISODate))
                     .toStdString());
    const core::Scope scope = runScope(departmentOfRun(c.department, c.department > 0 ? 1 : 0),
                                       c.from, c.to, c.seiri, c.mikessai, c.naitori);
    const bool naitoriF =
        aggregation::AggregationRun::ledgerTrial(scope, dm.NaitoriMode, K, steps, progress);
    ASSERT_TRUE(core::WorkJournal::pending().has_value());

    const QStringList fromDataSet = everyLedger(scope, naitoriF, subCode, subHojo);
    EXPECT_TRUE(core::WorkJournal::pending().has_value()) << "the ledgers built the work journal";
    core::WorkJournal::ensureBuilt();
    ASSERT_FALSE(core::WorkJournal::pending().has_value());
    const QStringList fromWorkJournal = everyLedger(scope, naitoriF, subCode, subHojo);

    ASSERT_GT(fromWorkJournal.size(), 100);
    ASSERT_EQ(fromDataSet.size(), fromWorkJournal.size());
    for (qsizetype i = 0; i < fromDataSet.size(); ++i)
      ASSERT_EQ(fromDataSet[i].toStdString(), fromWorkJournal[i].toStdString()) << "row " << i;
  }
  db::setScanSplitFrom(0);
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
}

// Lines stored out of the ledger's order (a voucher of an early date entered
// last, then also one of a late date among the first rows): one ledger,
// written while the data set is still being read, gives the rows of the built
// work journal.
TEST(LedgerFromDataSetTest, LinesStoredOutOfOrderGiveTheRowsOfTheBuiltWorkJournal) {
  ScriptedUi ui;
  datagen::Options o;
  o.lines = 10000;
  GeneratedYear year(o);
  TDM& dm = year.dm();
  db::Query busiest(db::AAA);
  busiest.execOrThrow(QStringLiteral(
      "SELECT \"Lcode\", \"LHcode\", COUNT(*) FROM \"denpyou1\" WHERE \"FlgT\" = 1 AND "
      "\"LHcode\" <> '' GROUP BY 1, 2 ORDER BY 3 DESC LIMIT 1"));
  ASSERT_TRUE(busiest.next());
  const QString code = busiest.value(0).toString(), hojo = busiest.value(1).toString();
  busiest.finish();
  const QDate K = o.fiscalStart, E = K.addYears(1).addDays(-1);
  db::setScanSplitFrom(500);

  core::Scope scope;  // the run's
  const auto ledgers = [&] {
    QStringList out;
    books::State& s = books::state();
    for (const bool sub : {false, true}) {
      s = books::State();
      s.MotoCode = code;
      if (sub) s.MotoHojo = hojo;
      books::LedgerBuilder b(s, scope, false);
      int started = 0;
      b.beforeLedger = [&started] { ++started; };
      const books::Figures f = sub ? b.HojoMotoMake() : b.MotoMake();
      out << ledgerRows()
          << QStringLiteral("figures %1 %2 %3 %4")
                 .arg(f.count)
                 .arg(f.debit)
                 .arg(f.credit)
                 .arg(f.balance)
          // The ledger's own state is set once, also when its rows were made again.
          << QStringLiteral("ledger %1 %2 %3, started %4")
                 .arg(s.MotoCode, s.MotoHojo, s.MotoFlgC)
                 .arg(started);
    }
    return out;
  };
  CalcSteps steps;
  NoProgress progress;
  scope = runScope(departmentOfRun(1, 1), K, E);
  for (const auto& [pick, date] : {std::pair{"MAX", K}, std::pair{"MIN", E}}) {
    SCOPED_TRACE(pick);
    db::exec(
        db::AAA,
        QStringLiteral("UPDATE \"denpyou1\" SET \"hizuke\" = ? WHERE rowid = (SELECT %1(rowid) "
                       "FROM \"denpyou1\" WHERE \"FlgT\" = 1 AND \"Lcode\" = ? AND "
                       "\"LHcode\" = ?)")
            .arg(QLatin1String(pick)),
        {date.toString(Qt::ISODate), code, hojo});
    aggregation::AggregationRun::ledgerTrial(scope, dm.NaitoriMode, K, steps, progress);
    ASSERT_TRUE(core::WorkJournal::pending().has_value());
    const QStringList fromDataSet = ledgers();
    EXPECT_TRUE(core::WorkJournal::pending().has_value()) << "the ledgers built the work journal";
    core::WorkJournal::ensureBuilt();
    const QStringList fromWorkJournal = ledgers();

    ASSERT_GT(fromWorkJournal.size(), 3000);
    ASSERT_EQ(fromDataSet.size(), fromWorkJournal.size());
    for (qsizetype i = 0; i < fromDataSet.size(); ++i)
      ASSERT_EQ(fromDataSet[i].toStdString(), fromWorkJournal[i].toStdString()) << "row " << i;
  }
  db::setScanSplitFrom(0);
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
}

namespace {

// The ledgers of one account and one of its sub-accounts (each written while
// the data set is still being read), and of every account, with their
// figures.
QStringList accountLedgers(const core::Scope& o, const QString& code, const QString& hojo,
                           bool naitoriF) {
  QStringList out;
  books::State& s = books::state();
  const auto take = [&](const books::Figures& f) { out << rowsAndFigures(f); };
  s = books::State();
  s.MotoCode = code;
  take(books::LedgerBuilder(s, o, naitoriF).MotoMake());
  s = books::State();
  s.MotoCode = code;
  s.MotoHojo = hojo;
  take(books::LedgerBuilder(s, o, naitoriF).HojoMotoMake());
  s = books::State();
  s.MotoMode = 1;
  take(books::LedgerBuilder(s, o, naitoriF).MotoMake());
  return out;
}

}  // namespace

// Lines stored out of the ledger's order in several ways (vouchers entered
// late by a day, a week, a month; one on the date of the lines read before it;
// one of the first day entered last; one of the last day entered first; no
// order at all): the ledgers read from the data set give the rows of those
// built from the lines in order, whether the lines read ahead are taken early
// or each line read late moves lines given already (with lines the options
// leave out in every other case).
TEST(LedgerFromDataSetTest, LinesOutOfOrderInSeveralWaysGiveTheRowsOfLinesInOrder) {
  ScriptedUi ui;
  datagen::Options o;
  o.lines = 6000;
  GeneratedYear year(o);
  TDM& dm = year.dm();
  db::Query busiest(db::AAA);
  busiest.execOrThrow(QStringLiteral(
      "SELECT \"Lcode\", \"LHcode\", COUNT(*) FROM \"denpyou1\" WHERE \"FlgT\" = 1 AND "
      "\"LHcode\" <> '' GROUP BY 1, 2 ORDER BY 3 DESC LIMIT 1"));
  ASSERT_TRUE(busiest.next());
  const QString code = busiest.value(0).toString(), hojo = busiest.value(1).toString();
  busiest.finish();
  ASSERT_GT(db::scalar(db::AAA, "SELECT COUNT(*) FROM \"denpyou1\" WHERE \"FlgU\" = 1").toInt(), 0);
  const QDate K = o.fiscalStart, E = K.addYears(1).addDays(-1);
  db::exec(db::AAA, QStringLiteral("CREATE TEMP TABLE \"stored\" AS SELECT rowid AS \"r\", "
                                   "\"hizuke\" FROM \"denpyou1\""));
  db::setScanSplitFrom(500);

  // A line of the account: the first from a share of the journal's rows on.
  const auto lineFrom = [](double share) {
    return QStringLiteral(
               "(SELECT rowid FROM \"denpyou1\" WHERE rowid >= (SELECT MAX(rowid) * %1 "
               "FROM \"denpyou1\") AND \"FlgT\" = 1 AND (\"Lcode\" = :code OR "
               "\"Rcode\" = :code) ORDER BY rowid LIMIT 1)")
        .arg(share);
  };
  const QString ofAccount =
      QStringLiteral("\"FlgT\" = 1 AND (\"Lcode\" = :code OR \"Rcode\" = :code)");
  struct Case {
    const char* name;
    QStringList updates;
  };
  const Case cases[] = {
      {"one voucher a month late",
       {QStringLiteral("UPDATE \"denpyou1\" SET \"hizuke\" = date(\"hizuke\", '-1 month') WHERE "
                       "\"SNo\" = (SELECT \"SNo\" FROM \"denpyou1\" WHERE rowid = %1)")
            .arg(lineFrom(0.2))}},
      {"several late, one on the date of the lines read before it",
       {QStringLiteral("UPDATE \"denpyou1\" SET \"hizuke\" = date(\"hizuke\", '-7 days') WHERE "
                       "rowid = %1")
            .arg(lineFrom(0.4)),
        QStringLiteral("UPDATE \"denpyou1\" SET \"hizuke\" = date(\"hizuke\", '-2 months') WHERE "
                       "rowid = %1")
            .arg(lineFrom(0.6)),
        QStringLiteral("UPDATE \"denpyou1\" SET \"hizuke\" = date(\"hizuke\", '-1 day') WHERE "
                       "rowid IN (%1, %2)")
            .arg(lineFrom(0.8), lineFrom(0.85)),
        QStringLiteral("UPDATE \"denpyou1\" SET \"hizuke\" = (SELECT \"hizuke\" FROM \"denpyou1\" "
                       "d WHERE d.rowid < %1 AND d.\"hizuke\" < \"denpyou1\".\"hizuke\" AND "
                       "d.\"FlgT\" = 1 AND (d.\"Lcode\" = :code OR d.\"Rcode\" = :code) ORDER BY "
                       "d.rowid DESC LIMIT 1) WHERE rowid = %1")
            .arg(lineFrom(0.9))}},
      {"one of the first day entered last",
       {QStringLiteral("UPDATE \"denpyou1\" SET \"hizuke\" = :first WHERE rowid = (SELECT "
                       "MAX(rowid) FROM \"denpyou1\" WHERE %1)")
            .arg(ofAccount)}},
      {"one of the last day entered first",
       {QStringLiteral("UPDATE \"denpyou1\" SET \"hizuke\" = :last WHERE rowid = (SELECT "
                       "MIN(rowid) FROM \"denpyou1\" WHERE %1)")
            .arg(ofAccount)}},
      {"no order at all",
       {QStringLiteral("UPDATE \"denpyou1\" SET \"hizuke\" = date(:first, '+' || (rowid * 7919 "
                       "% 365) || ' days') WHERE %1")
            .arg(ofAccount)}},
  };
  CalcSteps steps;
  NoProgress progress;
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    db::exec(db::AAA, QStringLiteral("UPDATE \"denpyou1\" SET \"hizuke\" = (SELECT \"hizuke\" "
                                     "FROM \"stored\" WHERE \"r\" = \"denpyou1\".rowid)"));
    for (QString update : c.updates) {
      update.replace(QStringLiteral(":code"), u'\'' + code + u'\'')
          .replace(QStringLiteral(":first"), u'\'' + K.toString(Qt::ISODate) + u'\'')
          .replace(QStringLiteral(":last"), u'\'' + E.toString(Qt::ISODate) + u'\'');
      db::Query q(db::AAA);
      q.prepareOrThrow(update).execOrThrow();
      ASSERT_GT(q.rowsAffected(), 0) << c.name;
    }
    for (const bool readAhead : {false, true}) {
      const int leftOut = readAhead ? 0 : int(n % 2);
      SCOPED_TRACE(QStringLiteral("%1, read ahead %2, lines left out %3")
                       .arg(QLatin1String(c.name))
                       .arg(readAhead)
                       .arg(leftOut)
                       .toStdString());
      books::LedgerJournal::setReadAhead(readAhead);
      const core::Scope scope = runScope(departmentOfRun(1, 1), K, E, leftOut, leftOut);
      const bool naitoriF =
          aggregation::AggregationRun::ledgerTrial(scope, dm.NaitoriMode, K, steps, progress);
      ASSERT_TRUE(core::WorkJournal::pending().has_value());
      const QStringList fromDataSet = accountLedgers(scope, code, hojo, naitoriF);
      EXPECT_TRUE(core::WorkJournal::pending().has_value()) << "the ledgers built the work journal";
      core::WorkJournal::ensureBuilt();
      const QStringList inOrder = accountLedgers(scope, code, hojo, naitoriF);

      ASSERT_GT(inOrder.size(), 5000);
      ASSERT_EQ(fromDataSet.size(), inOrder.size());
      for (qsizetype i = 0; i < fromDataSet.size(); ++i)
        ASSERT_EQ(fromDataSet[i].toStdString(), inOrder[i].toStdString()) << "row " << i;
    }
  }
  books::LedgerJournal::setReadAhead(true);
  db::setScanSplitFrom(0);
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
}
