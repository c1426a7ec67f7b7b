#pragma once
// A generated data set whose top summary department (0) sums every input
// department, with the breakdown computed for the whole fiscal year as the
// breakdown period dialog leaves it: the table `utiwake` and the column
// globals of the computation module. Tests may change BUMON before the build.

#include <QDate>
#include <QDir>
#include <functional>
#include <memory>

#include "DataSetGenerator.h"
#include "aggregation/U_Calc1.h"
#include "aggregation/U_Calc5.h"
#include "core/TDM.h"
#include "core/U_MakeTable.h"
#include "platform/db/Db.h"
#include "support/TestFolders.h"

class GeneratedBreakdown {
 public:
  // departments input departments; lines 0 leaves the journal empty (chart,
  // departments and empty per-department copies only).
  explicit GeneratedBreakdown(int departments, qint64 lines,
                              const std::function<void()>& beforeBuild = {}) {
    previous_ = QDir::currentPath();
    datagen::Options o;
    o.departments = departments;
    o.lines = lines;
    if (lines == 0) o.content = datagen::Content::ChartOnly;
    const datagen::Summary s = datagen::generate(folders_.programDir(), o);
    QDir::setCurrent(s.programDir);
    dm_ = std::make_unique<TDM>();
    TDM& dm = *dm_;
    dm.DataPathName = s.dataDir;
    dm.WorkDir = s.programDir + QStringLiteral("WKData/");
    dm.DataPath();
    TMakeTable make;
    make.MkTableA();
    make.MkTableW();
    dm.ConstInitil();
    dm.HoujinMei = QStringLiteral("テスト労働組合");
    dm.CurBumonCode = dm.SelBumonCode = 0;
    dm.CurBumonStr = QStringLiteral("0");
    dm.CurBumonName = QStringLiteral("合　計");
    dm.BumonMode = 0;
    dm.BumonLevel = 0;
    db::exec(db::AAA, QStringLiteral("UPDATE \"BUMON\" SET \"F11\" = 1, \"F12\" = 1"));
    if (beforeBuild) beforeBuild();
    K = o.fiscalStart;
    E = o.fiscalStart.addYears(1).addDays(-1);
    dm.writeDS_head({{QStringLiteral("会計期首"), K},
                     {QStringLiteral("自期日"), K},
                     {QStringLiteral("至期日"), E},
                     {QStringLiteral("施設名"), dm.CurBumonName}});
    calc1_.makeDenpyou();
    calc5_.utiwakeCreateTable(0, true);
    calc5_.utiwakeCalc1(K, K, E, true);
    calc5_.utiwakeCalc2();
    calc5_.utiwakeCalc3();
    calc5_.utiwakeZero();
  }
  ~GeneratedBreakdown() {
    dm_.reset();
    for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
    QDir::setCurrent(previous_);
  }
  GeneratedBreakdown(const GeneratedBreakdown&) = delete;
  GeneratedBreakdown& operator=(const GeneratedBreakdown&) = delete;

  TDM& dm() { return *dm_; }
  const TestFolders& folders() const { return folders_; }
  QDate K, E;

 private:
  TestFolders folders_;
  QString previous_;
  std::unique_ptr<TDM> dm_;
  TCalc1 calc1_;
  TCalc5 calc5_;
};
