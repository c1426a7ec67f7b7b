// The start and the data-folder dialog as main() builds them, over a data
// folder that cannot be opened: a folder name longer than SQLite opens, stored
// by an older program, leads to the data-folder dialog with its cause instead
// of an end at every start, and the dialog refuses such a name; an empty data
// file left by a first opening on a full disk is offered a new data set.

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "ProgramFixture.h"
#include "core/session/DataSetOpen.h"
#include "core/storage/DataFolder.h"
#include "platform/db/EnginePath.h"
#include "support/Unprivileged.h"

namespace {

// Two folders of 85 kanji (255 bytes of UTF-8, the most a folder name takes):
// 511 bytes for SQLite, 341 in the Japanese code page (which the program
// folder holds whole).
const QString kKanji85 = QStringLiteral("労働組合会計年度資料保存用").repeated(7).left(85);
const QString kTooLong = kKanji85 + QDir::separator() + kKanji85;

class DataFolderStart : public ProgramFixture {
 protected:
  // The program folder's stored data folder, set before the program starts.
  void prepare() override {
    if (closeFolder) closeFolder();
    if (storedFolder.isEmpty()) return;
    auto hm = db::FolderConnection::open(summary.programDir, db::FolderConnection::ReadWrite,
                                         nullptr, QStringLiteral("program.db"));
    ASSERT_TRUE(hm.isOpen());
    generatedFolder =
        db::scalar(hm.name(), QStringLiteral("SELECT \"PathName1\" FROM \"HeadM\"")).toString();
    db::exec(hm.name(), QStringLiteral("UPDATE \"HeadM\" SET \"PathName1\" = ?"), {storedFolder});
  }
  QString pathName1() {
    return db::scalar(db::HM, QStringLiteral("SELECT \"PathName1\" FROM \"HeadM\"")).toString();
  }
  void expectTheGeneratedDataSet() {
    EXPECT_EQ(QDir(db::folderOf(db::AAA)).canonicalPath(), QDir(summary.dataDir).canonicalPath());
    EXPECT_EQ(db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM \"denpyou1\"")).toLongLong(),
              summary.lines);
  }
  // Types a folder name into the data-folder dialog and runs it.
  static void typeAndRun(QWidget* w, const QString& name) {
    auto* edit = w->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    auto* run = w->findChild<QPushButton*>(QStringLiteral("Button2"));
    ASSERT_TRUE(edit && run);
    edit->setText(name);
    run->click();
  }

  std::function<void()> closeFolder;  // run before the start
  QString storedFolder;               // what the program folder names at start
  QString generatedFolder;            // what it named as generated
};

// Stored by an older program, which made the folder: every start ended with
// "予期しないエラー…". Now the start says why and asks for a data folder.
TEST_F(DataFolderStart, AStoredFolderTooLongLeadsToTheDialogWithItsCause) {
  storedFolder = kTooLong + QDir::separator();
  const QString made = folders.programDir() + kTooLong;
  ASSERT_TRUE(QDir().mkpath(made));
  ASSERT_FALSE(core::dataFolderPathFits(made));
  ModalScript script;
  script.on(QStringLiteral("TDataPath"), [this](QWidget* w) { typeAndRun(w, generatedFolder); });
  start();
  ASSERT_FALSE(HasFatalFailure());
  expectFinished(script);
  ASSERT_FALSE(ui.texts().isEmpty());
  EXPECT_EQ(ui.texts().first(),
            core::DataSetOpener::tooLongText(core::resolve(summary.programDir, storedFolder)));
  EXPECT_TRUE(QDir(made).isEmpty());
  expectTheGeneratedDataSet();
  EXPECT_EQ(pathName1(), generatedFolder);
  expectMenuAnswers();
}

// The dialog refuses the name before it makes a folder or stores the name.
TEST_F(DataFolderStart, TheDialogRefusesAFolderNameTooLong) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  const QString before = pathName1();
  ui.clear();
  ModalScript script;
  script.on(QStringLiteral("TDataPath"), [](QWidget* w) {
    typeAndRun(w, kTooLong);
    // Still open, with the stored name again.
    ASSERT_TRUE(w->isVisible());
    w->close();
  });
  clickEntry(app::Entry::DataPath, 1);
  expectFinished(script);
  EXPECT_EQ(ui.texts(), QStringList{core::dataFolderPathTooLongText()});
  EXPECT_FALSE(QFileInfo::exists(folders.programDir() + kTooLong));
  EXPECT_EQ(pathName1(), before);
  expectTheGeneratedDataSet();
  expectMenuAnswers();
}

// A data folder this user may not enter: every start ended with
// "予期しないエラー…". Now the start names the folder and its cause and asks
// for a data folder; once it is open again, the same data set opens.
TEST_F(DataFolderStart, AStoredFolderWithoutAccessLeadsToTheDialogWithItsCause) {
  if (rerunUnprivileged()) return;
  namespace fs = std::filesystem;
  options.dataFolderName = QStringLiteral("2024");
  storedFolder = QStringLiteral("2024") + QDir::separator();
  const QString data = folders.programDir() + QStringLiteral("2024");
  const fs::path path(data.toStdU16String());
  ModalScript script;
  script.on(QStringLiteral("TDataPath"), [&](QWidget* w) {
    fs::permissions(path, fs::perms::owner_all);
    typeAndRun(w, storedFolder);
  });
  closeFolder = [&] { fs::permissions(path, fs::perms::none); };
  start();
  fs::permissions(path, fs::perms::owner_all);
  ASSERT_FALSE(HasFatalFailure());
  expectFinished(script);
  const QString texts = ui.texts().join(u'\n');
  EXPECT_TRUE(texts.split(u'\n').contains(QStringLiteral("アクセス権がないため開けません：") +
                                          QDir::toNativeSeparators(QDir::cleanPath(data))))
      << texts.toStdString();
  EXPECT_FALSE(texts.contains(QStringLiteral("破損"))) << texts.toStdString();
  expectTheGeneratedDataSet();
  expectMenuAnswers();
}

// An older program's first opening on a full disk left an empty data file;
// with space freed, every start refused the folder for good.
TEST_F(DataFolderStart, AnEmptyDataFileAloneIsOfferedANewDataSetAtStart) {
  storedFolder = QStringLiteral("new") + QDir::separator();
  const QString made = folders.programDir() + QStringLiteral("new/");
  ASSERT_TRUE(QDir().mkpath(made));
  QFile empty(made + QStringLiteral("data.db"));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  ui.answer(core::Answer::Yes);
  ModalScript script;
  // Where the folder is refused instead, the dialog is left and the start ends.
  script.maybe(QStringLiteral("TDataPath"), [](QWidget* w) { w->close(); });
  start();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(script.met().contains(QStringLiteral("TDataPath")));
  script.dropPending();
  EXPECT_EQ(ui.unansweredQuestions(), 0);
  EXPECT_EQ(QDir(db::folderOf(db::AAA)).canonicalPath(), QDir(made).canonicalPath());
  EXPECT_TRUE(db::tableExists(db::AAA, QStringLiteral("head")));
  EXPECT_FALSE(db::scalar(db::AAA, QStringLiteral("SELECT \"会計期首\" FROM \"head\"")).isNull());
  expectMenuAnswers();
}

}  // namespace
