// A data folder that cannot be opened is refused with its cause, and the
// data-folder dialog follows instead of the end of the program: a path longer
// than SQLite opens, a file another program holds, a folder or file without
// access, a read-only folder. A file is called damaged only when its check
// finds damage. A new data set is made in a file of its own that takes the data
// file's name when complete: a full disk leaves no data file behind, and an
// empty data file left by an older program may be made into a data set.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <filesystem>

#include "core/OpeningFixture.h"
#include "core/session/DataPathChoice.h"
#include "core/storage/DataFolder.h"
#include "platform/db/EnginePath.h"
#include "support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;

QString native(const QString& path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

// A folder below base whose data file's path, as SQLite measures it, is
// `bytes` long; with a trailing separator.
QString folderOfDataPath(const QString& base, int bytes) {
  QString path = QDir(base).canonicalPath();
  const int file = int(QStringLiteral("/data.db").size());
  int need = bytes - int(QFile::encodeName(path).size()) - file;
  QString last;
  while (need > 0) {
    const int n = need > 201 ? 150 : need - 1;
    if (n <= 0) {  // one byte left: the last folder takes it
      last += u'b';
      need = 0;
      break;
    }
    if (!last.isEmpty()) path += u'/' + last;
    last = QString(n, u'a');
    need -= n + 1;
  }
  return path + u'/' + last + u'/';
}

// Another connection of its own to a file, as another program would hold it.
class OtherProgram {
 public:
  explicit OtherProgram(const QString& file) {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
    d.setDatabaseName(file);
    EXPECT_TRUE(d.open());
  }
  ~OtherProgram() {
    QSqlDatabase::database(kName, false).close();
    QSqlDatabase::removeDatabase(kName);
  }
  static inline const QString kName = QStringLiteral("other program");
};

// A file's or folder's permissions for the scope, put back afterwards.
class Permissions {
 public:
  Permissions(const QString& path, fs::perms perms) : path_(path.toStdU16String()) {
    before_ = fs::status(path_).permissions();
    fs::permissions(path_, perms);
  }
  ~Permissions() { fs::permissions(path_, before_); }

 private:
  fs::path path_;
  fs::perms before_;
};

struct PageLimit {
  explicit PageLimit(int pages) { core::DataSetOpener::setNewFilePageLimit(pages); }
  ~PageLimit() { core::DataSetOpener::setNewFilePageLimit(0); }
};

class DataFolderOpening : public OpeningTest {
 protected:
  QString folder() const { return dataFolder(); }
  QString file() const { return dataFolder() + QStringLiteral("data.db"); }
  QStringList entries() const {
    return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // A data set in data/, closed; its next opening writes (an input department
  // not yet chosen for summation).
  void madeDataSet() {
    open();
    sql(QStringLiteral(
        "INSERT INTO \"BUMON\" (code, \"Bumonmei\", \"F1\", \"F11\") VALUES (1, '本部', 1, 0)"));
    db::closeConnection(db::AAA);
    db::closeConnection(db::WWW);
    ui.clear();
  }
  // The opening refuses the folder: the data-folder dialog comes next, the
  // program goes on, nothing is open on the folder. The messages shown.
  QString refused() {
    EXPECT_THROW(open(), core::DataFolderRefused);
    EXPECT_FALSE(ui.endRequested()) << ui.texts().join(u'|').toStdString();
    EXPECT_FALSE(db::isOpen(db::AAA));
    const QString texts = ui.texts().join(u'\n');
    EXPECT_FALSE(texts.contains(QStringLiteral("破損"))) << texts.toStdString();
    return texts;
  }
};

TEST_F(DataFolderOpening, TheLimitIsWhereSQLiteStopsOpeningAFile) {
  for (const int bytes : {db::enginePathLimit(), db::enginePathLimit() + 1}) {
    SCOPED_TRACE(bytes);
    const QString dir = folderOfDataPath(folders.root(), bytes);
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString dataFile = dir + QStringLiteral("data.db");
    ASSERT_EQ(db::enginePathLength(dataFile), bytes);
    QString error;
    auto c = db::FolderConnection::open(dir, db::FolderConnection::ReadWrite, &error);
    const bool opened =
        c.isOpen() && db::tryExec(c.name(), QStringLiteral("CREATE TABLE t (x)"), {}, &error);
    EXPECT_EQ(opened, bytes <= db::enginePathLimit()) << error.toStdString();
    EXPECT_EQ(db::enginePathFits(dataFile), opened);
    EXPECT_EQ(core::dataFolderPathFits(dir), opened);
  }
}

// Stored by an older program, which made the folder: every start ended.
TEST_F(DataFolderOpening, AFolderTooLongForSQLiteIsRefusedNotEnded) {
  const QString dir = folderOfDataPath(folders.root(), db::enginePathLimit() + 1);
  ASSERT_TRUE(QDir().mkpath(dir));
  setPathName1(dir);
  dm.DataPathName = dir;
  refused();
  EXPECT_EQ(ui.texts(), QStringList{core::DataSetOpener::tooLongText(dir)});
  EXPECT_TRUE(QDir(dir).isEmpty());
}

// Another program folder holds the whole file while it writes.
TEST_F(DataFolderOpening, ADataFileInUseIsNamedNotCalledDamaged) {
  madeDataSet();
  OtherProgram other(file());
  db::exec(OtherProgram::kName, QStringLiteral("BEGIN EXCLUSIVE"));
  const QString texts = refused();
  db::exec(OtherProgram::kName, QStringLiteral("ROLLBACK"));
  EXPECT_TRUE(texts.contains(QStringLiteral("他のプログラムが使用中"))) << texts.toStdString();
  EXPECT_TRUE(texts.contains(native(file()))) << texts.toStdString();
  // Once it has let go, the same folder opens.
  ui.clear();
  EXPECT_NO_THROW(open());
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'|').toStdString();
}

TEST_F(DataFolderOpening, ANewDataSetOnAFullDiskLeavesNoDataFileAndIsMadeLater) {
  ASSERT_FALSE(QFileInfo::exists(folder()));
  {
    const PageLimit full(6);
    refused();
    EXPECT_EQ(ui.texts(),
              QStringList{core::DataSetOpener::notCreatedText(folder()) + u'\n' +
                          QStringLiteral("ディスクの空き容量が足りません：") + native(folder())});
    EXPECT_TRUE(entries().isEmpty()) << entries().join(u'|').toStdString();
  }
  // Space freed: the folder is a new one still.
  ui.clear();
  const core::OpenedDataSet opened = open();
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'|').toStdString();
  EXPECT_EQ(entries(), QStringList{QStringLiteral("data.db")});
  for (const QString& t : TMakeTable::scriptTables(TMakeTable::MakeTableA()))
    EXPECT_TRUE(db::tableExists(db::AAA, t)) << t.toStdString();
  EXPECT_FALSE(value(QStringLiteral("SELECT \"会計期首\" FROM \"head\"")).isNull());
}

