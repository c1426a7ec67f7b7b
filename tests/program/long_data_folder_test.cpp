// A data set in a folder named by 60 kanji: the program starts over it, the
// folder is chosen again through "データパス名", and after the program is
// closed and started again the same data set opens with its vouchers; no
// folder is made at a cut name and no data-folder dialog comes.

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "ProgramFixture.h"

namespace {

// 60 kanji: 120 bytes in the Japanese code page.
const QString kLongName = QStringLiteral("労働組合会計年度資料保存").repeated(5);

class LongDataFolder : public ProgramFixture {
 protected:
  void expectTheDataSet() {
    EXPECT_EQ(QDir(db::folderOf(db::AAA)).canonicalPath(), QDir(summary.dataDir).canonicalPath());
    EXPECT_EQ(db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM \"denpyou1\"")).toLongLong(),
              summary.lines);
  }
  QStringList programFolders() const {
    QStringList names = QDir(summary.programDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    names.sort();
    return names;
  }
};

TEST_F(LongDataFolder, TheSameDataSetOpensAfterARestart) {
  options.dataFolderName = kLongName;
  {
    // A data-folder dialog at start would mean the stored name was cut.
    ModalScript atStart;
    atStart.maybe(QStringLiteral("TDataPath"), [](QWidget* w) { w->close(); });
    start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(atStart.met().contains(QStringLiteral("TDataPath")));
    atStart.dropPending();
  }
  ASSERT_GT(summary.lines, 0);
  expectTheDataSet();
  const QStringList folders = programFolders();
  EXPECT_TRUE(folders.contains(kLongName)) << folders.join(u'|').toStdString();

  // The folder typed again in "データパス名" is stored by the program itself.
  ModalScript script;
  script.on(QStringLiteral("TDataPath"), [](QWidget* w) {
    auto* edit = w->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    auto* run = w->findChild<QPushButton*>(QStringLiteral("Button2"));
    ASSERT_TRUE(edit && run);
    edit->setText(kLongName);
    run->click();
  });
  clickEntry(app::Entry::DataPath, 1);
  expectFinished(script);
  expectMenuAnswers();
  expectTheDataSet();

  {
    ModalScript atStart;
    atStart.maybe(QStringLiteral("TDataPath"), [](QWidget* w) { w->close(); });
    restart();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(atStart.met().contains(QStringLiteral("TDataPath")));
    atStart.dropPending();
  }
  expectTheDataSet();
  EXPECT_EQ(programFolders(), folders);
}

}  // namespace
