#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QTabWidget>
#include <QThread>
#include <functional>

#include "MenuFixture.h"
#include "core/services/HeadLock.h"
#include "core/session/OpeningCheck.h"
#include "core/session/UnfinishedYear.h"
#include "core/storage/DataFileCheck.h"
#include "platform/db/DirectSqlite.h"

namespace {

QStringList tablesOf(const QString& connection) {
  QStringList t = db::database(connection).tables();
  t.sort();
  return t;
}

QVariant headM(const QString& column) { return DM().HeadM().value(column); }

// The main window free until the full check of the data file has handed on
// its verdict.
void settleFullCheck() {
  for (int i = 0; i < 3000 && core::fullCheckPending(); ++i) {
    QThread::msleep(10);
    QCoreApplication::processEvents();
  }
  EXPECT_FALSE(core::fullCheckPending());
}
}  // namespace

TEST_F(MenuFixture, AFreshProgramFolderIsSetUpThroughTheDataFolderDialog) {
  start();

  ASSERT_FALSE(ui.endRequested()) << ui.texts().join(u'|').toStdString();
  EXPECT_TRUE(QFileInfo::exists(programFile(QStringLiteral("program.db"))));
  const QStringList tables = tablesOf(db::HM);
  for (const char* t : {"HeadM", "PathRec", "Regist"})
    EXPECT_TRUE(tables.contains(QString::fromLatin1(t))) << t;
  EXPECT_EQ(passwordAsked, 1);
  EXPECT_EQ(houjinMeiAsked, 1);
  EXPECT_EQ(opened, QStringList{QStringLiteral("TDataPath")});
  EXPECT_TRUE(QFileInfo::exists(programFile(QStringLiteral("2024/data.db"))));
  EXPECT_EQ(DM().EditionCode, QStringLiteral("zebQ3P7"));
  EXPECT_EQ(DM().ViewOnly, 0);

  // The settings tab, because the dialog ran.
  EXPECT_EQ(window->PageControl1->currentIndex(), 0);
  EXPECT_EQ(window->PageControl1->tabText(0), QStringLiteral("初期設定メニュー"));
  EXPECT_EQ(window->L1->text(), QStringLiteral("ぬらぽて労働組合"));
  EXPECT_EQ(window->L3->text(), QStringLiteral("最新更新日2023年07月27日"));
  EXPECT_EQ(window->LabelPath->text(), QStringLiteral("データパス名【2024/】"));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("データパス名【2024/】"));
  EXPECT_FALSE(shownOnTab(window->LabelLock));

  // Another folder, still without departments.
  ui.clear();
  nextDataPath = QStringLiteral("2025/");
  click(app::Entry::DataPath);
  EXPECT_TRUE(QFileInfo::exists(programFile(QStringLiteral("2025/data.db"))));
  EXPECT_EQ(window->LabelPath->text(), QStringLiteral("データパス名【2025/】"));
  EXPECT_EQ(ui.texts(),
            QStringList{QStringLiteral("初期設定メニューの部門登録を行ってください。")});

  // Left without a folder, the open data set stays.
  ui.clear();
  nextDataPath = QString();
  DM().writeHeadM({{QStringLiteral("PathName1"), QVariant()}});
  click(app::Entry::DataPath);
  EXPECT_EQ(window->LabelPath->text(), QStringLiteral("データパス名【2025/】"));
  EXPECT_EQ(db::folderOf(db::AAA), QDir::toNativeSeparators(programFile(QStringLiteral("2025/"))));
  EXPECT_FALSE(QFileInfo::exists(programFile(QStringLiteral("data.db"))));
  EXPECT_TRUE(ui.texts().isEmpty());
  nextDataPath = QStringLiteral("2025/");

  // A registered department silences the reminder.
  addDepartments();
  ui.clear();
  click(app::Entry::DataPath);
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'|').toStdString();

  // The next start finds the folder and shows the main tab.
  opened.clear();
  restart();
  EXPECT_FALSE(opened.contains(QStringLiteral("TDataPath")));
  EXPECT_EQ(houjinMeiAsked, 1);
  EXPECT_EQ(window->PageControl1->currentIndex(), 1);
}

struct StartFailure {
  const char* name;
  const char* password;
  bool executable;
  const char* dataPath;  // what the data-folder dialog stores; nullptr: nothing
  QString message;       // empty: ends silently
};

class StartUpFailure : public MenuFixture, public ::testing::WithParamInterface<StartFailure> {};

