/*
 * Tests drive the backup form TdataBackUpB through its named child widgets: Edit2 holds the root,
 * the radio pair picks the mode, Button1 starts the copy and Button3 browses. ScriptedUi records
 * every message and answers questions, and FixedClock fixes the minute that names a time-stamped
 * copy. Each test checks the result on disk: the copied data.db is opened read-only for its
 * organisation name, plain files are compared byte for byte, and on Unix their modes and group are
 * compared. It also checks what the form stored in the head (PathName2, PM13). Failures are
 * provoked by swapping the copier through form.backup().copier, or with a read-only folder or a
 * small disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "corescreens/U_dataBackUpB.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "support/ScriptedUi.h"
#include "support/SmallDisk.h"
#include "support/TestDM.h"
#include "support/Unprivileged.h"
#include "widgets/LibEdit.h"

namespace {

// The whole text shown when the root is refused before any copying; kFailed instead starts every
// message about a copy that went wrong, and any cause is appended after a newline.
const QString kRefusal = QStringLiteral("保存先のデータパス名が正しくないので、確かめてください。");
const QString kFailed = QStringLiteral("保存先が正しくありません。");

// Every test starts from a data folder holding a head row with an organisation name, a top-level
// text file and a csv in a sub-folder, so a copy can be checked at the database, the top level and
// one folder down.
class Backup : public ::testing::Test {
 protected:
  void SetUp() override {
    db::exec(db::AAA, QStringLiteral("INSERT INTO \"head\" (\"法人名\") VALUES ('組合')"));
    writeFile(env.folders().dataDir() + QStringLiteral("cyuki1.txt"), "notes");
    QDir(env.folders().dataDir()).mkpath(QStringLiteral("sub"));
    writeFile(env.folders().dataDir() + QStringLiteral("sub/a.csv"), "1,2");
  }

  // Parent folders are made first so nested paths such as sub/a.csv can be written; an ASSERT here
  // only returns from this helper, not from the test.
  static void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A file that cannot be opened reads as empty, so a missing copy fails the comparison instead of
  // stopping the test.
  static QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The organisation name in the head of a copied data set ("" when it does not open).
  static QString houjinMeiOf(const QString& folder) {
    QString name;
    {
      // A separately named connection opened read-only leaves the default connection alone and
      // does not write to the copy it inspects.
      QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
      d.setDatabaseName(folder + QStringLiteral("data.db"));
      d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
      if (d.open()) {
        QSqlQuery q(d);
        if (q.exec(QStringLiteral("SELECT \"法人名\" FROM \"head\"")) && q.next())
          name = q.value(0).toString();
      }
      d.close();
    }
    // The inner scope has already destroyed d and q, so no handle to the "copy" connection is
    // alive when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("copy"));
    return name;
  }

  // The failed lookup is recorded together with the object name; a null pointer is still returned
  // to the caller.
  template <class T>
  T* child(TdataBackUpB& form, const char* name) {
    auto* w = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
  }
  // Mode 0 clicks RadioGroup1_0 (a new folder named by the minute under the root); any other value
  // clicks RadioGroup1_1 (copy straight into the root).
  void run(TdataBackUpB& form, const QString& root, int mode) {
    child<TLibEdit>(form, "Edit2")->setText(root);
    child<QRadioButton>(form, mode ? "RadioGroup1_1" : "RadioGroup1_0")->click();
    child<QPushButton>(form, "Button1")->click();
  }
  QVariant headM(const char* column) { return env.dm().HeadM().value(QString::fromLatin1(column)); }

  TestDM env;
  ScriptedUi ui;
  // At 09:30:41 the time-stamped folder is 保存/2024年05月01日09時30分: the seconds play no part in its
  // name.
  FixedClock clock{QDate(2024, 5, 1), QTime(9, 30, 41)};
  // chopped(1) drops the trailing separator, so root is written without one, as the form stores
  // it.
  const QString root = env.folders().folder(QStringLiteral("保存")).chopped(1);
};

}  // namespace

TEST_F(Backup, TimeStampedCopyOfTheWholeDataFolder) {
  TdataBackUpB form(env.dm());
  form.show();
  EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), env.dm().DataPathName);
  EXPECT_EQ(child<TLibEdit>(form, "Edit2")->text(),
            core::DataBackup::defaultRoot());  // nothing stored
  run(form, root, 0);
  const QString dest = root + QStringLiteral("/2024年05月01日09時30分");
  EXPECT_EQ(child<QLineEdit>(form, "Edit3")->text(), dest);
  EXPECT_EQ(ui.texts(),
            QStringList{QStringLiteral("データのバックアップは終わりました。\n保存先は　") + dest +
                        QStringLiteral("　のフォルダの中です。")});
  EXPECT_FALSE(form.isVisible());
  const QString copy = dest + QStringLiteral("/data/");
  EXPECT_EQ(houjinMeiOf(copy), QStringLiteral("組合"));
  EXPECT_EQ(readFile(copy + QStringLiteral("cyuki1.txt")), "notes");
  EXPECT_EQ(readFile(copy + QStringLiteral("sub/a.csv")), "1,2");
  // A successful run stores the root in PathName2 and the chosen mode in PM13.
  EXPECT_EQ(headM("PathName2").toString(), root);
  EXPECT_EQ(headM("PM13").toInt(), 0);

  // A second run in the same minute goes to the same folder, after asking.
  TdataBackUpB again(env.dm());
  again.show();
  EXPECT_EQ(child<TLibEdit>(again, "Edit2")->text(), root);
  ui.clear();
  ui.answer(core::Answer::Yes);
  child<QPushButton>(again, "Button1")->click();
  EXPECT_EQ(ui.messages().size(), 2);
  EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

// old.txt is not in the data folder, so its survival shows this mode overwrites file by file and
// removes nothing; the broken data.db is replaced by a readable one.
TEST_F(Backup, OverwriteModeCopiesIntoTheRootItselfAndKeepsStaleFiles) {
  writeFile(root + QStringLiteral("/data/old.txt"), "stale");
  writeFile(root + QStringLiteral("/data/data.db"), "not a database");
  TdataBackUpB form(env.dm());
  form.show();
  ui.answer(core::Answer::Yes);  // files of the previous copy are replaced
  run(form, root, 1);
  EXPECT_EQ(child<QLineEdit>(form, "Edit3")->text(), root + QLatin1Char('/'));
  EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("データのバックアップは終わりました。")));
  EXPECT_EQ(houjinMeiOf(root + QStringLiteral("/data/")), QStringLiteral("組合"));
  EXPECT_EQ(readFile(root + QStringLiteral("/data/old.txt")), "stale");
  EXPECT_EQ(headM("PM13").toInt(), 1);
}

// Three roots are refused: empty, relative but not a folder (x), and a folder inside the data
// folder itself. After each refusal the form stays open with Button1 enabled.
TEST_F(Backup, UnsuitableRootsAreRefusedBeforeAnythingIsWritten) {
  const QString roots[] = {QString(), QStringLiteral("x"),
                           env.folders().dataDir() + QStringLiteral("backup")};
  for (const QString& r : roots) {
    SCOPED_TRACE(r.toStdString());
    ui.clear();
    TdataBackUpB form(env.dm());
    form.show();
    run(form, r, 0);
    EXPECT_EQ(ui.texts(), QStringList{kRefusal});
    EXPECT_TRUE(child<QPushButton>(form, "Button1")->isEnabled());
    EXPECT_TRUE(form.isVisible());
    form.close();
    EXPECT_EQ(headM("PathName2").toString(), r);  // stored on every close
  }
  // The refused root inside the data folder was never created.
  EXPECT_FALSE(QFileInfo::exists(env.folders().dataDir() + QStringLiteral("backup")));
}

// Each copier fails in its own way: an error after the folder was made, a damaged database
// reported as success, and success with nothing copied. Each must end in kFailed.
TEST_F(Backup, AFailedCopyIsNeverReportedAsDone) {
  using Copier = core::DataBackup::Copier;
  const Copier copiers[] = {
      // The copier fails after creating the destination.
      [](const QString&, const QString& dest) {
        QDir().mkpath(dest + "/data");
        return false;
      },
      // The copier reports success but the database is damaged.
      [](const QString&, const QString& dest) {
        QDir().mkpath(dest + "/data");
        QFile f(dest + "/data/data.db");
        return f.open(QIODevice::WriteOnly) && f.write("SQLite format 3") > 0;
      },
      // Nothing was copied.
      [](const QString&, const QString&) { return true; },
  };
  for (const Copier& copier : copiers) {
    ui.clear();
    TdataBackUpB form(env.dm());
    form.backup().copier = copier;
    form.show();
    run(form, root, 1);
    EXPECT_EQ(ui.texts(), QStringList{kFailed});
    // Unlike a refusal, a failed copy leaves Button1 disabled.
    EXPECT_FALSE(child<QPushButton>(form, "Button1")->isEnabled());
    EXPECT_TRUE(form.isVisible());
    // The root is removed so each copier starts without the previous one's leftovers.
    QDir(root).removeRecursively();
  }
}

// A destination the user cannot write, or one whose disk has no room left for
// the data set's copy, is named after the message with its cause.
TEST_F(Backup, ADestinationThatCannotTakeTheCopyIsNamed) {
  // Paths in the messages use native separators, so the expected text is built the same way.
  const QString native = QDir::toNativeSeparators(root);
  // Root writes every folder: as root this case runs in a child of this
  // program as another user (with the rest of the test, its small disk apart).
  if (!rerunUnprivileged()) {
    SCOPED_TRACE("read-only destination");
    const ReadOnlyFolder readOnly(root);
    ui.clear();
    TdataBackUpB form(env.dm());
    form.show();
    run(form, root, 1);
    EXPECT_EQ(
        ui.texts(),
        QStringList{kFailed + QStringLiteral("\n読み取り専用のため書き込めません：") + native});
    // The read-only case fails before the data sub-folder is made.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/data")));
    EXPECT_TRUE(form.isVisible());
  }
  {
    SCOPED_TRACE("full destination");
    const SmallDisk disk(root, 32);
    if (!disk.mounted()) {
      // Only root mounts a small file system; CI runs as root.
      ASSERT_FALSE(runsAsRoot()) << "no small file system at " << root.toStdString();
      return;
    }
    ui.clear();
    TdataBackUpB form(env.dm());
    form.show();
    run(form, root, 1);
    // The full disk is reported against root/data, the folder being filled, not against the root
    // itself.
    EXPECT_EQ(ui.texts(),
              QStringList{kFailed + QStringLiteral("\nディスクの空き容量が足りません：") + native +
                          QDir::separator() + QStringLiteral("data")});
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/data/data.db")));
  }
}

#ifdef Q_OS_UNIX
// A copy keeps the modes and the group of what it copies: a data folder shared
// by a group (02770, its files 0660 and 0640 of that group) is backed up as it
// is shared. The group is one this process belongs to besides its own (as root
// any group: a common one of the system).
TEST_F(Backup, TheCopyKeepsTheModesAndGroupOfWhatItCopies) {
  // gid_t(-1) marks that no group has been found yet. As root, the first of staff and users that
  // exists is taken; otherwise it is the first supplementary group that differs from the effective
  // group.
  gid_t group = gid_t(-1);
  if (::geteuid() == 0) {
    for (const char* name : {"staff", "users"})
      if (const struct group* g = ::getgrnam(name); g && group == gid_t(-1)) group = g->gr_gid;
  } else {
    gid_t groups[64];
    // getgroups returns -1 on error or when there are more than 64 groups, and then the loop does
    // not run.
    const int n = ::getgroups(64, groups);
    for (int i = 0; i < n && group == gid_t(-1); ++i)
      if (groups[i] != ::getegid()) group = groups[i];
  }
  if (group == gid_t(-1)) GTEST_SKIP() << "this user belongs to no second group";
  const QString data = QDir::cleanPath(env.folders().dataDir());
  const struct {
    const char* name;
    mode_t mode;
  } entries[] = {
      {"data.db", 0660}, {"cyuki1.txt", 0640}, {"sub/a.csv", 0604}, {"sub", 02750}, {"", 02770}};
  const auto accessOf = [](const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    // Masking with 07777 keeps the setuid, setgid and sticky bits along with the permissions, and
    // drops the file type.
    return std::pair{mode_t(st.st_mode & 07777), st.st_gid};
  };
  for (const auto& e : entries) {
    const QByteArray path = QFile::encodeName(data + QLatin1Char('/') + QLatin1String(e.name));
    ASSERT_EQ(::chown(path.constData(), uid_t(-1), group), 0) << e.name;
    ASSERT_EQ(::chmod(path.constData(), e.mode), 0) << e.name;
  }
  TdataBackUpB form(env.dm());
  form.show();
  run(form, root, 1);
  // ASSERT stops the per-file checks when the copy itself failed, and it shows the last message as
  // the cause.
  ASSERT_TRUE(houjinMeiOf(root + QStringLiteral("/data/")) == QStringLiteral("組合"))
      << ui.lastText().toStdString();
  for (const auto& e : entries)
    EXPECT_EQ(accessOf(root + QStringLiteral("/data/") + QLatin1String(e.name)),
              std::pair(e.mode, group))
        << e.name;
}
#endif

// 09:30:59 still gives 09時30分: the seconds are cut off, not rounded. In mode 1 the root is
// returned as given, with its trailing slash, and an empty root becomes the file system root.
TEST(BackupDestination, NamedByTheMinuteInTimeStampedMode) {
  const QDateTime at(QDate(2024, 5, 1), QTime(9, 30, 59));
  EXPECT_EQ(core::DataBackup::destination(QStringLiteral("/b"), 0, at),
            QStringLiteral("/b/2024年05月01日09時30分"));
  EXPECT_EQ(core::DataBackup::destination(QStringLiteral("/b/"), 1, at), QStringLiteral("/b/"));
  EXPECT_EQ(core::DataBackup::destination(QString(), 1, at), QDir::rootPath());
}

TEST_F(Backup, ABrowsedFolderInsideTheProgramFolderIsKeptRelative) {
  const QString program = env.folders().programDir();
  struct Case {
    QString chosen, root;
  };
  const Case cases[] = {{program + QStringLiteral("bk/"), QStringLiteral("bk")},
                        {root + QLatin1Char('/'), root}};
  for (const Case& c : cases) {
    TdataBackUpB form(env.dm());
    // Browsing is replaced by a fixed answer. A folder inside the program folder comes back as a
    // relative name without a slash (bk); any other folder comes back absolute, without its
    // trailing slash.
    form.chooseFolder = [&] { return c.chosen; };
    form.show();
    child<QPushButton>(form, "Button3")->click();
    EXPECT_EQ(child<TLibEdit>(form, "Edit2")->text(), c.root);
  }
  // A relative root lies in the program folder, whatever the current folder.
  QDir::setCurrent(root);
  TdataBackUpB form(env.dm());
  form.show();
  run(form, QStringLiteral("bk"), 1);
  EXPECT_EQ(houjinMeiOf(program + QStringLiteral("bk/data/")), QStringLiteral("組合"));
  QDir::setCurrent(program);
}
