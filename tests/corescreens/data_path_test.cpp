/*
 * Tests how a data folder is chosen. It first checks the plain name rules: storing a folder
 * relative to the program folder, resolving it back, and building the example year. It then drives
 * the two dialogs' logic objects against real folders with scripted answers: DataPathLogic for a
 * typed name and PathRecList for the fiscal-year list. Last, it drives the TDataPath and TPathRec
 * widgets. The fixture starts each test with "old/" as both the stored name and the session's data
 * folder, so a refusal shows as both staying "old/".
 */
#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/OpeningFixture.h"
#include "core/session/DataPathChoice.h"
#include "core/session/ScreenTitle.h"
#include "core/storage/DataFolder.h"
#include "corescreens/U_DataPath.h"
#include "corescreens/U_PathRec.h"

namespace {

#ifndef Q_OS_WIN
// Only a path below the program folder, at a separator boundary, is shortened. The program folder
// itself, a sibling whose name merely starts the same and a case-differing folder are kept
// absolute. Every stored name ends in a slash, e.g. "/opt/kaikei/a/b" gives "a/b/".
TEST(DataFolderNameTest, InsideTheProgramFolderIsStoredRelative) {
  const QString home = "/opt/kaikei/";
  const struct {
    QString chosen, stored;
  } cases[] = {{"/opt/kaikei/2024", "2024/"},
               {"/opt/kaikei/2024/", "2024/"},
               {"/opt/kaikei/a/b", "a/b/"},
               {"/opt/kaikei2/2024", "/opt/kaikei2/2024/"},  // a longer name is no prefix
               {"/opt/kaikei", "/opt/kaikei/"},
               {"/opt/Kaikei/2024", "/opt/Kaikei/2024/"},
               {"/srv/data/2024", "/srv/data/2024/"}};
  for (const auto& c : cases)
    EXPECT_EQ(core::relativeToProgramFolder(home, c.chosen), c.stored) << c.chosen.toStdString();
}

TEST(DataFolderNameTest, RelativeNamesResolveAgainstTheProgramFolder) {
  // The working directory is moved away so a relative name can only give the expected path through
  // the program folder passed first; it is put back at the end.
  const QString current = QDir::currentPath();
  QDir::setCurrent(QDir::tempPath());
  EXPECT_EQ(core::resolve("/opt/kaikei/", "2024/"), "/opt/kaikei/2024/");
  // A backslash separator is read as a slash, and a trailing slash is always added.
  EXPECT_EQ(core::resolve("/opt/kaikei/", "2024\\"), "/opt/kaikei/2024/");
  EXPECT_EQ(core::resolve("/opt/kaikei/", "/srv/x"), "/srv/x/");
  QDir::setCurrent(current);
}

// The example year switches on 1 March: 15 Feb 2024 gives 2023 and 1 Mar 2024 gives 2024. The
// examples are the relative year, the year under the home folder, and a /mnt path built from the
// name passed second.
TEST(DataFolderNameTest, ExamplesAreBuiltFromTheYear) {
  EXPECT_EQ(core::DataPathLogic::exampleYear(QDate(2024, 2, 15)), 2023);
  EXPECT_EQ(core::DataPathLogic::exampleYear(QDate(2024, 3, 1)), 2024);
  EXPECT_EQ(
      core::DataPathLogic::examples(2023, "pc1"),
      (QStringList{"(例１) 2023/", "(例２) " + QDir::homePath() + "/2023/", "/mnt/pc1/2023/"}));
}
#endif

class DataPathTest : public OpeningTest {
 protected:
  // Both the stored name and the session folder start as "old/", the state expectUnchanged checks
  // after a refusal.
  void SetUp() override {
    OpeningTest::SetUp();
    setPathName1("old/");
    dm.DataPathName = "old/";
  }
  // A data folder below the program folder with its tables and a stamp.
  void dataSet(const QString& name, const QVariant& stamp, bool headRow = true) {
    // Creates the tables in the folder's data file, then writes the stamp into a head row unless
    // headRow is false, which leaves head without a row.
    auto c =
        db::FolderConnection::open(folders.programDir() + name, db::FolderConnection::ReadWrite);
    db::runScript(c.name(), TMakeTable::MakeTableA());
    if (headRow) db::exec(c.name(), "INSERT INTO head (PassWord) VALUES (?)", {stamp});
  }
  QString stamp(const QString& name) {
    // Opened read-only, so checking the stamp writes nothing to the file.
    auto c =
        db::FolderConnection::open(folders.programDir() + name, db::FolderConnection::ReadOnly);
    return db::scalar(c.name(), "SELECT PassWord FROM head").toString();
  }
  void markHeadOld(const QString& name) {
    auto c =
        db::FolderConnection::open(folders.programDir() + name, db::FolderConnection::ReadWrite);
    // Sets the head table's format mark to the old one, the state that leads to the upgrade
    // question.
    db::setTableFormat(c.name(), u"head", db::kOldTableFormat);
  }
  QString headFormat(const QString& name) {
    auto c =
        db::FolderConnection::open(folders.programDir() + name, db::FolderConnection::ReadOnly);
    return db::tableFormatVersion(c.name(), u"head");
  }
  void expectUnchanged() {
    EXPECT_EQ(pathName1(), "old/");
    EXPECT_EQ(dm.DataPathName, "old/");
  }
  void expectChosen(const QString& name) {
    EXPECT_EQ(pathName1(), name);
    EXPECT_EQ(dm.DataPathName, name);
  }
  // The two dialogs' buttons: the folder chosen becomes the data folder.
  bool execute(const QString& text) {
    // The session folder follows only when the dialog would close; a refusal leaves the previous
    // one in place.
    const bool closed = dataPath.execute(text);
    if (closed) dm.DataPathName = dataPath.chosen();
    return closed;
  }
  bool select(const QString& path) {
    const bool closed = pathRec.select(path);
    if (closed) dm.DataPathName = pathRec.chosen();
    return closed;
  }
  // Both logic objects take the program folder, against which relative names resolve.
  core::DataPathLogic dataPath{dm.HomeDir};
  core::PathRecList pathRec{dm.HomeDir};
};

const QString kNotData = "この会計のデータディレクトリではありませんので、ご確認ください。";
const QString kOtherEdition =
    "「ぬらぽて会計」のデータですが、他の会計のデータですので実行できません。";

}  // namespace