TEST_P(StartUpFailure, EndsTheProgramWithItsMessageAndCreatesNoDataFolder) {
  const StartFailure& c = GetParam();
  if (!c.executable) QFile::remove(programFile(app::MainMenu::executableFileName()));
  password = QString::fromLatin1(c.password);
  nextDataPath = c.dataPath ? QString::fromLatin1(c.dataPath) : QString();
  start();

  EXPECT_TRUE(ui.endRequested());
  if (c.message.isEmpty())
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'|').toStdString();
  else
    EXPECT_EQ(ui.texts(), QStringList{c.message});
  // No data folder; closing stored no department.
  EXPECT_EQ(QDir(folders.programDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("WKData")});
  EXPECT_TRUE(QDir(folders.workDir()).isEmpty());
  EXPECT_FALSE(db::isOpen(db::AAA));
  EXPECT_TRUE(headM(QStringLiteral("PM12")).isNull());
  EXPECT_EQ(opened.contains(QStringLiteral("TDataPath")), c.dataPath == nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpFailure,
    ::testing::Values(
        StartFailure{"WrongPassword", "1234", true, "2024/",
                     QStringLiteral("ユーザーパスワードが違いますので、終了します。")},
        StartFailure{"StoredDefaultText", "0000", true, "2024/",
                     QStringLiteral("ユーザーパスワードが違いますので、終了します。")},
        StartFailure{"ExecutableRenamed", "5174", false, "2024/",
                     app::MainMenu::executableNameMessage()},
        StartFailure{"DataFolderDialogLeftEmpty", "5174", true, nullptr, QString()}),
    [](const ::testing::TestParamInfo<StartFailure>& i) { return std::string(i.param.name); });

TEST_F(MenuFixture, TheExecutableNameCheckNamesThePlatformsFile) {
#ifdef Q_OS_WIN
  EXPECT_EQ(app::MainMenu::executableFileName(), QStringLiteral("zebQ3P7.exe"));
#else
  EXPECT_EQ(app::MainMenu::executableFileName(), QStringLiteral("zebQ3P7"));
#endif
  EXPECT_EQ(app::MainMenu::executableNameMessage(),
            QStringLiteral("実行プログラムのファイル名が変更されているために実行できません。\n"
                           "ファイル名を　") +
                app::MainMenu::executableFileName() +
                QStringLiteral(" に戻して実行してください。"));
  // A folder of that name is not the program.
  TestFolders other;
  EXPECT_FALSE(app::MainMenu::executablePresent(other.programDir()));
  QDir(other.programDir()).mkdir(app::MainMenu::executableFileName());
  EXPECT_FALSE(app::MainMenu::executablePresent(other.programDir()));
}

TEST_F(MenuFixture, LaterActivationsRunNoStartUpStep) {
  start();
  window->menu().FormActivate();
  window->menu().FormActivate();
  EXPECT_EQ(passwordAsked, 1);
  EXPECT_EQ(opened.count(QStringLiteral("TDataPath")), 1);
}

// What a new-year roll-over killed midway left in the program folder goes at
// the next start.
TEST_F(MenuFixture, TheStartClearsWhatAnInterruptedRollOverLeft) {
  start();
  const QString left = programFile(QStringLiteral(".2025-rollover-AbC123"));
  ASSERT_TRUE(QDir().mkpath(left));
  ASSERT_TRUE(core::mark(left, DM().HomeDir));
  restart();
  EXPECT_FALSE(ui.endRequested()) << ui.texts().join(u'|').toStdString();
  EXPECT_FALSE(QFileInfo::exists(left));
  EXPECT_TRUE(QFileInfo::exists(programFile(QStringLiteral("2024/data.db"))));
}

TEST_F(MenuFixture, ClosingRemembersTheDepartmentForTheNextStart) {
  start();
  addDepartments();
  restart();  // no department was checked: PM12 stays NULL, the list on the total row
  EXPECT_TRUE(headM(QStringLiteral("PM12")).isNull());
  EXPECT_EQ(window->PageControl1->currentIndex(), 1);
  EXPECT_EQ(DM().BumonTBCode, 0);

  fake(QStringLiteral("Tkikan1B"), [] { return 2; });
  fake(QStringLiteral("Tshisanhyou1"));
  window->updateEntries();
  ASSERT_TRUE(window->locateDepartment(2));
  click(app::Entry::Shisanhyou);  // its department check makes 2 current
  EXPECT_EQ(DM().CurBumonStr, QStringLiteral("2"));
  window->close();
  EXPECT_EQ(headM(QStringLiteral("PM12")).toInt(), 2);

  restart();
  EXPECT_EQ(DM().BumonTBCode, 2);
  EXPECT_EQ(window->menu().rememberedDepartment(), 2);
}

