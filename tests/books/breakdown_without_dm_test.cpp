// The department breakdown computed with no shared data module alive: the
// steps of the breakdown's run over a generated year opened on its folders
// alone, with the scope of the summary department as a plain value. The columns
// they return and every row of the table match those of the same year computed
// with the module.

#include <gtest/gtest.h>

#include <QDir>

#include "GeneratedBreakdown.h"
#include "aggregation/AggregationRun.h"
#include "aggregation/ModuleBreakdownSteps.h"
#include "core/services/Scope.h"
#include "core/session/TDM.h"
#include "core/storage/SharedRows.h"
#include "core/storage/TableMaker.h"
#include "platform/db/Db.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"

namespace {

class NoProgress : public aggregation::RunProgress {
 public:
  void start(int) override {}
  void step(int) override {}
  void end() override {}
};

datagen::Options generated() {
  datagen::Options o;
  o.departments = 3;
  o.lines = 600;
  return o;
}

// Every row of `utiwake` in key order, one text a row.
QStringList breakdownRows() {
  QStringList rows;
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT * FROM \"utiwake\" ORDER BY \"kubun\", \"code\""));
  while (q.next()) {
    QStringList cells;
    for (int c = 0; c < q.raw().record().count(); ++c)
      cells << (q.value(c).isNull() ? QStringLiteral("-") : q.value(c).toString());
    rows << cells.join(u'|');
  }
  return rows;
}

struct Computed {
  aggregation::BreakdownColumns columns;
  QStringList rows;
};

// The year generated with o, opened on its folders without a module, the
// breakdown of the summary department computed over from … the year's end as
// the period dialog's run computes it.
Computed withoutModule(const datagen::Options& o, int RG3, const QDate& from) {
  TestFolders folders;
  const datagen::Summary year = datagen::generate(folders.programDir(), o);
  const QString previousDir = QDir::currentPath();
  QDir::setCurrent(year.programDir);
  Computed out;
  {
    QString error;
    EXPECT_TRUE(db::bindFolder(db::HM, year.programDir, &error)) << error.toStdString();
    EXPECT_TRUE(db::bindFolder(db::AAA, year.dataDir, &error)) << error.toStdString();
    EXPECT_TRUE(db::bindFolder(db::WWW, year.programDir + QStringLiteral("WKData/"), &error))
        << error.toStdString();
    TMakeTable::MkTableA();
    TMakeTable::MkTableW();
    db::exec(db::AAA, QStringLiteral("UPDATE \"BUMON\" SET \"F11\" = 1, \"F12\" = 1"));
    const QDate K = o.fiscalStart;
    const QDate E = K.addYears(1).addDays(-1);
    core::writePrintHead({{QStringLiteral("会計期首"), K},
                          {QStringLiteral("自期日"), from},
                          {QStringLiteral("至期日"), E},
                          {QStringLiteral("施設名"), QStringLiteral("合　計")}});
    const int naitoriMode = core::dataHead().value(QStringLiteral("PM4")).toInt();

    core::Scope scope;
    scope.department.code = 0;
    scope.department.str = QStringLiteral("0");
    scope.department.name = QStringLiteral("合　計");
    scope.department.mode = 0;
    scope.department.selected = 0;
    scope.from = from;
    scope.to = E;

    TCalc1 calc1;
    TCalc5 calc5;
    aggregation::ModuleBreakdownSteps steps(calc1, calc5);
    NoProgress lines;
    EXPECT_FALSE(hasDM());
    steps.makeDenpyou(scope);
    out.columns = steps.utiwakeCreateTable(scope, naitoriMode, RG3, true);
    steps.utiwakeCalc1(scope, naitoriMode, K, from, E, true, lines);
    steps.utiwakeCalc2(scope);
    steps.utiwakeCalc3();
    steps.utiwakeZero();
    EXPECT_FALSE(hasDM());
    out.rows = breakdownRows();
  }
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  QDir::setCurrent(previousDir);
  return out;
}

}  // namespace

TEST(BreakdownWithoutModuleTest, ColumnsAndFiguresMatchThoseComputedWithTheModule) {
  ScriptedUi ui;
  const datagen::Options o = generated();
  struct Case {
    int RG3;
    QDate from;
  } cases[] = {{0, o.fiscalStart}, {1, o.fiscalStart.addMonths(3)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.RG3);
    ASSERT_FALSE(hasDM());
    const Computed alone = withoutModule(o, c.RG3, c.from);
    ASSERT_TRUE(ui.texts().isEmpty()) << ui.lastText().toStdString();
    EXPECT_EQ(alone.columns.moneyFields,
              (QStringList{"部門1", "部門2", "部門3", "部門0", "naitori", "kei"}));
    EXPECT_EQ(alone.columns.map.UtiwakeCaption.mid(3), (QStringList{"合計", "内部取引消去", "計"}));
    ASSERT_FALSE(alone.rows.isEmpty());

    GeneratedBreakdown with(o, c.RG3, c.from);
    const aggregation::Columns& a = alone.columns.map;
    const aggregation::Columns& b = with.columns.map;
    EXPECT_EQ(alone.columns.moneyFields, with.columns.moneyFields);
    EXPECT_EQ(a.UtiwakeCaption, b.UtiwakeCaption);
    EXPECT_EQ(a.UtiwakeCount, b.UtiwakeCount);
    EXPECT_EQ(a.UtiwakeColumn, b.UtiwakeColumn);
    EXPECT_EQ(a.UtiwakeLevel, b.UtiwakeLevel);
    EXPECT_EQ(a.UtiwakeTarget11, b.UtiwakeTarget11);
    EXPECT_EQ(a.UtiwakeTarget920, b.UtiwakeTarget920);
    EXPECT_EQ(a.inputColumn, b.inputColumn);
    EXPECT_EQ(alone.rows, breakdownRows());
  }
}
