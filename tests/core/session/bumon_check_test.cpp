/*
 * Tests TDM::BumonChk, the department check: choosing a department fills the current-department
 * fields and modes from BUMON and head. A summary department shows the merge screen registered as
 * Theigou unless the check suppresses it or asks for apportionment. The check refills the work
 * database's print head, and department passwords are kept as hashes and compared against the
 * login key. Each change yields a new shared data-set value while values already held stay as they
 * were. The fixture seeds three departments and a head row, and replaces Theigou with a counter
 * that records the current code and returns dialogResult; a nonzero result makes the check fail.
 */
#include <gtest/gtest.h>

#include "core/services/PasswordHash.h"
#include "core/services/ScreenRegistry.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "support/QtPrint.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

namespace {

class BumonChkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exec(db::AAA, "INSERT INTO BUMON (code, Bumonmei, F1, F4) VALUES (0, '合　計', NULL, NULL)");
    exec(db::AAA, "INSERT INTO BUMON (code, Bumonmei, F1, F4) VALUES (1, '本部', NULL, 1)");
    // Department 2 is the input department (F1 = 1, level 2). Its full-width spaces are trimmed
    // and the inner one becomes a half-width space, giving "本部 会計".
    exec(db::AAA, "INSERT INTO BUMON (code, Bumonmei, F1, F4) VALUES (2, '　本部　会計 ', 1, 2)");
    exec(db::AAA,
         "INSERT INTO head (法人名, 代表者, 住所, 会計期首, 自期日, 至期日, 職印１, PM1, PM2) "
         "VALUES ('データの法人', '山田', '東京都', '2024-04-01', '2024-04-01', '2025-03-31', "
         "'印A', 1, 1)");
    core::screens().add(QStringLiteral("Theigou"), [this](QWidget*) {
      ++dialogShown;
      seenInDialog = t.dm().CurBumonCode;
      return dialogResult;
    });
    // The login's corporate name differs from head's, so the refill test can show which one the
    // work head takes.
    t.dm().HoujinMei = QStringLiteral("ログインの法人");
  }
  void TearDown() override { core::screens().remove(QStringLiteral("Theigou")); }

  static void exec(const QString& c, const QString& sql, const QVariantList& binds = {}) {
    db::exec(c, sql, binds);
  }
  // Reads one column of the work database's head; quoteId keeps the Japanese column names valid in
  // the SQL.
  static QString workHead(const QString& column) {
    return db::scalar(db::WWW, QStringLiteral("SELECT %1 FROM head").arg(db::quoteId(column)))
        .toString();
  }

  TestDM t;
  ScriptedUi ui;
  int dialogShown = 0;
  int dialogResult = 0;
  // -1 means the dialog never ran.
  int seenInDialog = -1;
};

