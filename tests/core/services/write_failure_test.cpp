// Why a write failed, named after the message: SQLite's own refusals (a
// read-only connection, a file at its size limit, a file another connection
// holds), read from the errors the database layer reports; the files where
// SQLite cannot tell (a folder that cannot be written); and the opening of a
// data set whose file is in use or whose folders are read-only.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <filesystem>

#include "core/OpeningFixture.h"
#include "core/services/WriteFailure.h"
#include "core/storage/DataFolder.h"
#include "support/Unprivileged.h"

namespace {

using db::FailureCause;

// A Qt connection of its own to a file.
class Connection {
 public:
  Connection(const QString& name, const QString& file, const QString& options = QString())
      : name_(name) {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    d.setDatabaseName(file);
    d.setConnectOptions(options);
    EXPECT_TRUE(d.open()) << file.toStdString();
  }
  ~Connection() {
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
  }
  const QString& name() const { return name_; }

 private:
  QString name_;
};

// The error of a statement that must fail, as the database layer reports it.
QString failureOf(const QString& connection, const QString& sql) {
  try {
    db::exec(connection, sql);
  } catch (const db::DbError& e) {
    return e.message();
  }
  ADD_FAILURE() << "no error: " << sql.toStdString();
  return QString();
}

QString native(const QString& path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

const QString kReadOnly = QStringLiteral("読み取り専用のため書き込めません：");
const QString kNoSpace = QStringLiteral("ディスクの空き容量が足りません：");
const QString kInUse = QStringLiteral("他のプログラムが使用中のため書き込めません：");

TEST(WriteFailureTest, SQLitesRefusalsAreNamedWithTheirFileOrFolder) {
  TestFolders folders;
  const QString dir = folders.folder(QStringLiteral("data"));
  const QString file = QDir(dir).filePath(QStringLiteral("data.db"));
  {
    Connection c(QStringLiteral("make"), file);
    db::exec(c.name(), QStringLiteral("CREATE TABLE t (x BLOB)"));
  }
  struct Case {
    const char* what;
    QString message;
    FailureCause cause;
    QString line;
  };
  QList<Case> cases;
  {
    Connection readOnly(QStringLiteral("ro"), file, QStringLiteral("QSQLITE_OPEN_READONLY"));
    cases.append({"read-only connection",
                  failureOf(readOnly.name(), QStringLiteral("INSERT INTO t VALUES (1)")),
                  FailureCause::ReadOnly, kReadOnly + native(file)});
  }
  {
    Connection full(QStringLiteral("full"), file);
    const int pages = db::scalar(full.name(), QStringLiteral("PRAGMA page_count")).toInt();
    db::exec(full.name(), QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    cases.append({"file at its page limit",
                  failureOf(full.name(), QStringLiteral("INSERT INTO t VALUES (zeroblob(100000))")),
                  FailureCause::NoSpace, kNoSpace + native(dir)});
  }
  {
    Connection holder(QStringLiteral("holder"), file);
    Connection other(QStringLiteral("other"), file, QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    db::exec(holder.name(), QStringLiteral("BEGIN IMMEDIATE"));
    db::exec(holder.name(), QStringLiteral("INSERT INTO t VALUES (1)"));
    cases.append({"file another connection writes",
                  failureOf(other.name(), QStringLiteral("INSERT INTO t VALUES (2)")),
                  FailureCause::InUse, kInUse + native(file)});
    db::exec(holder.name(), QStringLiteral("ROLLBACK"));
  }
  {
    Connection c(QStringLiteral("syntax"), file);
    cases.append({"no cause of the files",
                  failureOf(c.name(), QStringLiteral("INSERT INTO nowhere")), FailureCause::Unknown,
                  QString()});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(db::failureCause(c.message), c.cause) << c.message.toStdString();
    const core::WriteFailure f = core::diagnoseWriteFailure(c.message, {file});
    EXPECT_EQ(f.cause, c.cause);
    EXPECT_EQ(core::causeLine(f), c.line);
    EXPECT_EQ(core::withCause(QStringLiteral("書込み時のエラー"), f),
              c.line.isEmpty() ? QStringLiteral("書込み時のエラー")
                               : QStringLiteral("書込み時のエラー\n") + c.line);
  }
}

// Folder permissions for a test; put back when it ends.
class Permissions {
 public:
  Permissions(const QString& folder, std::filesystem::perms perms)
      : path_(folder.toStdU16String()), old_(std::filesystem::status(path_).permissions()) {
    std::filesystem::permissions(path_, perms);
  }
  ~Permissions() { std::filesystem::permissions(path_, old_); }

 private:
  std::filesystem::path path_;
  std::filesystem::perms old_;
};

constexpr auto kReadAndEnter =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
    std::filesystem::perms::group_read | std::filesystem::perms::group_exec;

TEST(WriteFailureTest, AFolderThatCannotBeWrittenIsNamedWhenSQLiteCannotTell) {
  if (rerunUnprivileged()) return;  // root writes every folder
  TestFolders folders;
  const QString dir = folders.folder(QStringLiteral("data"));
  const Permissions readOnly(dir, kReadAndEnter);
  const QString file = QDir(dir).filePath(QStringLiteral("data.db"));
  const core::WriteFailure f =
      core::diagnoseWriteFailure(QStringLiteral("unable to open database file"), {file});
  EXPECT_EQ(core::causeLine(f), kReadOnly + native(dir));
}

class OpeningFailureTest : public OpeningTest {
 protected:
  // A data set in data/ and the work folder, made by a first opening. Its
  // department is not yet chosen for summation: the next opening writes.
  void SetUp() override {
    OpeningTest::SetUp();
    open();
    sql(QStringLiteral(
        "INSERT INTO \"BUMON\" (code, \"Bumonmei\", \"F1\", \"F11\") VALUES (1, '本部', 1, 0)"));
    db::closeConnection(db::AAA);
    db::closeConnection(db::WWW);
    ui.clear();
  }
  QString dataFolderPath() const {
    return QDir::cleanPath(core::resolve(dm.HomeDir, dm.DataPathName));
  }
  QString dataFile() const { return QDir(dataFolderPath()).filePath(QStringLiteral("data.db")); }
  QString workFolderPath() const { return QDir(dm.HomeDir).filePath(QStringLiteral("WKData")); }
  // The opening ends the program; its message, line by line.
  QStringList failedOpening() {
    EXPECT_THROW(open(), core::SilentAbort);
    EXPECT_TRUE(ui.endRequested());
    return ui.lastText().split(u'\n');
  }
  // The opening refuses the data folder (the data-folder dialog follows, the
  // program goes on); its message, line by line.
  QStringList refusedOpening() {
    EXPECT_THROW(open(), core::DataFolderRefused);
    EXPECT_FALSE(ui.endRequested());
    return ui.lastText().split(u'\n');
  }
};

// Another program folder using the same data folder holds a write on its file.
TEST_F(OpeningFailureTest, ADataFileInUseByAnotherProgramIsNamed) {
  Connection other(QStringLiteral("other program"), dataFile());
  db::exec(other.name(), QStringLiteral("BEGIN IMMEDIATE"));
  db::exec(other.name(), QStringLiteral("UPDATE \"BUMON\" SET \"F11\" = \"F11\""));
  const QStringList lines = refusedOpening();
  db::exec(other.name(), QStringLiteral("ROLLBACK"));
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines.first(), core::DataSetOpener::refusedText(dataFolderPath() + QDir::separator()))
      << lines.first().toStdString();
  EXPECT_EQ(lines.last(), kInUse + native(dataFile()));
}

TEST_F(OpeningFailureTest, AReadOnlyDataOrWorkFolderIsNamed) {
  if (rerunUnprivileged()) return;  // root writes every folder
  for (const QString& folder : {dataFolderPath(), workFolderPath()}) {
    SCOPED_TRACE(folder.toStdString());
    ui.clear();
    ui.resetEnd();
    const Permissions readOnly(folder, kReadAndEnter);
    // A data folder is refused (another may be chosen); the work folder is the
    // program folder's, and the program ends.
    const QStringList lines = folder == dataFolderPath() ? refusedOpening() : failedOpening();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.first().startsWith(
        folder == dataFolderPath()
            ? QStringLiteral("データフォルダ")
            : QStringLiteral("予期しないエラーが発生しましたので、終了します。")));
    EXPECT_EQ(lines.last(), kReadOnly + native(folder));
    db::closeConnection(db::AAA);
    db::closeConnection(db::WWW);
  }
}

}  // namespace
