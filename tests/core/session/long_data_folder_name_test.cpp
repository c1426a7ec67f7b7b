// Data-folder names longer than the 100 bytes the program folder once held
// (a folder named in kanji, a deep network share): stored and read back whole
// by the data-folder dialog and the year list, an older program folder widened
// with its names kept, and a name that still cannot be stored whole refused
// instead of cut.

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QTableView>

#include "core/OpeningFixture.h"
#include "core/session/DataPathChoice.h"
#include "core/storage/DataFolder.h"
#include "corescreens/U_PathRec.h"

namespace {

// 60 kanji: 120 bytes in the Japanese code page.
const QString kLongName = QStringLiteral("労働組合会計年度資料保存").repeated(5);

class LongFolderNameTest : public OpeningTest {
 protected:
  void SetUp() override {
    OpeningTest::SetUp();
    setPathName1(QStringLiteral("old/"));
    dm.DataPathName = QStringLiteral("old/");
  }
  static int width(const char* table, const char* column) {
    return db::columnWidth(db::HM, QString::fromUtf8(table), QString::fromUtf8(column));
  }
  // The program folder's tables as a version with 100-byte folder names made them.
  static void oldProgramFolder() {
    db::exec(db::HM, QStringLiteral("DROP TABLE \"HeadM\""));
    db::exec(db::HM, QStringLiteral("DROP TABLE \"PathRec\""));
    QString script = TMakeTable::MakeHeadM();
    script.replace(QStringLiteral("VARCHAR(4096)"), QStringLiteral("VARCHAR(100)"));
    db::runScript(db::HM, script);
  }

