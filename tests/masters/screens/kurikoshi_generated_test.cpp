// The opening-balance screen on a generated data set: the stored balances and
// totals of every department are what a recalculation gives (the summary
// department by consolidation), and each department's opening balance sheet
// balances. With KAIKEI_KEEP_PRINTS set to a folder the screen and the print
// are kept there.

#include <gtest/gtest.h>

#include <QDir>

#include "core/session/TDM.h"
#include "masters/print/OpeningBalancePrint.h"
#include "masters/screens/U_kurikoshi.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "support/GeneratedYear.h"
#include "support/ScriptedUi.h"
#include "widgets/LibEdit.h"

namespace {

QString balances() {
  return db::scalar(db::AAA,
                    "SELECT group_concat(B_ID || '/' || code || ':' || ifnull(期首繰越, '-'), ';') "
                    "FROM (SELECT * FROM Mkamoku WHERE FlgB = 1 AND B_ID < 999 ORDER BY B_ID, "
                    "code)")
             .toString() +
         db::scalar(db::AAA,
                    "SELECT group_concat(B_ID || '/' || kamoku_CD || hojo_CD || ':' || "
                    "ifnull(期首繰越, '-'), ';') FROM (SELECT * FROM Mhojokamoku WHERE B_ID < 999 "
                    "ORDER BY 1, 2, 3)")
             .toString();
}

}  // namespace

TEST(KurikoshiGeneratedTest, StoredBalancesAreWhatTheRecalculationGivesAndTheSidesAgree) {
  ScriptedUi ui;
  datagen::Options options;
  options.lines = 50;
  options.departments = 3;
  GeneratedYear year(options);
  TDM& dm = year.dm();
  dm.ConstInitil();
  for (const QSqlRecord& b : dm.bumonRows()) {
    const int code = b.value(QStringLiteral("code")).toInt();
    if (code >= 0 && code <= 100) dm.BumonF1Tbl[std::size_t(code)] = b.value("F1").toInt();
  }
  ASSERT_TRUE(dm.BumonChk(true, 1));
  const QString before = balances();
  {
    Tkurikoshi s;
    for (int code : {1, 2, 3, 0}) {
      s.comboBox1Change(code);
      ASSERT_EQ(dm.CurBumonCode, code);
      const QString debit = s.findChild<TLibEdit*>("LibEdit1")->text();
      EXPECT_EQ(debit, s.findChild<TLibEdit*>("LibEdit2")->text()) << code;
      EXPECT_NE(debit, "0") << code;
    }
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join('\n').toStdString();
    if (const QString keep = qEnvironmentVariable("KAIKEI_KEEP_PRINTS"); !keep.isEmpty()) {
      s.comboBox1Change(1);
      s.resize(760, 720);
      s.show();
      s.grab().save(QDir(keep).filePath("kurikoshi_generated.png"));
      report::Report r;
      masters::kurikoshiprint::Options o;
      masters::kurikoshiprint::setUp(r, *dm.dataSet(), dm.scope(), o, 1);
      EXPECT_TRUE(r.exportPdf(QDir(keep).filePath("kurikoshi_generated.pdf")));
    }
    s.accept();
  }
  EXPECT_EQ(balances(), before);
}