// A second program on the same program folder ends at once: the two would
// share the work file.
TEST_F(MenuFixture, ASecondProgramOnTheFolderSaysItIsRunningAndEnds) {
  start();
  ASSERT_FALSE(ui.endRequested());
  shutDown();
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  // The first program keeps running: its lock is held by this process.
  QLockFile first(core::InstanceLock::fileName(folders.workDir()));
  first.setStaleLockTime(0);
  ASSERT_TRUE(first.tryLock(0));
  const QFileInfo work(folders.workDir() + QStringLiteral("work.db"));
  const QDateTime workWritten = work.lastModified();
  ui.clear();
  passwordAsked = 0;
  start();
  EXPECT_TRUE(ui.endRequested());
  EXPECT_EQ(
      ui.texts(),
      QStringList{
          QStringLiteral("会計ソフトは、このフォルダ「%1」で既に起動していますので、終了します。")
              .arg(QDir::toNativeSeparators(DM().HomeDir))});
  EXPECT_EQ(passwordAsked, 0);
  EXPECT_FALSE(db::isOpen(db::AAA));
  EXPECT_FALSE(db::isOpen(db::WWW));
  EXPECT_EQ(QFileInfo(work.filePath()).lastModified(), workWritten);
  first.unlock();

  // Once the first has ended, the program starts again.
  ui.clear();
  ui.resetEnd();
  restart();
  EXPECT_FALSE(ui.endRequested()) << ui.texts().join(u'|').toStdString();
}