  core::DataPathLogic dataPath{dm.HomeDir};
  core::PathRecList pathRec{dm.HomeDir};
};

#ifndef Q_OS_WIN
TEST_F(LongFolderNameTest, TheDialogAndTheYearListStoreItWholeAndTheSameDataSetOpensAgain) {
  const QChar sep = QDir::separator();
  // Absolute, 240 bytes and more (within the 512 bytes of a file's path that
  // SQLite opens on this system).
  const QString deep = folders.root() + QStringLiteral("/share/") + kLongName + sep + kLongName;
  for (const QString& typed : {kLongName, deep}) {
    SCOPED_TRACE(typed.toStdString());
    const QString stored = typed + sep;
    ui.answer(core::Answer::Yes);  // a new folder is made
    ASSERT_TRUE(dataPath.execute(typed)) << ui.lastText().toStdString();
    EXPECT_EQ(pathName1(), stored);
    EXPECT_EQ(dataPath.chosen(), stored);
    dm.DataPathName = dataPath.chosen();
    open();
    const QString folder = db::folderOf(db::AAA);
    EXPECT_EQ(folder, core::resolve(dm.HomeDir, stored));
    sql(QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, hizuke) VALUES (1, 1, '2024-05-01')"));

    // The year list holds it whole and gives it back.
    const int no = core::PathRecList::add();
    ASSERT_TRUE(core::PathRecList::setPath(no, stored));
    EXPECT_EQ(core::PathRecList::rows().last().path, stored);
    setPathName1(QStringLiteral("old/"));
    dm.DataPathName = QStringLiteral("old/");
    ASSERT_TRUE(pathRec.select(core::PathRecList::rows().last().path))
        << ui.lastText().toStdString();
    EXPECT_EQ(pathName1(), stored);
    EXPECT_EQ(pathRec.chosen(), stored);

    // Opened again from what was stored: the same data set, its voucher there.
    db::closeConnection(db::AAA);
    dm.DataPathName = pathName1();
    open();
    EXPECT_EQ(db::folderOf(db::AAA), folder);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM denpyou1")).toInt(), 1);
  }
}

// A folder name edited in the list's grid: a long one is kept whole, one that
// cannot be stored whole is refused and the row shows what it holds again.
TEST_F(LongFolderNameTest, TheYearListsGridKeepsALongNameAndRefusesOneTooLong) {
  db::exec(db::HM, QStringLiteral("INSERT INTO \"PathRec\" VALUES (1, '2023年度会計', '2023/')"));
  TPathRec dialog(dm);
  dialog.show();
  auto* grid = dialog.findChild<QTableView*>(QStringLiteral("DBGrid1"));
  ASSERT_TRUE(grid);
  QAbstractItemModel* model = grid->model();
  const QModelIndex path = model->index(0, 2);
  const QString stored = kLongName + QDir::separator();
  model->setData(path, stored);
  EXPECT_EQ(core::PathRecList::rows().first().path, stored);
  EXPECT_TRUE(ui.texts().isEmpty());

  model->setData(path, kLongName.repeated(35));  // 4,200 bytes
  EXPECT_EQ(ui.texts(), QStringList{core::dataFolderNameTooLongText(4096)});
  EXPECT_EQ(core::PathRecList::rows().first().path, stored);
  QCoreApplication::processEvents();
  EXPECT_EQ(grid->model()->index(0, 2).data().toString(), stored);
}

TEST_F(LongFolderNameTest, AnOldProgramFolderIsWidenedWithItsValuesKept) {
  oldProgramFolder();
  db::exec(db::HM,
           QStringLiteral("INSERT INTO \"HeadM\" (\"法人名\", \"PathName1\", \"PathName2\", "
                          "\"PathName3\", \"PM12\") VALUES ('労働組合', '2023/', '/会計保存', "
                          "'exp/', 2)"));
  db::exec(db::HM, QStringLiteral("INSERT INTO \"PathRec\" VALUES (1, '2023年度会計', '2023/')"));
  ASSERT_EQ(width("HeadM", "PathName1"), 100);

  TMakeTable().MkheadM();
  for (const char* column : {"PathName1", "PathName2", "PathName3"})
    EXPECT_EQ(width("HeadM", column), 4096) << column;
  EXPECT_EQ(width("PathRec", "データパス名"), 4096);
  EXPECT_EQ(db::scalar(db::HM, QStringLiteral("SELECT \"法人名\" || \"PathName1\" || "
                                              "\"PathName2\" || \"PathName3\" || \"PM12\" "
                                              "FROM \"HeadM\""))
                .toString(),
            QStringLiteral("労働組合2023//会計保存exp/2"));
  ASSERT_EQ(core::PathRecList::rows().size(), 1);
  EXPECT_EQ(core::PathRecList::rows().first().path, QStringLiteral("2023/"));
  EXPECT_TRUE(ui.messages().isEmpty()) << ui.texts().join(u'\n').toStdString();

  // A long name now goes in whole.
  const QString stored = kLongName + QDir::separator();
  ui.answer(core::Answer::Yes);
  ASSERT_TRUE(dataPath.execute(kLongName));
  EXPECT_EQ(pathName1(), stored);
  ASSERT_TRUE(core::PathRecList::setPath(1, stored));
  EXPECT_EQ(core::PathRecList::rows().first().path, stored);
}

TEST_F(LongFolderNameTest, ANameThatCannotBeStoredWholeIsRefusedNotCut) {
  const auto refused = [&](int width, const QString& typed) {
    ui.clear();
    EXPECT_FALSE(dataPath.execute(typed));
    EXPECT_EQ(ui.texts(), QStringList{core::dataFolderNameTooLongText(width)});
    EXPECT_EQ(pathName1(), QStringLiteral("old/"));
    EXPECT_TRUE(dataPath.chosen().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(core::resolve(dm.HomeDir, typed)));

    ui.clear();
    const int no = core::PathRecList::add();
    EXPECT_FALSE(core::PathRecList::setPath(no, typed + QDir::separator()));
    EXPECT_EQ(ui.texts(), QStringList{core::dataFolderNameTooLongText(width)});
    EXPECT_TRUE(core::PathRecList::rows().last().path.isEmpty());
    ui.clear();
    EXPECT_FALSE(pathRec.select(typed));
    EXPECT_EQ(ui.texts(), QStringList{core::dataFolderNameTooLongText(width)});
    EXPECT_EQ(pathName1(), QStringLiteral("old/"));
    EXPECT_TRUE(pathRec.chosen().isEmpty());
  };
  {
    SCOPED_TRACE("beyond the wide columns");
    QStringList parts;
    for (int i = 0; i < 42; ++i) parts << kLongName.left(50);  // 4,200 bytes
    refused(4096, parts.join(QDir::separator()));
  }
  {
    // A program folder whose columns are still narrow (its upgrade did not
    // run or failed) refuses what it would cut.
    SCOPED_TRACE("narrow columns");
    oldProgramFolder();
    setPathName1(QStringLiteral("old/"));
    refused(100, kLongName);
    EXPECT_EQ(core::dataFolderNameWidth(), 100);
  }
}
#endif

}  // namespace
