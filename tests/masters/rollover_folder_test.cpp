// The new year's folder of a roll-over: a long name (60 kanji) is listed and
// remembered whole and opens again; a name the program folder cannot hold
// whole is refused before anything is made; and the folder is open to whom
// the closing year's folder was.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <memory>

#include "aggregation/U_Calc1.h"
#include "core/DataFolder.h"
#include "core/DataPathChoice.h"
#include "core/DataSetOpen.h"
#include "core/TDM.h"
#include "masters/NewYearRollover.h"
#include "masters/screens/RolloverModule.h"
#include "platform/db/Db.h"
#include "platform/db/EnginePath.h"
#include "support/GeneratedYear.h"
#include "support/ScriptedUi.h"

namespace {

namespace fs = std::filesystem;
using Outcome = masters::NewYearRollover::Outcome;

// 60 kanji: 120 bytes in the Japanese code page.
const QString kLongName = QStringLiteral("労働組合会計年度資料保存").repeated(5);

class RolloverFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    datagen::Options o;
    o.departments = 1;
    o.content = datagen::Content::ChartOnly;
    o.fiscalStart = QDate(2023, 4, 1);
    year_ = std::make_unique<GeneratedYear>(folders_.programDir(), o);
    calc1_ = std::make_unique<TCalc1>();
  }
  void TearDown() override {
    calc1_.reset();
    year_.reset();
  }
  TDM& dm() { return year_->dm(); }
  QString programDir() const { return year_->summary().programDir; }
  QString pathName1() { return dm().HeadM().value(QStringLiteral("PathName1")).toString(); }
  static fs::perms permissionsOf(const QString& folder) {
    return fs::status(fs::path(folder.toStdU16String())).permissions();
  }
  Outcome rollOver(const QString& folder, const QDate& boundary) {
    ui_.answer(core::Answer::Yes);
    return masters::rolloverOf(dm()).run(folder, boundary);
  }

  TestFolders folders_;
  ScriptedUi ui_;
  std::unique_ptr<GeneratedYear> year_;
  std::unique_ptr<TCalc1> calc1_;
};

TEST_F(RolloverFolderTest, ALongNewFolderIsListedAndRememberedWholeAndOpensAgain) {
  ASSERT_EQ(rollOver(kLongName, QDate(2024, 3, 31)), Outcome::Done) << ui_.lastText().toStdString();
  const QString stored = kLongName + QDir::separator();
  ASSERT_FALSE(core::PathRecList::rows().isEmpty());
  EXPECT_EQ(core::PathRecList::rows().last().path, stored);
  EXPECT_EQ(pathName1(), stored);
  EXPECT_EQ(dm().DataPathName, stored);

  // Chosen again from the list and opened as at the next start.
  dm().DataPathName = QStringLiteral("2023/");
  core::PathRecList list(dm().HomeDir);
  ASSERT_TRUE(list.select(core::PathRecList::rows().last().path)) << ui_.lastText().toStdString();
  EXPECT_EQ(pathName1(), stored);
  EXPECT_EQ(list.chosen(), stored);
  dm().DataPathName = list.chosen();
  core::DataSetOpener(dm()).open();
  EXPECT_EQ(QDir(db::folderOf(db::AAA)).canonicalPath(),
            QDir(programDir() + kLongName).canonicalPath());
  EXPECT_EQ(db::dateFromSql(dm().MHead().value(QStringLiteral("会計期首"))), QDate(2024, 4, 1));
}

TEST_F(RolloverFolderTest, ANameTheProgramFolderCannotHoldWholeIsRefusedBeforeAnything) {
  QStringList parts;
  for (int i = 0; i < 42; ++i) parts << kLongName.left(50);  // 4,200 bytes
  const QString before = pathName1();
  const qsizetype years = core::PathRecList::rows().size();
  EXPECT_EQ(masters::rolloverOf(dm()).run(parts.join(QDir::separator()), QDate(2024, 3, 31)),
            Outcome::Refused);
  EXPECT_EQ(ui_.texts(), QStringList{core::dataFolderNameTooLongText(4096)});
  EXPECT_FALSE(QFileInfo::exists(programDir() + kLongName.left(50)));
  EXPECT_EQ(pathName1(), before);
  EXPECT_EQ(core::PathRecList::rows().size(), years);
}