TEST_F(BumonChkTest, InputDepartmentBecomesCurrent) {
  TDM& dm = t.dm();
  ASSERT_TRUE(dm.BumonChk(true, 2));
  EXPECT_EQ(dm.BumonCount, 3);
  EXPECT_EQ(dm.CurBumonCode, 2);
  EXPECT_EQ(dm.CurBumonStr, "2");
  EXPECT_EQ(dm.CurBumonName, "本部 会計");
  EXPECT_EQ(dm.SelBumonCode, 2);
  EXPECT_EQ(dm.BumonMode, 1);
  EXPECT_EQ(dm.BumonF1, 1);
  EXPECT_EQ(dm.BumonLevel, 2);
  EXPECT_EQ(dm.RenbanMode, 1);
  EXPECT_EQ(dm.SeirekiMode, 1);
  EXPECT_EQ(dm.KaikeiKisyu, QDate(2024, 4, 1));
  EXPECT_EQ(dialogShown, 0);
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(BumonChkTest, SummaryDepartmentRefusedWhereAnInputDepartmentIsNeeded) {
  TDM& dm = t.dm();
  // Department 1 has a NULL F1, so it is refused when an input department is required; the current
  // code stays -1 and no dialog is shown.
  EXPECT_FALSE(dm.BumonChk(true, 1));
  EXPECT_EQ(ui.texts(), QStringList{"ここは入力部門ではないので、選択できません。"});
  EXPECT_EQ(dm.CurBumonCode, -1);
  EXPECT_EQ(dialogShown, 0);
}

TEST_F(BumonChkTest, SummaryDepartmentShowsTheMergeDialogAndCancelStops) {
  TDM& dm = t.dm();
  dialogResult = 1;
  // A result of 1 from the dialog fails the check after it was shown once. seenInDialog = 1 shows
  // the current code was set before the dialog ran.
  EXPECT_FALSE(dm.BumonChk(false, 1));
  EXPECT_EQ(dialogShown, 1);
  EXPECT_EQ(seenInDialog, 1);
  EXPECT_EQ(dm.BumonMode, 0);

  dialogResult = 0;
  EXPECT_TRUE(dm.BumonChk(false, 1));
  EXPECT_EQ(dialogShown, 2);

  // Suppressed for the call that asks, and only for it.
  EXPECT_TRUE(dm.BumonChk(false, 0, {.withoutMergeDialog = true}));
  EXPECT_EQ(dialogShown, 2);
  EXPECT_EQ(dm.BumonMode, 0);
  EXPECT_EQ(dm.CurBumonName, "合 計");
  EXPECT_TRUE(dm.BumonChk(false, 0));
  EXPECT_EQ(dialogShown, 3);
}

TEST_F(BumonChkTest, AutomaticApportionmentNamesTheDepartmentAndSetsMode999) {
  TDM& dm = t.dm();
  // Apportionment skips the dialog, sets mode 999, and writes the name into the work head's 施設名.
  EXPECT_TRUE(dm.BumonChk(false, 0, {.apportionment = true}));
  EXPECT_EQ(dm.CurBumonName, "自動按分");
  EXPECT_EQ(dm.BumonMode, 999);
  EXPECT_EQ(dialogShown, 0);
  EXPECT_EQ(workHead("施設名"), "自動按分");
  // A check that does not ask for it takes department 0 as itself.
  EXPECT_TRUE(dm.BumonChk(false, 0));
  EXPECT_EQ(dm.CurBumonName, "合 計");
  EXPECT_EQ(dm.BumonMode, 0);
}

TEST_F(BumonChkTest, PrintHeadRefillFillsEmptyColumnsAndAlwaysTakesSealsAndNames) {
  // An old work head row is placed first. After the check there is still one row: NULL or empty
  // columns such as 住所 and 至期日 are filled, non-empty ones such as 代表者 are kept, and 法人名, 施設名, the
  // seals and 会計期首 are always replaced, 職印２ with NULL.
  exec(db::WWW,
       "INSERT INTO head (法人名, 施設名, 代表者, 住所, 電話, 自期日, 至期日, 職印１, 職印２, "
       "会計期首) "
       "VALUES ('古い', '古い', '前の代表', '', NULL, '2024-06-01', NULL, '古印', '古印２', "
       "'2023-04-01')");
  ASSERT_TRUE(t.dm().BumonChk(true, 2));
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM head").toInt(), 1);
  const QList<QPair<QString, QVariant>> expected = {{"法人名", "ログインの法人"},
                                                    {"施設名", "本部 会計"},
                                                    {"代表者", "前の代表"},
                                                    {"住所", "東京都"},
                                                    {"電話", QVariant()},
                                                    {"自期日", "2024-06-01"},
                                                    {"至期日", "2025-03-31"},
                                                    {"職印１", "印A"},
                                                    {"職印２", QVariant()},
                                                    {"会計期首", "2024-04-01"},
                                                    {"PM1", 1}};
  for (const auto& [column, value] : expected) {
    const QVariant got =
        db::scalar(db::WWW, QStringLiteral("SELECT %1 FROM head").arg(db::quoteId(column)));
    // A null expected value is checked with isNull, since toString would make NULL and an empty
    // text look alike.
    if (value.isNull())
      EXPECT_TRUE(got.isNull()) << column.toStdString();
    else
      EXPECT_EQ(got.toString(), value.toString()) << column.toStdString();
  }
}

TEST_F(BumonChkTest, DepartmentPasswordsAreKeptAndComparedAsHashes) {
  TDM& dm = t.dm();
  core::PasswordHash::setIterations(500);  // the rounds do not change what matches
  dm.BumonPassF = 1;
  exec(db::AAA, "UPDATE BUMON SET F2 = 12 WHERE code = 2");

  // The texts are compared as texts: "0012" does not match 12 although the numbers are equal.
  dm.setLoginKey(core::LoginKey(QStringLiteral("0012")));  // the texts differ: refused
  EXPECT_FALSE(dm.BumonChk(true, 2));
  EXPECT_EQ(ui.lastText(), "権限がないので、選択できません。");
  // The clear value is gone from the table.
  EXPECT_EQ(db::scalar(db::AAA, "SELECT F2 FROM BUMON WHERE code = 2").toInt(), 1);
  EXPECT_TRUE(db::scalar(db::AAA, "SELECT F2Hash FROM BUMON WHERE code = 2")
                  .toString()
                  .startsWith(QStringLiteral("pbkdf2-sha256$")));

  dm.setLoginKey(core::LoginKey(QStringLiteral("12")));
  EXPECT_TRUE(dm.BumonChk(true, 2));

  // A department without a password accepts only an empty login text.
  dialogResult = 0;
  // Department 1 has no password, so the key "12" is refused and only the empty key passes.
  EXPECT_FALSE(dm.BumonChk(false, 1));
  dm.setLoginKey(core::LoginKey());
  EXPECT_TRUE(dm.BumonChk(false, 1));

  // Without department passwords in force nothing is asked.
  dm.BumonPassF = 0;
  dm.setLoginKey(core::LoginKey(QStringLiteral("0012")));
  // With BumonPassF at 0 even the wrong key passes.
  EXPECT_TRUE(dm.BumonChk(true, 2));
  core::PasswordHash::setIterations(core::PasswordHash::kDefaultIterations);
}

}  // namespace