#ifndef Q_OS_WIN
// The window titles show the folder as the data-folder dialog does, also after
// a roll-over stored the new year's folder in full.
TEST_F(DataPathTest, TitlesShowTheFolderAsTheDialogDoes) {
  // A full path below the program folder shows in its relative form, so a roll-over's stored path
  // and a relative name give the same caption.
  const struct {
    QString stored, shown;
  } cases[] = {{"2024/", "2024/"},
               {QDir(dm.HomeDir).filePath("2025/"), "2025/"},
               {"/srv/data/2025/", "/srv/data/2025/"}};
  for (const auto& c : cases) {
    dm.DataPathName = c.stored;
    EXPECT_EQ(core::dataPathCaption(*dm.dataSet()), "データパス名【" + c.shown + "】")
        << c.stored.toStdString();
  }
  // screenTitle puts the caption after the screen name and a full-width space, then appends the
  // optional third part.
  EXPECT_EQ(core::screenTitle(*dm.dataSet(), "勘定元帳", "一般会計"),
            "勘定元帳　データパス名【/srv/data/2025/】一般会計");
  EXPECT_EQ(core::screenTitle(*dm.dataSet(), "伝票入力"),
            "伝票入力　データパス名【/srv/data/2025/】");
}
#endif

TEST_F(DataPathTest, AnEmptyNameBecomesTheExampleYearOnActivation) {
  for (const auto& [today, name] : {std::pair{QDate(2024, 2, 15), QString("2023/")},
                                    std::pair{QDate(2024, 3, 1), QString("2024/")}}) {
    // Dates on either side of 1 March give 2023/ and 2024/; each result is also written back as
    // the stored name.
    FixedClock clock(today);
    setPathName1("");
    EXPECT_EQ(dataPath.activate(), name);
    EXPECT_EQ(pathName1(), name);
  }
  EXPECT_EQ(dataPath.activate(), "2024/");  // a stored name is kept
}