// A program.db that exists but is empty, or is not ours, is never taken for a
// first start: the start-up names the file and ends, writing nothing.
TEST_F(MenuFixture, AProgramFileThatIsNotOursEndsTheStartWithoutSettingItUp) {
  struct Case {
    const char* name;
    std::function<void(const QString&)> make;
  };
  const Case cases[] = {
      {"empty", [](const QString& f) { QFile(f).open(QIODevice::WriteOnly); }},
      {"another program's database",
       [](const QString& f) {
         auto c = db::FolderConnection::open(QFileInfo(f).absolutePath(),
                                             db::FolderConnection::ReadWrite, nullptr,
                                             QFileInfo(f).fileName());
         db::exec(c.name(), QStringLiteral("CREATE TABLE \"Customers\" (\"id\" INTEGER)"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = programFile(QStringLiteral("program.db"));
    QFile::remove(file);
    c.make(file);
    const QByteArray before = [&] {
      QFile f(file);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ui.clear();
    ui.resetEnd();
    passwordAsked = 0;
    restart();
    EXPECT_TRUE(ui.endRequested());
    EXPECT_EQ(ui.texts(),
              QStringList{QStringLiteral("「%1」は、この会計のデータファイルではありませんので、"
                                         "終了します。\nファイルをご確認ください。")
                              .arg(QDir::toNativeSeparators(file))});
    EXPECT_EQ(passwordAsked, 0);
    EXPECT_FALSE(db::isOpen(db::HM));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
  }
}

// A stored data folder whose file cannot be used: its message, then the
// data-folder dialog as for any refused folder; the chosen folder opens, and
// leaving the dialog ends the program. The refused file is never written.
TEST_F(MenuFixture, ARefusedDataFileLeadsToTheDataFolderDialog) {
  start();
  ASSERT_FALSE(ui.endRequested());
  const QString file = programFile(QStringLiteral("2024/data.db"));
  shutDown();
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  ASSERT_TRUE(QFile(file).resize(0));
  const QString refusal = QStringLiteral(
                              "「%1」は、この会計のデータファイルではありませんので、"
                              "ご確認ください。")
                              .arg(QDir::toNativeSeparators(file));

  // An empty data file alone in its folder is offered a new data set first;
  // No leaves it refused.
  const auto offeredThenRefused = [&] {
    ASSERT_EQ(ui.messages().size(), 2) << ui.texts().join(u'|').toStdString();
    EXPECT_EQ(ui.messages().first().kind, ShownMessage::Question);
    EXPECT_TRUE(ui.messages().first().text.contains(QDir::toNativeSeparators(file)));
    EXPECT_EQ(ui.lastText(), refusal);
  };
  ui.clear();
  opened.clear();
  nextDataPath = QStringLiteral("2025/");
  ui.answer(core::Answer::No);
  start();
  EXPECT_FALSE(ui.endRequested());
  offeredThenRefused();
  EXPECT_EQ(opened, QStringList{QStringLiteral("TDataPath")});
  EXPECT_EQ(window->LabelPath->text(), QStringLiteral("データパス名【2025/】"));
  EXPECT_EQ(QFileInfo(file).size(), 0);

  // Back on the refused folder, the dialog left without a folder.
  DM().writeHeadM({{QStringLiteral("PathName1"), QStringLiteral("2024/")}});
  shutDown();
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  ui.clear();
  createWindow();
  fake(QStringLiteral("TDataPath"), [] { return 0; });
  ui.answer(core::Answer::No);
  window->runStartup();
  EXPECT_TRUE(ui.endRequested());
  offeredThenRefused();
  EXPECT_FALSE(db::isOpen(db::AAA));
  EXPECT_EQ(QFileInfo(file).size(), 0);
}

// Damage inside a large journal passes the quick check of an ordinary start;
// after a run that ended without letting go of its lock, the start checks the
// files in full and refuses the data file, writing nothing to it.
TEST_F(MenuFixture, AfterAnUncleanEndTheDataFileIsCheckedInFull) {
  start();
  ASSERT_FALSE(ui.endRequested());
  db::exec(db::AAA,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
           "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, tekiyou1, FlgT) SELECT i, 1, "
           "'2024-05-01', '10210', '41100', printf('摘要%06d', i), 1 FROM n");
  const int pageSize = db::scalar(db::AAA, "PRAGMA page_size").toInt();
  const int innerLeaf = db::scalar(db::AAA,
                                   "SELECT pageno FROM dbstat WHERE name = 'denpyou1' AND pagetype "
                                   "= 'leaf' ORDER BY path LIMIT 1 OFFSET 100")
                            .toInt();
  ASSERT_GT(innerLeaf, 0);
  const QString file = programFile(QStringLiteral("2024/data.db"));
  shutDown();
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  QByteArray sound;
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    sound = f.readAll();
    ASSERT_TRUE(f.seek(qint64(innerLeaf - 1) * pageSize));
    f.write(QByteArray(pageSize, '\x5a'));
  }
  const auto bytes = [&] {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray damaged = bytes();
  // Every file counts as large while the test runs.
  core::setWholeCheckLimit(1);
  struct Restore {
    ~Restore() { core::setWholeCheckLimit(0); }
  } restore;

  // An ordinary start: the quick check passes.
  ui.clear();
  restart();
  EXPECT_FALSE(ui.endRequested());
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'|').toStdString();
  EXPECT_TRUE(db::isOpen(db::AAA));

  // The program ends without letting go of its lock: the lock file stays
  // behind, naming a process that has ended.
  shutDown();
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  const QString lockFile = core::InstanceLock::fileName(folders.workDir());
  QByteArray lock;
  {
    QLockFile held(lockFile);
    ASSERT_TRUE(held.tryLock(0));
    QFile f(lockFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    lock = f.readAll();
  }
  QProcess ended;
  ended.start(QStringLiteral("true"));
  ASSERT_TRUE(ended.waitForFinished());
  const qint64 endedPid = ended.processId() > 0 ? ended.processId() : 0x3ffffe;
  lock = QByteArray::number(endedPid) + lock.mid(lock.indexOf('\n'));
  {
    QFile f(lockFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(lock);
  }

  ui.clear();
  opened.clear();
  createWindow();
  fake(QStringLiteral("TDataPath"), [] { return 0; });
  window->runStartup();
  if (db::direct::available()) {
    ASSERT_TRUE(core::fullCheckPending());
    // The file passed the quick check and the main menu opened while the full
    // check goes on: a write tried meanwhile waits for its verdict and is
    // refused; a menu entry chosen then waits for it too, and the file is
    // refused in its place.
    EXPECT_FALSE(ui.endRequested());
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'|').toStdString();
    EXPECT_THROW(db::exec(db::AAA, "UPDATE kamoku SET \"科目名\" = 'x'"), db::DbError);
    window->menu().run(app::Entry::DataPath);
    EXPECT_FALSE(core::fullCheckPending());
  }
  EXPECT_TRUE(ui.endRequested());
  ASSERT_EQ(ui.texts().size(), 1) << ui.texts().join(u'|').toStdString();
  EXPECT_TRUE(ui.lastText().startsWith(
      QStringLiteral("データファイル「%1」が破損しています").arg(QDir::toNativeSeparators(file))))
      << ui.lastText().toStdString();
  EXPECT_EQ(opened, QStringList{QStringLiteral("TDataPath")});
  EXPECT_FALSE(db::isOpen(db::AAA));
  EXPECT_EQ(bytes(), damaged);

  // The full check stays owed after the refusal: the next start checks in
  // full although the run before ended cleanly. The file mended, the data set
  // opens, takes its writes once the check has passed, and nothing more is owed.
  shutDown();
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(sound);
  }
  ui.clear();
  ui.resetEnd();
  opened.clear();
  start();
  EXPECT_FALSE(ui.endRequested());
  EXPECT_TRUE(DM().FullFileCheck || !db::direct::available());
  db::exec(db::AAA, "INSERT INTO kamoku (code, \"科目名\") VALUES ('99990', '現金預金')");
  settleFullCheck();
  EXPECT_FALSE(DM().FullFileCheck);
  EXPECT_FALSE(core::fullCheckOwed(folders.workDir()));
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'|').toStdString();
  EXPECT_TRUE(db::isOpen(db::AAA));
  EXPECT_EQ(db::scalar(db::AAA, "SELECT \"科目名\" FROM kamoku WHERE code = '99990'").toString(),
            QStringLiteral("現金預金"));
}