TEST_F(BumonChkTest, DataSetValueIsMadeAnewAndOneHeldNeverChanges) {
  TDM& dm = t.dm();
  dm.RenbanMode = 0;
  dm.SeirekiMode = 0;
  dm.KaikeiKisyu = QDate(2023, 4, 1);
  const std::shared_ptr<const core::OpenDataSet> held = dm.dataSet();
  EXPECT_EQ(dm.dataSet(), held);  // nothing changed: the same value
  const core::OpenDataSet before = *held;

  // The department check sets the numbering, the date style and the fiscal
  // year's start from the data set's head.
  ASSERT_TRUE(dm.BumonChk(true, 2));
  const std::shared_ptr<const core::OpenDataSet> checked = dm.dataSet();
  ASSERT_NE(checked, held);
  EXPECT_EQ(checked->renbanMode, 1);
  EXPECT_EQ(checked->seirekiMode, 1);
  EXPECT_EQ(checked->kaikeiKisyu, QDate(2024, 4, 1));
  EXPECT_EQ(checked->dspDate(QDate(2024, 4, 1), 0), dm.dspDate(QDate(2024, 4, 1), 0));
  EXPECT_EQ(checked->syohyoMei, before.syohyoMei);  // what the check leaves stays
  // The value the screen held is as it was.
  EXPECT_EQ(held->renbanMode, 0);
  EXPECT_EQ(held->seirekiMode, 0);
  EXPECT_EQ(held->kaikeiKisyu, QDate(2023, 4, 1));
  EXPECT_EQ(held->dspDate(QDate(2024, 4, 1), 0), before.dspDate(QDate(2024, 4, 1), 0));

  // The lock, as the opening reads it.
  dm.DataLock = 1;
  const std::shared_ptr<const core::OpenDataSet> locked = dm.dataSet();
  EXPECT_TRUE(locked->locked);
  EXPECT_TRUE(locked->writeLocked());
  EXPECT_FALSE(checked->writeLocked());
  dm.DataLock = -1;
  EXPECT_FALSE(dm.dataSet()->writeLocked());
  EXPECT_TRUE(locked->writeLocked());

  // The rates of a date: a new value too.
  dm.ConstInitil2(QDate(2019, 9, 30));
  const std::shared_ptr<const core::OpenDataSet> rated = dm.dataSet();
  dm.ConstInitil2(QDate(2019, 10, 1));
  EXPECT_DOUBLE_EQ(rated->rates.StdKeisu, 1.08);
  EXPECT_DOUBLE_EQ(dm.dataSet()->rates.StdKeisu, 1.10);
}