TEST_F(DataPathTest, ANewFolderIsCreatedAfterTheQuestion) {
  // No and Cancel both decline, so nothing is created and the session stays; only the third
  // answer, Yes, creates the folder, and all three answers go to the same question.
  ui.answer(core::Answer::No);
  ui.answer(core::Answer::Cancel);
  EXPECT_FALSE(execute("2024"));
  EXPECT_FALSE(execute("2024"));
  EXPECT_FALSE(QDir(folders.programDir() + "2024").exists());
  expectUnchanged();

  ui.answer(core::Answer::Yes);
  EXPECT_TRUE(execute("2024"));
  EXPECT_TRUE(QDir(folders.programDir() + "2024").exists());
  expectChosen("2024/");
  EXPECT_EQ(ui.texts(), QStringList(3, "新規にデータフォルダを作成しますがよろしいですか。"));
}

TEST_F(DataPathTest, AFolderThatCannotBeCreatedIsRefused) {
  // A plain file named blocker stands where a parent folder must go, so creating blocker/sub fails
  // even after Yes.
  QFile blocker(folders.programDir() + "blocker");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ui.answer(core::Answer::Yes);
  EXPECT_FALSE(execute("blocker/sub"));
  EXPECT_EQ(ui.lastText(), "データパス名が不正ですので、新規にデータフォルダの作成が出来ません。");
  expectUnchanged();
}

TEST_F(DataPathTest, AFolderWithoutADataSetIsRefusedAndLeftAlone) {
  // An empty folder and one holding only KAMOKU.DAT are both refused by both dialogs with the same
  // message, and neither gets a data.db.
  QDir(folders.programDir()).mkpath("plain");
  QDir(folders.programDir()).mkpath("engine");
  QFile dat(folders.programDir() + "engine/KAMOKU.DAT");
  ASSERT_TRUE(dat.open(QIODevice::WriteOnly));
  dat.close();
  for (const QString name : {"plain", "engine"}) {
    ui.clear();
    EXPECT_FALSE(execute(name));
    EXPECT_FALSE(select(name));
    EXPECT_EQ(ui.texts(), QStringList(2, kNotData));
    EXPECT_FALSE(QFile::exists(folders.programDir() + name + "/data.db"));
    expectUnchanged();
  }
}

// A data file made elsewhere with a trigger or a view is refused by name
// before anything is written to it (the stamp would fire the trigger).
TEST_F(DataPathTest, AFolderWhoseFileHoldsTriggersOrViewsIsRefusedByName) {
  dataSet("foreign", QString());
  {
    auto c = db::FolderConnection::open(folders.programDir() + "foreign",
                                        db::FolderConnection::ReadWrite);
    db::exec(c.name(), "CREATE TABLE log (x TEXT)");
    db::exec(c.name(),
             "CREATE TRIGGER stamp_log AFTER UPDATE ON head BEGIN INSERT INTO log VALUES "
             "('x'); END");
    db::exec(c.name(), "CREATE VIEW names AS SELECT 法人名 FROM head");
  }
  // The refusal names the file with native separators and then lists each trigger and view as type
  // and name, one per line.
  const QString file = QDir::toNativeSeparators(folders.programDir() + "foreign/data.db");
  const QString refusal =
      "「" + file +
      "」には、この会計が作らないトリガー・ビューがありますので、使用できません。\n"
      "trigger stamp_log\nview names";
  ui.clear();
  EXPECT_FALSE(execute("foreign"));
  EXPECT_FALSE(select("foreign"));
  EXPECT_EQ(ui.texts(), QStringList(2, refusal));
  // dataSet wrote an empty stamp, and it is still empty, so nothing was stamped before the
  // refusal.
  EXPECT_TRUE(stamp("foreign").isEmpty());
  expectUnchanged();
}

