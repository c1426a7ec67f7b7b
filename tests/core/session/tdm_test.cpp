/*
 * Exercises the data module that DM() returns inside a TestDM environment. It checks how creation
 * and DataPath bind the HM, AAA and WWW connections to folders, and how ConstInitil and
 * ConstInitil2 fill the data set's rate and label arrays from the PM columns of the head table and
 * the journal lines. It also checks how the one-row head tables, Regist rows keyed by ID and BUMON
 * rows are read and written. Each test builds its own TestDM, so every test starts from empty
 * folders and DM() refers to that test's module. The helpers write and read journal lines directly
 * on the AAA connection.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "core/session/TDM.h"
#include "core/storage/RegistFields.h"
#include "platform/db/Db.h"
#include "support/TestDM.h"

namespace {

// Folders are compared by canonical path, so a trailing slash or a symbolic link cannot make two
// names of one folder differ; canonicalFilePath returns an empty string for a path that does not
// exist, so two missing paths would still compare equal.
QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// Writes one journal line with Sub_No 1 and FlgT 1 into denpyou1 on AAA; lflgs and rflgs become
// LflgS and RflgS, the two class columns that ConstInitil may shift, and the date places the line
// before or after the point where the shift starts.
void addLine(int sno, const QDate& date, int lflgs, int rflgs) {
  db::RecordWriter(db::AAA, QStringLiteral("denpyou1"))
      .insert({{"SNo", sno},
               {"Sub_No", 1},
               {"hizuke", date},
               {"LflgS", lflgs},
               {"RflgS", rflgs},
               {"FlgT", 1}});
}

// Reads back the LflgS and RflgS pair of the line with this SNo; gtest's ASSERT macros only work
// in functions returning void, so a missing row is reported through EXPECT_TRUE and the test
// carries on.
QPair<int, int> classesOf(int sno) {
  db::Query q(db::AAA);
  q.prepareOrThrow(R"(SELECT "LflgS", "RflgS" FROM "denpyou1" WHERE "SNo" = ?)");
  q.addBind(sno).execOrThrow();
  EXPECT_TRUE(q.next());
  return {q.value(0).toInt(), q.value(1).toInt()};
}

}  // namespace

TEST(TDM, CreationAndDataPathBindTheFolders) {
  // TestDM creates the module and installs it as DM(), so both references must name the same
  // object.
  TestDM t;
  TDM& dm = DM();
  EXPECT_EQ(&dm, &t.dm());
  EXPECT_EQ(canonical(dm.HomeDir), canonical(t.folders().programDir()));
  EXPECT_EQ(canonical(db::folderOf(db::HM)), canonical(t.folders().programDir()));
  EXPECT_EQ(dm.DataLock, -1);
  // kaiseiBi is already set right after creation, before any ConstInitil call.
  EXPECT_EQ(dm.dataSet()->kaiseiBi, QDate(2019, 10, 1));
  EXPECT_EQ(dm.CodeLen, 5);
  EXPECT_EQ(dm.Flg999Print, 1);
  EXPECT_EQ(dm.CurBumonCode, -1);
  // The private temporary folder: a name of its own, gone with the module.
  EXPECT_TRUE(QFileInfo(dm.tempDir()).isDir());
  // The folder name must not contain the "$$" sequence, so it is a name of its own for this
  // module.
  EXPECT_FALSE(dm.tempDir().contains(QStringLiteral("$$")));
  {
    // Calling DMCreate again replaces the temporary folder: the old one is deleted and a new one
    // with another name exists, so a path taken from tempDir() must not be kept across DMCreate.
    const QString first = dm.tempDir();
    dm.DMCreate();
    EXPECT_NE(dm.tempDir(), first);
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo(dm.tempDir()).isDir());
  }

  // A data folder that does not exist yet is created; the run options reset.
  dm.DataPathName = t.folders().root() + QStringLiteral("/2024/nested/");
  dm.SeiriMode = 2;
  dm.MikessaiMode = 1;
  // Besides creating the file, DataPath binds AAA to DataPathName and WWW to the work folder and
  // sets SeiriMode and MikessaiMode back to 0, which the checks below require.
  dm.DataPath();
  EXPECT_TRUE(QFileInfo(dm.DataPathName + QStringLiteral("data.db")).isFile());
  EXPECT_EQ(canonical(db::folderOf(db::AAA)), canonical(dm.DataPathName));
  EXPECT_EQ(canonical(db::folderOf(db::WWW)), canonical(t.folders().workDir()));
  EXPECT_EQ(dm.SeiriMode, 0);
  EXPECT_EQ(dm.MikessaiMode, 0);
}

// The rates depend on the date passed and on the calls made before: going forward sets the
// standard and the reduced values, and going back resets the standard set while only KeigenKeisu
// of the reduced set returns to 0.
TEST(TDM, ConstInitil2SwitchesAtTheRateChangeAndKeepsReducedRates) {
  TestDM t;
  TDM& dm = DM();
  // Before any later date the reduced values are still unset.
  dm.ConstInitil2(QDate(2019, 9, 30));
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.StdKeisu, 1.08);
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.KeigenKeisu, 0);
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.KeigenRitu, 0);

  dm.ConstInitil2(QDate(2019, 10, 1));
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.StdKeisu, 1.10);
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.StdRitu, 0.10);
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.KokuRitu, 0.078);
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.ChihouHiritu, 22.0 / 78.0);
  // After the switch KeigenKeisu is 1.08 and KeigenKokuRitu 0.0624, while the standard set moves
  // from 1.08 to 1.10.
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.KeigenKeisu, 1.08);
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.KeigenRitu, 0.08);
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.KeigenKokuRitu, 0.0624);
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.KeigenChihouHiritu, 22.0 / 78.0);
  // Slot 0 stays 0 and slots 1 and 2 both take the current standard multiplier.
  EXPECT_EQ(dm.dataSet()->rates.ZeiWarisu, (std::array<double, 3>{0, 1.10, 1.10}));

  // Going back after the forward call: KeigenRitu, KeigenKokuRitu and KeigenChihouHiritu keep the
  // values the forward call gave them (0.08, 0.0624, 22/78), while KeigenKeisu drops to 0, so the
  // result depends on the order of the calls.
  dm.ConstInitil2(QDate(2019, 9, 30));
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.StdKeisu, 1.08);
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.StdRitu, 0.08);
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.KokuRitu, 0.063);
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.ChihouHiritu, 17.0 / 63.0);
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.KeigenKeisu, 0);
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.KeigenRitu, 0.08);
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.KeigenKokuRitu, 0.0624);
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.KeigenChihouHiritu, 22.0 / 78.0);
  // Slots 1 and 2 follow the standard multiplier back to 1.08.
  EXPECT_EQ(dm.dataSet()->rates.ZeiWarisu, (std::array<double, 3>{0, 1.08, 1.08}));
}

// For each tax method the head gets PM3, PM9, PM5 and PM4, three journal lines are written, and
// ConstInitil runs twice; the second call must leave the classes and PM9 as the first one left
// them.
TEST(TDM, ConstInitilByTaxMethod) {
  struct Case {
    QVariant pm3, pm9, pm5;
    bool simplified;
    QVariant pm9After;
    int lflgsSep30;  // class 6 on 2019-09-30 afterwards
    int maxGyou;
  };
  const Case cases[] = {
      {QVariant(), QVariant(), QVariant(), false, QVariant(), 6, 20},  // new data set
      {0, 0, 1, false, 0, 6, 99},
      {1, 0, 0, true, 1, 7, 20},  // simplified, not yet converted: the shift runs
      {1, 1, 0, true, 1, 6, 20},  // already converted
      {2, 0, 0, true, 1, 6, 20},  // no tax: labels and mark, no shift
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(
        QStringLiteral("PM3=%1 PM9=%2").arg(c.pm3.toString(), c.pm9.toString()).toStdString());
    // A fresh TestDM per case, so the shift and the PM9 written by one case cannot carry into the
    // next.
    TestDM t;
    TDM& dm = DM();
    // PM4 is 2 in every case, and every case expects NaitoriMode 2 afterwards.
    dm.writeMHead({{"PM3", c.pm3}, {"PM9", c.pm9}, {"PM5", c.pm5}, {"PM4", 2}});
    addLine(1, QDate(2019, 9, 30), 6, 5);
    addLine(2, QDate(2019, 9, 29), 6, 6);
    addLine(3, QDate(2020, 1, 1), 12, 7);

    dm.ConstInitil();
    dm.ConstInitil();  // a second opening changes nothing more
    EXPECT_EQ(dm.MHead().value("PM9"), c.pm9After);
    EXPECT_EQ(classesOf(1), qMakePair(c.lflgsSep30, 5));
    EXPECT_EQ(classesOf(2), qMakePair(6, 6));
    EXPECT_EQ(classesOf(3), c.lflgsSep30 == 7 ? qMakePair(13, 8) : qMakePair(12, 7));
    EXPECT_EQ(dm.MaxGyou, c.maxGyou);
    EXPECT_EQ(dm.NaitoriMode, 2);
    // The two label sets fill different slots: the simplified set fills slot 0 with trailing
    // spaces kept and leaves slot 13 empty, while the general set fills slots 0 to 7 and 11 to 13
    // and leaves slot 10 empty.
    if (c.simplified) {
      EXPECT_EQ(dm.dataSet()->zeiKubunMei[0], QStringLiteral("非課税   "));
      EXPECT_EQ(dm.dataSet()->zeiKubunMei[1], QStringLiteral("率90(8%)"));
      EXPECT_EQ(dm.dataSet()->zeiKubunMei[6], QStringLiteral("率40(8%)"));
      EXPECT_EQ(dm.dataSet()->zeiKubunMei[7], QStringLiteral("率90(10%)"));
      EXPECT_EQ(dm.dataSet()->zeiKubunMei[12], QStringLiteral("率40(10%)"));
      EXPECT_TRUE(dm.dataSet()->zeiKubunMei[13].isEmpty());
    } else {
      const QStringList general = {"非課税",     "課　税",     "個別対応", "使途特定",
                                   "使途不特定", "その他特定", "その他２", ""};
      for (int i = 0; i < general.size(); ++i) EXPECT_EQ(dm.dataSet()->zeiKubunMei[i], general[i]);
      EXPECT_TRUE(dm.dataSet()->zeiKubunMei[10].isEmpty());
      EXPECT_EQ(dm.dataSet()->zeiKubunMei[11], QStringLiteral("軽減8%"));
      EXPECT_EQ(dm.dataSet()->zeiKubunMei[12], QStringLiteral("個別軽減8%"));
      EXPECT_EQ(dm.dataSet()->zeiKubunMei[13], QStringLiteral("特定軽減8%"));
    }
    // zeiRitu, kanniRitu and syohyoMei do not depend on the tax method: every case expects the
    // same values, with slot 2 of syohyoMei empty.
    EXPECT_EQ(dm.dataSet()->zeiRitu, (std::array<double, 7>{0, 0.05, 0.08, 0.10, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(dm.dataSet()->kanniRitu[4], 0.4);
    EXPECT_DOUBLE_EQ(dm.dataSet()->kanniRitu[12], 0.6);
    EXPECT_DOUBLE_EQ(dm.dataSet()->kanniRitu[13], 0);
    EXPECT_EQ(dm.dataSet()->syohyoMei[0], QStringLiteral("貸借対照表"));
    EXPECT_EQ(dm.dataSet()->syohyoMei[1], QStringLiteral("収支計算書"));
    EXPECT_TRUE(dm.dataSet()->syohyoMei[2].isEmpty());
    EXPECT_EQ(dm.dataSet()->syohyoMei[14], QStringLiteral("次年度予算内訳表"));
  }
}

// The general labels overwrite slots 1 to 7 and clear slot 10, but slots 8 and 9 keep the texts of
// the earlier simplified opening, so switching PM3 back does not reset the whole label array.
TEST(TDM, GeneralLabelsLeaveSlotsEightAndNineAsTheyWere) {
  TestDM t;
  TDM& dm = DM();
  dm.writeMHead({{"PM3", 1}, {"PM9", 1}});
  dm.ConstInitil();
  // Only PM3 is written here; PM9 keeps the 1 from the first step.
  dm.writeMHead({{"PM3", 0}});
  dm.ConstInitil();
  EXPECT_EQ(dm.dataSet()->zeiKubunMei[1], QStringLiteral("課　税"));
  EXPECT_TRUE(dm.dataSet()->zeiKubunMei[7].isEmpty());
  EXPECT_EQ(dm.dataSet()->zeiKubunMei[8], QStringLiteral("率80(10%)"));
  EXPECT_EQ(dm.dataSet()->zeiKubunMei[9], QStringLiteral("率70(10%)"));
  EXPECT_TRUE(dm.dataSet()->zeiKubunMei[10].isEmpty());
}

// The head tables keep one row that each write merges into, and a text longer than its column
// comes back shorter. Regist rows are created by their first write, even an empty one, and later
// writes merge into them.
TEST(TDM, OneRowTablesAndRegistRowsByID) {
  TestDM t;
  TDM& dm = DM();
  EXPECT_TRUE(dm.DS_head().isEmpty());
  // 施設名 gets 30 characters here and is read back below with only 20 of them.
  dm.writeDS_head({{"自期日", QDate(2023, 4, 1)}, {"施設名", QString(30, QChar(u'あ'))}});
  dm.writeDS_head({{"至期日", QDate(2024, 3, 31)}});
  // A count of one proves the second write updated the existing row instead of adding another.
  EXPECT_EQ(db::scalar(db::WWW, R"(SELECT COUNT(*) FROM "head")").toInt(), 1);
  const QSqlRecord head = dm.DS_head();
  EXPECT_EQ(head.value("自期日").toDate(), QDate(2023, 4, 1));
  EXPECT_EQ(head.value("至期日").toDate(), QDate(2024, 3, 31));
  EXPECT_EQ(head.value("施設名").toString(), QString(20, QChar(u'あ')));  // 40 bytes
  EXPECT_TRUE(dm.MHead().isEmpty());  // the data set's head is another table
  // An unknown column name makes the write throw db::DbError instead of being ignored.
  EXPECT_THROW(dm.writeDS_head({{"no such column", 1}}), db::DbError);

  EXPECT_FALSE(dm.readRegist(3759).has_value());
  dm.writeRegist(3759, {{"P1", 2}, {"S1", "abc"}});
  // The second write only sets P2, and P1 and S1 from the first write survive it.
  dm.writeRegist(3759, {{"P2", 1}});
  // An empty field list still creates the row with ID 202, so the table ends with exactly two
  // rows.
  dm.writeRegist(202, {});
  const auto row = dm.readRegist(3759);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->value("P1").toInt(), 2);
  EXPECT_EQ(row->value("P2").toInt(), 1);
  EXPECT_EQ(row->value("S1").toString(), QStringLiteral("abc"));
  // A column never written reads back null, not 0.
  EXPECT_TRUE(row->value("P3").isNull());
  EXPECT_TRUE(dm.readRegist(202).has_value());
  EXPECT_EQ(db::scalar(db::HM, R"(SELECT COUNT(*) FROM "Regist")").toInt(), 2);

  // HeadM on HM is a head table of its own, read back through HeadM().
  dm.writeHeadM({{"法人名", "ぬらぽて労組"}, {"PM12", 3}});
  EXPECT_EQ(dm.HeadM().value("PM12").toInt(), 3);
}

// A form's options read from and written to its Regist row through one list:
// an empty column or a missing row keeps the form's default.
TEST(TDM, RegistOptionsKeepTheirDefaultsWhereTheRowIsEmpty) {
  // The form's defaults: loadRegistOptions starts from a default-built Options and replaces only
  // the members whose column supplies a value.
  struct Options {
    int range = 1;
    int shading = 0;
    QString spacing = QStringLiteral("1.0");
  };
  namespace regist = core::tables::hm::Regist;
  // Each entry pairs a Regist column with a member of Options; no rule is given here, and under
  // that rule a null column keeps the default.
  const core::RegistOption<Options> list[] = {{regist::P2, &Options::range},
                                              {regist::P8, &Options::shading},
                                              {regist::S1, &Options::spacing}};
  TestDM t;
  TDM& dm = DM();
  // No row with ID 4001 exists yet; the load returns the defaults and, as checked below, does not
  // create the row.
  Options o = core::loadRegistOptions<Options>(4001, list);
  EXPECT_EQ(o.range, 1);
  EXPECT_EQ(o.spacing, QStringLiteral("1.0"));
  EXPECT_FALSE(dm.readRegist(4001).has_value());

  // Only P8 is set; P2 and S1 remain null, so range and spacing keep their defaults.
  dm.writeRegist(4001, {{"P8", 2}});
  o = core::loadRegistOptions<Options>(4001, list);
  EXPECT_EQ(o.range, 1);
  EXPECT_EQ(o.shading, 2);
  EXPECT_EQ(o.spacing, QStringLiteral("1.0"));

  // Saving writes every listed column, stores 0 as a value and not as null, and leaves unlisted
  // columns such as P1 null.
  core::saveRegistOptions<Options>(4001, list, {3, 0, QStringLiteral("1.5")});
  const auto row = dm.readRegist(4001);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->value("P2").toInt(), 3);
  EXPECT_EQ(row->value("P8").toInt(), 0);
  EXPECT_FALSE(row->value("P8").isNull());
  EXPECT_EQ(row->value("S1").toString(), QStringLiteral("1.5"));
  EXPECT_TRUE(row->value("P1").isNull());
  o = core::loadRegistOptions<Options>(4001, list);
  EXPECT_EQ(o.range, 3);
  EXPECT_EQ(o.spacing, QStringLiteral("1.5"));
}

// An empty text may keep the default too, a choice read outside its numbers keeps
// the default, and an option may be written without ever being read back (the
// form starts from its default at every show).
TEST(TDM, RegistOptionsOfTheirOwnRules) {
  struct Options {
    int colour = 1;
    int order = 1;
    int layout = 0;
    QString margin = QStringLiteral("15");
    QString spacing = QStringLiteral("5");
  };
  namespace regist = core::tables::hm::Regist;
  // SavedOnly writes colour but the load never reads it back. The number after Plain bounds the
  // choices: order refuses 2, and layout accepts 10 but refuses -1. EmptyKeepsDefault makes an
  // empty S4 keep the margin default, while the S1 entry has no such rule.
  const core::RegistOption<Options> list[] = {
      {regist::P8, &Options::colour, core::RegistRule::SavedOnly},
      {regist::P2, &Options::order, core::RegistRule::Plain, 1},
      {regist::P1, &Options::layout, core::RegistRule::Plain, 10},
      {regist::S4, &Options::margin, core::RegistRule::EmptyKeepsDefault},
      {regist::S1, &Options::spacing}};
  TestDM t;
  core::saveRegistOptions<Options>(4002, list,
                                   {0, 1, 10, QStringLiteral("20"), QStringLiteral("4")});
  const auto row = DM().readRegist(4002);
  ASSERT_TRUE(row.has_value());
  // colour was saved as 0 even though no load will ever read it.
  EXPECT_EQ(row->value("P8").toInt(), 0);  // written
  Options o = core::loadRegistOptions<Options>(4002, list);
  EXPECT_EQ(o.layout, 10);  // the last choice is a choice
  // Empty texts, as a file written elsewhere may hold them, and choices out of range.
  db::exec(
      db::HM,
      QStringLiteral(
          R"(UPDATE "Regist" SET "S4" = '', "S1" = '', "P2" = 2, "P1" = -1 WHERE "ID" = 4002)"));
  o = core::loadRegistOptions<Options>(4002, list);
  EXPECT_EQ(o.colour, 1);  // not read back
  EXPECT_EQ(o.order, 1);   // outside the choices: the default
  EXPECT_EQ(o.layout, 0);
  EXPECT_EQ(o.margin, QStringLiteral("15"));  // empty keeps the default
  EXPECT_EQ(o.spacing, QString());            // empty is a value
}

// countBumon counts every BUMON row, including code 0, and also stores the result in BumonCount.
// bumonRows returns the rows ordered by code whatever the insert order, and bumonRow returns an
// empty optional for an unknown code.
TEST(TDM, DepartmentsInCodeOrderAndTheirCount) {
  TestDM t;
  TDM& dm = DM();
  db::RecordWriter w(db::AAA, QStringLiteral("BUMON"));
  w.insert({{"code", 2}, {"Bumonmei", "二"}, {"F1", 1}});
  // Rows are inserted out of code order, so the order of bumonRows is really tested.
  w.insert({{"code", 0}, {"Bumonmei", "合　計"}, {"F1", 0}});
  w.insert({{"code", 1}, {"Bumonmei", "一"}, {"F1", 1}});
  EXPECT_EQ(dm.countBumon(), 3);
  EXPECT_EQ(dm.BumonCount, 3);
  const QList<QSqlRecord> rows = dm.bumonRows();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].value("code").toInt(), 0);
  EXPECT_EQ(rows[2].value("Bumonmei").toString(), QStringLiteral("二"));
  EXPECT_EQ(dm.bumonRow(1)->value("Bumonmei").toString(), QStringLiteral("一"));
  EXPECT_FALSE(dm.bumonRow(7).has_value());
}