// What an older program left after a full disk at the first opening.
TEST_F(DataFolderOpening, AnEmptyDataFileAloneInItsFolderIsOfferedANewDataSet) {
  ASSERT_TRUE(QDir().mkpath(folder()));
  QFile empty(file());
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();

  ui.answer(core::Answer::No);
  refused();
  ASSERT_EQ(ui.messages().size(), 2);
  EXPECT_EQ(ui.messages().first().kind, ShownMessage::Question);
  EXPECT_TRUE(ui.messages().first().text.contains(native(file())));
  EXPECT_EQ(QFileInfo(file()).size(), 0);

  ui.clear();
  ui.answer(core::Answer::Yes);
  EXPECT_NO_THROW(open());
  EXPECT_EQ(ui.unansweredQuestions(), 0);
  EXPECT_GT(QFileInfo(file()).size(), 0);
  for (const QString& t : TMakeTable::scriptTables(TMakeTable::MakeTableA()))
    EXPECT_TRUE(db::tableExists(db::AAA, t)) << t.toStdString();

  // Beside anything else an empty file is not taken for a new data set.
  db::closeConnection(db::AAA);
  db::closeConnection(db::WWW);
  ASSERT_TRUE(QFile::remove(file()));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  QFile other(folder() + QStringLiteral("memo.txt"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  ui.clear();
  refused();
  EXPECT_EQ(ui.unansweredQuestions(), 0);
  EXPECT_EQ(ui.messages().size(), 1);
  EXPECT_NE(ui.messages().first().kind, ShownMessage::Question);
}

// The data-folder dialog takes such a folder too, after the same question.
TEST_F(DataFolderOpening, TheDialogOffersANewDataSetForAnEmptyDataFile) {
  ASSERT_TRUE(QDir().mkpath(folder()));
  QFile empty(file());
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  core::DataPathLogic dialog(dm.HomeDir);
  ui.answer(core::Answer::Yes);
  ASSERT_TRUE(dialog.execute(QStringLiteral("data"))) << ui.texts().join(u'|').toStdString();
  EXPECT_FALSE(QFileInfo::exists(file()));
  dm.DataPathName = dialog.chosen();
  EXPECT_NO_THROW(open());
  EXPECT_TRUE(db::tableExists(db::AAA, QStringLiteral("head")));
}

// The folder dialog and the year list refuse such a name before anything is
// made or stored.
TEST_F(DataFolderOpening, ANameTooLongForSQLiteIsRefusedWhereItIsChosen) {
  setPathName1(QStringLiteral("data/"));
  const QString dir = folderOfDataPath(folders.root(), db::enginePathLimit() + 1);
  core::DataPathLogic dialog(dm.HomeDir);
  EXPECT_FALSE(dialog.execute(dir));
  EXPECT_EQ(ui.texts(), QStringList{core::dataFolderPathTooLongText()});
  EXPECT_FALSE(QFileInfo::exists(dir));
  EXPECT_EQ(pathName1(), QStringLiteral("data/"));

  ASSERT_TRUE(QDir().mkpath(dir));
  ui.clear();
  core::PathRecList list(dm.HomeDir);
  EXPECT_FALSE(list.select(dir));
  EXPECT_EQ(ui.texts(), QStringList{core::dataFolderPathTooLongText()});
  EXPECT_TRUE(QDir(dir).isEmpty());
  EXPECT_EQ(pathName1(), QStringLiteral("data/"));
}

// A folder or file this user may not read, and a folder it may not write: each
// named with its cause, never called damaged, and the dialog follows.
TEST_F(DataFolderOpening, AFolderOrFileWithoutAccessIsNamedWithItsCause) {
  if (rerunUnprivileged()) return;
  madeDataSet();
  const fs::perms none = fs::perms::none;
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec;
  const struct {
    QString path;
    fs::perms perms;
    QString line;
  } cases[] = {
      {folder(), none, QStringLiteral("アクセス権がないため開けません：") + native(folder())},
      {file(), none, QStringLiteral("アクセス権がないため開けません：") + native(file())},
      {folder(), readOnly, QStringLiteral("読み取り専用のため書き込めません：") + native(folder())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    ui.clear();
    {
      const Permissions denied(c.path, c.perms);
      const QString texts = refused();
      EXPECT_TRUE(texts.split(u'\n').contains(c.line)) << texts.toStdString();
      db::closeConnection(db::WWW);
    }
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("data.db.new")));
  }
  // The data-folder dialog names the cause too, and stores nothing.
  {
    setPathName1(QStringLiteral("other/"));
    const Permissions denied(folder(), none);
    ui.clear();
    EXPECT_FALSE(core::DataPathLogic(dm.HomeDir).execute(QStringLiteral("data")));
    const QString texts = ui.texts().join(u'\n');
    EXPECT_TRUE(texts.split(u'\n').contains(QStringLiteral("アクセス権がないため開けません：") +
                                            native(folder())))
        << texts.toStdString();
    EXPECT_EQ(pathName1(), QStringLiteral("other/"));
  }
  ui.clear();
  EXPECT_NO_THROW(open());
}

}  // namespace