TEST_F(DataPathTest, EditionStampRules) {
  const struct {
    QVariant stamp;
    bool headRow;
    core::FolderChooser who;
    bool accepted;
    QString after;
  } cases[] = {
      {QVariant(), true, core::FolderChooser::DataPath, true, "zebQ3P7"},
      {QVariant(), false, core::FolderChooser::PathRec, true, "zebQ3P7"},
      {"ZEBQ3P7", true, core::FolderChooser::DataPath, true, "ZEBQ3P7"},
      {"zebq3p7", true, core::FolderChooser::PathRec, true, "zebq3p7"},
      {"zebQ2M7", true, core::FolderChooser::DataPath, true, "zebQ3P7"},
      {"zebQ2M7", true, core::FolderChooser::PathRec, false, "zebQ2M7"},
      {"zebQ1A1", true, core::FolderChooser::DataPath, false, "zebQ1A1"},
  };
  // Each case uses a fresh folder set1, set2, … and resets both names to old/. Per the table, a
  // null or missing stamp is written as zebQ3P7 by either dialog. A stamp differing only in case
  // is kept. zebQ2M7 is restamped through the typed name but refused by the list, and zebQ1A1 is
  // refused; a refusal shows only kOtherEdition.
  int n = 0;
  for (const auto& c : cases) {
    const QString name = QString("set%1").arg(++n);
    dataSet(name, c.stamp, c.headRow);
    setPathName1("old/");
    dm.DataPathName = "old/";
    ui.clear();
    // who picks which dialog's path runs for the case.
    const bool accepted = c.who == core::FolderChooser::DataPath ? execute(name) : select(name);
    EXPECT_EQ(accepted, c.accepted) << name.toStdString();
    EXPECT_EQ(stamp(name), c.after) << name.toStdString();
    if (c.accepted) {
      expectChosen(name + "/");
      EXPECT_TRUE(ui.texts().isEmpty());
    } else {
      expectUnchanged();
      EXPECT_EQ(ui.texts(), QStringList{kOtherEdition});
    }
  }
}

// Through the typed name, an old head is upgraded only after Yes; No leaves format 3.00 and the
// session unchanged. "2019/" with a slash picks the same folder. The list upgrades to 4.00 without
// asking.
TEST_F(DataPathTest, AnOldHeadIsUpgradedAfterTheQuestionOrSilentlyFromTheList) {
  dataSet("2019", "zebQ3P7");
  markHeadOld("2019");
  ui.answer(core::Answer::No);
  EXPECT_FALSE(execute("2019"));
  EXPECT_EQ(ui.texts(), QStringList{"新しいバージョンへデータ変更してもよいでしょうか。"});
  EXPECT_EQ(headFormat("2019"), "3.00");
  expectUnchanged();

  ui.answer(core::Answer::Yes);
  EXPECT_TRUE(execute("2019/"));
  EXPECT_EQ(headFormat("2019"), "4.00");
  expectChosen("2019/");

  dataSet("2020", "zebQ3P7");
  markHeadOld("2020");
  ui.clear();
  EXPECT_TRUE(select("2020"));
  EXPECT_TRUE(ui.texts().isEmpty());
  EXPECT_EQ(headFormat("2020"), "4.00");
}

TEST_F(DataPathTest, AnEmptyNameClearsTheStoredFolderOnly) {
  // An empty name clears the stored name but closes nothing, keeps the session folder and shows no
  // message.
  EXPECT_FALSE(execute(""));
  EXPECT_TRUE(pathName1().isEmpty());
  EXPECT_EQ(dm.DataPathName, "old/");
  EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(DataPathTest, FiscalYearList) {
  // PathRec is dropped so ensureTable rebuilds it with its three columns.
  db::exec(db::HM, "DROP TABLE PathRec");
  core::PathRecList::ensureTable();
  EXPECT_EQ(db::tableLayout(db::HM, u"PathRec").names(),
            (QStringList{"No", "会計年度", "データパス名"}));
  // add returns one past the highest No: 1 on an empty table, then 4 once a row 3 exists.
  EXPECT_EQ(core::PathRecList::add(), 1);
  db::exec(db::HM, "INSERT INTO PathRec VALUES (3, '2023年度会計', '2023/')");
  EXPECT_EQ(core::PathRecList::add(), 4);
  core::PathRecList::setYear(4, "2024年度会計");
  core::PathRecList::setPath(4, "2024/");
  core::PathRecList::remove(1);
  const QList<core::PathRecRow> rows = core::PathRecList::rows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].year, "2024年度会計");
  EXPECT_EQ(rows[1].path, "2024/");

  EXPECT_EQ(core::PathRecList::initialRow(rows, "2023/"), 0);
  // exact comparison: no row, so the last
  EXPECT_EQ(core::PathRecList::initialRow(rows, "2023"), 1);

  // An empty selection is refused silently; a name with no folder behind it is refused as invalid.
  EXPECT_FALSE(select(""));
  EXPECT_TRUE(ui.texts().isEmpty());
  EXPECT_FALSE(select("nowhere"));
  EXPECT_EQ(ui.lastText(), "データパス名が不正ですので、選択できません。");
}