// A name the program folder holds whole (in the Japanese code page) but whose
// data file SQLite cannot open (in UTF-8, with the folders above it): two
// folders of 85 kanji, each the most a folder name takes. Refused before
// anything is made, the closing year still open.
TEST_F(RolloverFolderTest, ANameTooLongForSQLiteIsRefusedBeforeAnything) {
  const QString kanji85 = QStringLiteral("労働組合会計年度資料保存用").repeated(7).left(85);
  const QString name = kanji85 + QDir::separator() + kanji85;
  ASSERT_FALSE(core::dataFolderPathFits(core::resolve(programDir(), name)));
  const QString before = pathName1();
  const qsizetype years = core::PathRecList::rows().size();
  EXPECT_EQ(masters::rolloverOf(dm()).run(name, QDate(2024, 3, 31)), Outcome::Refused);
  EXPECT_EQ(ui_.texts(), QStringList{core::dataFolderPathTooLongText()});
  EXPECT_FALSE(QFileInfo::exists(programDir() + kanji85));
  EXPECT_EQ(pathName1(), before);
  EXPECT_EQ(core::PathRecList::rows().size(), years);
  EXPECT_EQ(QDir(db::folderOf(db::AAA)).canonicalPath(),
            QDir(year_->summary().dataDir).canonicalPath());
}

// A name whose new folder's data file SQLite opens, but not that of the
// working folder beside it, where the year is built ("." + name +
// "-rollover-XXXXXX"): refused as well, not stopped halfway.
TEST_F(RolloverFolderTest, ANameWhoseWorkingFolderIsTooLongIsRefused) {
  const QString base = QDir(programDir()).canonicalPath();
  // The folders below the program folder, each separator counted.
  int room = db::enginePathLimit() - int(QFile::encodeName(base).size()) -
             int(QStringLiteral("/data.db").size());
  QStringList parts;
  while (room > 0) {
    const int n = room > 201 ? 150 : room - 1;
    parts << QString(n, u'y');
    room -= n + 1;
  }
  ASSERT_GE(parts.last().size(), 1);
  const QString name = parts.join(QDir::separator());
  ASSERT_TRUE(core::dataFolderPathFits(core::resolve(programDir(), name)));
  EXPECT_EQ(masters::rolloverOf(dm()).run(name, QDate(2024, 3, 31)), Outcome::Refused);
  EXPECT_EQ(ui_.texts(), QStringList{core::dataFolderPathTooLongText()});
  EXPECT_FALSE(QFileInfo::exists(programDir() + parts.first()));
}

#ifdef Q_OS_UNIX
TEST_F(RolloverFolderTest, TheNewFolderHasTheClosingFoldersPermissions) {
  const fs::perms groupShare = fs::perms::owner_all | fs::perms::group_all |
                               fs::perms::others_read | fs::perms::others_exec | fs::perms::set_gid;
  const fs::perms groupRead = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
  const struct {
    const char* closing;
    const char* next;
    QDate boundary;
    fs::perms perms;
  } years[] = {{"2023", "2024", QDate(2024, 3, 31), groupRead},
               {"2024", "2025", QDate(2025, 3, 31), groupShare}};
  for (const auto& y : years) {
    SCOPED_TRACE(y.next);
    const QString closing = programDir() + QString::fromLatin1(y.closing);
    fs::permissions(fs::path(closing.toStdU16String()), y.perms);
    ASSERT_EQ(permissionsOf(closing), y.perms);
    ASSERT_EQ(rollOver(QString::fromLatin1(y.next), y.boundary), Outcome::Done)
        << ui_.lastText().toStdString();
    EXPECT_EQ(permissionsOf(programDir() + QString::fromLatin1(y.next)), y.perms);
  }
}
#endif

}  // namespace
