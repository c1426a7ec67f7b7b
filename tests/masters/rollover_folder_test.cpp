// The new year's folder of a roll-over: a long name (60 kanji) is listed and
// remembered whole and opens again; a name the program folder cannot hold
// whole is refused before anything is made; the folder and its files are open
// to whom the closing year's were, with their group and modes; and a folder
// that cannot take the new year is named with the cause.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <memory>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "aggregation/AccountTotals.h"
#include "core/session/DataPathChoice.h"
#include "core/session/DataSetOpen.h"
#include "core/session/TDM.h"
#include "core/storage/DataFolder.h"
#include "masters/NewYearRollover.h"
#include "masters/screens/RolloverModule.h"
#include "platform/db/Db.h"
#include "platform/db/EnginePath.h"
#include "support/GeneratedYear.h"
#include "support/ScriptedUi.h"
#include "support/SmallDisk.h"
#include "support/Unprivileged.h"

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

// A group this process belongs to other than its own: as root any group (a
// common one of the system), else one of its supplementary groups; -1 when
// there is none.
gid_t otherGroup() {
  if (::geteuid() == 0) {
    for (const char* name : {"staff", "users"})
      if (const struct group* g = ::getgrnam(name)) return g->gr_gid;
    return 1;  // daemon
  }
  gid_t groups[64];
  const int n = ::getgroups(64, groups);
  for (int i = 0; i < n; ++i)
    if (groups[i] != ::getegid()) return groups[i];
  return gid_t(-1);
}

struct Access {
  mode_t mode = 0;
  gid_t group = 0;
  friend bool operator==(const Access&, const Access&) = default;
};
std::ostream& operator<<(std::ostream& out, const Access& a) {
  return out << std::oct << a.mode << std::dec << " group " << a.group;
}
Access accessOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  return {mode_t(st.st_mode & 07777), st.st_gid};
}
void setAccess(const QString& path, const Access& a) {
  const QByteArray p = QFile::encodeName(path);
  ASSERT_EQ(::chown(p.constData(), uid_t(-1), a.group), 0) << path.toStdString();
  ASSERT_EQ(::chmod(p.constData(), a.mode), 0) << path.toStdString();
}

// A closing year shared by a group (the folder 02770, its data set 0660, a
// file of notes 0640, all of the group) gives a new year shared the same way:
// the folder and every file the roll-over writes there.
TEST_F(RolloverFolderTest, TheNewYearKeepsTheClosingYearsGroupAndModes) {
  const gid_t group = otherGroup();
  if (group == gid_t(-1)) GTEST_SKIP() << "this user belongs to no second group";
  const QString closing = programDir() + QStringLiteral("2023");
  {
    QFile notes(closing + QStringLiteral("/cyuki1.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("notes");
  }
  const struct {
    const char* name;
    Access access;
  } entries[] = {{"data.db", {0660, group}}, {"cyuki1.txt", {0640, group}}, {"", {02770, group}}};
  for (const auto& e : entries) {
    setAccess(closing + QLatin1Char('/') + QString::fromLatin1(e.name), e.access);
    ASSERT_EQ(accessOf(closing + QLatin1Char('/') + QString::fromLatin1(e.name)), e.access);
  }
  ASSERT_EQ(rollOver(QStringLiteral("2024"), QDate(2024, 3, 31)), Outcome::Done)
      << ui_.lastText().toStdString();
  const QString next = programDir() + QStringLiteral("2024");
  for (const auto& e : entries)
    EXPECT_EQ(accessOf(next + QLatin1Char('/') + QString::fromLatin1(e.name)), e.access) << e.name;
}

// A folder the user cannot write, and a disk without room for the new year,
// are named with their cause: never the closing year's data set, which stays
// as it was.
TEST_F(RolloverFolderTest, AFolderThatCannotTakeTheNewYearIsNamed) {
  const QString closingData = programDir() + QStringLiteral("2023/data.db");
  const qint64 closingSize = QFileInfo(closingData).size();
  // Root writes every folder: as root this case runs in a child of this
  // program as another user (with the rest of the test, its small disk apart).
  if (!rerunUnprivileged()) {
    SCOPED_TRACE("read-only folder");
    const QString shared = QDir::cleanPath(folders_.folder(QStringLiteral("shared")));
    {
      const ReadOnlyFolder readOnly(shared);
      ui_.clear();
      EXPECT_EQ(rollOver(shared + QStringLiteral("/2024"), QDate(2024, 3, 31)), Outcome::Stopped);
      EXPECT_EQ(ui_.lastText(), QStringLiteral("新年度のデータフォルダーを作成できませんでした。\n"
                                               "読み取り専用のため書き込めません：") +
                                    QDir::toNativeSeparators(shared));
    }
    EXPECT_TRUE(QDir(shared).isEmpty());
  }
  {
    SCOPED_TRACE("full disk");
    const QString small = QDir::cleanPath(folders_.folder(QStringLiteral("small")));
    const SmallDisk disk(small, 16);
    // Only root mounts a small file system; CI runs as root.
    EXPECT_TRUE(disk.mounted() || !runsAsRoot())
        << "no small file system at " << small.toStdString();
    if (disk.mounted()) {
      ui_.clear();
      EXPECT_EQ(rollOver(small + QStringLiteral("/2024"), QDate(2024, 3, 31)), Outcome::Stopped);
      EXPECT_EQ(ui_.lastText(), QStringLiteral("データフォルダーをコピーできませんでした。\n"
                                               "ディスクの空き容量が足りません：") +
                                    QDir::toNativeSeparators(small));
      EXPECT_FALSE(ui_.lastText().contains(QStringLiteral("2023")));
      EXPECT_TRUE(QDir(small).isEmpty());
    }
  }
  EXPECT_EQ(QFileInfo(closingData).size(), closingSize);
  EXPECT_EQ(QDir(db::folderOf(db::AAA)).canonicalPath(),
            QDir(programDir() + QStringLiteral("2023")).canonicalPath());
}
#endif

}  // namespace