TEST_F(DataPathTest, DataPathDialog) {
  // With the February date and an empty stored name, the edit shows 2023/ and the first example
  // label agrees.
  FixedClock clock(QDate(2024, 2, 15));
  setPathName1("");
  TDataPath dialog(dm);
  dialog.show();
  auto* edit = dialog.findChild<QLineEdit*>("Edit1");
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->text(), "2023/");
  EXPECT_EQ(dialog.findChild<QLabel*>("Label5")->text(), "(例１) 2023/");

  // browseFolder is replaced so Button1 fills the edit without a folder dialog; a folder below the
  // program folder shows relative with a slash.
  dialog.browseFolder = [&](QWidget*, const QString&) { return folders.programDir() + "2023x"; };
  dialog.findChild<QPushButton*>("Button1")->click();
  EXPECT_EQ(edit->text(), "2023x/");

  QDir(folders.programDir()).mkpath("plain");
  edit->setText("plain");
  // A refused name makes Button2 put the stored name back into the edit and keep the dialog open.
  dialog.findChild<QPushButton*>("Button2")->click();
  EXPECT_EQ(ui.lastText(), kNotData);
  EXPECT_EQ(edit->text(), "2023/");  // the stored name again
  EXPECT_TRUE(dialog.isVisible());

  ui.answer(core::Answer::Yes);
  edit->setText("2023x");
  dialog.findChild<QPushButton*>("Button2")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  expectChosen("2023x/");
}

// The grid lists every PathRec row and starts on the row whose path is the session folder, No 1
// for 2022/. Button1 adds row No 4 and makes it current, and Button2 deletes only after Yes.
// Button3 closes accepted with the current row's path; 2023 holds a data set, so it is accepted.
TEST_F(DataPathTest, FiscalYearListDialog) {
  dataSet("2023", "zebQ3P7");
  db::exec(db::HM,
           "INSERT INTO PathRec VALUES (1, '2022年度会計', '2022/'), "
           "(2, '2023年度会計', '2023/'), (3, '2024年度会計', '2024/')");
  dm.DataPathName = "2022/";
  TPathRec dialog(dm);
  dialog.show();
  auto* grid = dialog.findChild<QTableView*>("DBGrid1");
  ASSERT_TRUE(grid);
  EXPECT_EQ(dialog.findChild<QLineEdit*>("Edit1")->text(), "2022/");
  EXPECT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(dialog.currentNo(), 1);

  dialog.findChild<QPushButton*>("Button1")->click();
  EXPECT_EQ(dialog.currentNo(), 4);
  // Row index 3, column 1 is the 会計年度 of the row just added; the model writes it to the table at
  // once.
  grid->model()->setData(grid->model()->index(3, 1), "2025年度会計");
  EXPECT_EQ(core::PathRecList::rows().value(3).year, "2025年度会計");

  ui.answer(core::Answer::Cancel);
  dialog.findChild<QPushButton*>("Button2")->click();
  EXPECT_EQ(core::PathRecList::rows().size(), 4);
  ui.answer(core::Answer::Yes);
  dialog.findChild<QPushButton*>("Button2")->click();
  EXPECT_EQ(core::PathRecList::rows().size(), 3);

  // A cell still being edited is posted when the dialog closes.
  grid->setCurrentIndex(grid->model()->index(1, 1));
  grid->edit(grid->currentIndex());
  auto* editor = grid->viewport()->findChild<QLineEdit*>();
  ASSERT_TRUE(editor);
  editor->setText("2023年度会計（確定）");
  dialog.findChild<QPushButton*>("Button3")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  expectChosen("2023/");
  EXPECT_EQ(core::PathRecList::rows().value(1).year, "2023年度会計（確定）");
}
