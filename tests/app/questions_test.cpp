// Every question the program asks, with the icon, buttons and default button
// it is asked with. Each is answered with the button that changes nothing.

#include <QPushButton>
#include <QStandardItemModel>
#include <functional>

#include "MenuFixture.h"
#include "core/services/FileUtils.h"
#include "core/services/SilentAbort.h"
#include "core/session/DataPathChoice.h"
#include "core/session/DataSetOpen.h"
#include "core/session/TDM.h"
#include "core/storage/DataFolder.h"
#include "core/storage/TableCsv.h"
#include "corescreens/U_LockFm.h"
#include "corescreens/U_PathRec.h"
#include "corescreens/U_head.h"
#include "masters/NewYearRollover.h"
#include "masters/screens/RolloverModule.h"
#include "masters/screens/U_kamoku.h"
#include "widgets/DBGridToExcel.h"
#include "widgets/LibXGrid.h"

namespace {

// Makes the parent folders and writes a single byte; a failed open ends only this helper, through
// ASSERT_TRUE.
void writeFile(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
}

class Questions : public MenuFixture {
 protected:
  // Only the repair, fiscal-year list and data-folder screens are faked; every other screen here
  // is built for real.
  void SetUp() override {
    MenuFixture::SetUp();
    fakeAll({"TReIndex", "TPathRec", "TDataPath"});
    start();
    ASSERT_FALSE(ui.endRequested()) << ui.texts().join(u'|').toStdString();
  }
  // The data folder is DataPathName resolved against HomeDir.
  QString dataFolder() const { return core::resolve(DM().HomeDir, DM().DataPathName); }
};

}  // namespace

TEST_F(Questions, EachIsAskedWithItsIconButtonsAndDefault) {
  using I = core::QuestionIcon;
  using B = core::Buttons;
  struct Case {
    const char* name;
    std::function<void()> ask;
    QString text;
    core::QuestionIcon icon;
    core::Buttons buttons;
    core::Answer defaultButton;
  };
  const QString repairText = QStringLiteral(
      "現在、把握しているデータファイルの破損で修復可能な作業を実行します。\n"
      "この処理を行う前に必ずデータフォルダのバックアップを取ってから実行してください。\n"
      "この処理でも復旧しない場合は、障害が生じる前にバックアップをしたデータファイルで"
      "復旧させてください。\n"
      "この処理を実行する場合は 【はい】 中断する場合は 【いいえ】 を選んでください。    ");
  const QString upgrade = QStringLiteral("新しいバージョンへデータ変更してもよいでしょうか。");
  // Each case runs one action that must ask exactly one question; the expected text, icon, buttons
  // and default follow the action.
  const QList<Case> cases = {
      {"home page", [&] { click(app::Entry::HomePage); },
       QStringLiteral("インターネットへ接続　最新情報の確認が出来ます。"), I::Warning, B::YesCancel,
       core::Answer::Yes},
      {"version up", [&] { click(app::Entry::VersionUp); },
       QStringLiteral("バージョンアップを実行しますか。"), I::Information, B::YesNo,
       core::Answer::Yes},
      {"remote maintenance", [&] { click(app::Entry::Remote); },
       QStringLiteral("リモートメンテナンスが出来ます。\n"
                      "①　セキュリティーの警告が出たら”許可”を選んでください。\n"
                      "②　使用中のIDとパスワードを連絡してください。"),
       I::Information, B::YesNo, core::Answer::Yes},
      {"repair", [&] { click(app::Entry::Repair); }, repairText, I::Warning, B::YesNo,
       core::Answer::Yes},
      {"data lock",
       [&] {
         TLockFm form;
         form.show();
         form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
       },
       QStringLiteral("実行してもよいですか。"), I::Warning, B::YesNo, core::Answer::Yes},
      {"folder copy over a copy",
       [&] {
         // The target already holds 2024/a.txt, so copying the source's 2024 folder into it runs
         // into a file of the same name.
         const QString source = folders.programDir() + QStringLiteral("src/2024/");
         const QString target = folders.programDir() + QStringLiteral("dst/");
         writeFile(source + QStringLiteral("a.txt"));
         writeFile(target + QStringLiteral("2024/a.txt"));
         CopyFolder(source, target);
       },
       QStringLiteral("コピー先に同じ名前のファイルがあります。\n上書きしてもよいですか。"),
       I::Warning, B::YesNo, core::Answer::No},
      {"fiscal-year list delete",
       [&] {
         // OR IGNORE keeps a row already there from failing the insert.
         db::exec(db::HM, QStringLiteral(
                              "INSERT OR IGNORE INTO PathRec VALUES (1, '2024年度会計', '2024/')"));
         TPathRec dialog(DM());
         dialog.show();
         dialog.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
       },
       QStringLiteral("カーソルポインタがあるレコードを削除します。"), I::Warning, B::YesNoCancel,
       core::Answer::No},
      {"seal picture delete",
       [&] {
         Thead form(DM());
         form.show();
         form.findChild<QPushButton*>(QStringLiteral("BtnClear1"))->click();
       },
       QStringLiteral("印影を削除します。"), I::Warning, B::YesNo, core::Answer::No},
      {"chart account delete",
       [&] {
         // The chart is reduced to one account, so row 0 of the grid is that account.
         db::exec(db::AAA, QStringLiteral("DELETE FROM kamoku"));
         db::exec(db::AAA, QStringLiteral("INSERT INTO kamoku (code, \"科目名\") VALUES "
                                          "('51100', '会議費')"));
         Tkamoku editor;
         editor.show();
         auto* grid = editor.findChild<QTableView*>(QStringLiteral("DBGrid1"));
         grid->setCurrentIndex(grid->model()->index(0, 0));
         editor.findChild<QPushButton*>(QStringLiteral("NavDelete"))->click();
       },
       QStringLiteral("この科目を削除しますか？"), I::Question, B::YesNo, core::Answer::No},
      {"new fiscal year",
       [&] {
         masters::NewYearRollover rollover = masters::rolloverOf(DM());
         rollover.run(QStringLiteral("2025"), rollover.proposedBoundary());
       },
       QStringLiteral("新年度更新処理を実行しますが、実行してもよろしいでしょうか？"), I::Warning,
       B::YesNo, core::Answer::Yes},
      {"table CSV over a file",
       [&] {
         const QString path = folders.programDir() + QStringLiteral("head.csv");
         writeFile(path);
         core::TableRef head;
         head.connection = db::AAA;
         head.table = QStringLiteral("head");
         TableToCsv(head, path);
       },
       QStringLiteral("同名のファイルがあります。上書をしてもよいですか？"), I::Warning,
       B::YesNoCancel, core::Answer::No},
      {"chosen old data folder",
       [&] {
         // The head table is marked old only for this call and set back afterwards, so the cases
         // that follow see the current format.
         db::setTableFormat(db::AAA, u"head", db::kOldTableFormat);
         core::acceptDataFolder(dataFolder(), core::FolderChooser::DataPath);
         db::setTableFormat(db::AAA, u"head", db::kCurrentTableFormat);
       },
       upgrade, I::Warning, B::YesNo, core::Answer::Yes},
      {"new data folder",
       [&] { core::DataPathLogic(DM().HomeDir).execute(QStringLiteral("2030")); },
       QStringLiteral("新規にデータフォルダを作成しますがよろしいですか。"), I::Warning,
       B::YesNoCancel, core::Answer::Yes},
      {"grid to spreadsheet",
       [&] {
         QStandardItemModel model(1, 1);
         TLibXGrid grid;
         grid.setModel(&model);
         core::runHandler([&] { DBGridToExcel(&grid); });
       },
       QStringLiteral("Excelに出力しますか？"), I::Information, B::YesNo, core::Answer::Yes},
      // Last: refusing ends the program.
      {"opened old data set",
       [&] {
         // Left in the old format, which is why this case must come last.
         db::setTableFormat(db::AAA, u"kamoku", db::kOldTableFormat);
         core::runHandler([] { core::DataSetOpener(DM()).open(); });
       },
       upgrade, I::Warning, B::YesNo, core::Answer::Yes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.clear();
    // Answers with the button that keeps the data for these buttons, so no case changes anything
    // that later cases use.
    ui.answer(core::Question::keepsData(c.buttons));
    c.ask();
    EXPECT_EQ(ui.unansweredQuestions(), 0);
    // Keeps only questions, since some actions also show plain messages.
    const auto questions = [&] {
      QList<ShownMessage> out;
      for (const ShownMessage& m : ui.messages())
        if (m.kind == ShownMessage::Question) out << m;
      return out;
    }();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].text, c.text);
    EXPECT_EQ(questions[0].icon, c.icon);
    EXPECT_EQ(questions[0].buttons, c.buttons);
    EXPECT_EQ(questions[0].defaultButton, c.defaultButton);
  }
}

// The rule for a question without a named default, and the button that keeps
// the data.
TEST(Question, DefaultIsTheFirstButtonUnlessNamed) {
  struct Case {
    core::Buttons buttons;
    std::optional<core::Answer> named;
    core::Answer effective;
    core::Answer keeps;
  };
  // YesNo without a named default falls back to Yes; OkCancel to Ok; keeping the data means No, or
  // Cancel when No is not offered.
  const Case cases[] = {
      {core::Buttons::YesNo, std::nullopt, core::Answer::Yes, core::Answer::No},
      {core::Buttons::YesNoCancel, core::Answer::No, core::Answer::No, core::Answer::No},
      {core::Buttons::OkCancel, std::nullopt, core::Answer::Ok, core::Answer::Cancel},
      {core::Buttons::YesCancel, core::Answer::Cancel, core::Answer::Cancel, core::Answer::Cancel},
      {core::Buttons::YesCancel, core::Answer::No, core::Answer::Yes,
       core::Answer::Cancel},  // not offered: the first
  };
  for (const Case& c : cases) {
    const core::Question q(QStringLiteral("?"), core::QuestionIcon::Warning, c.buttons, c.named);
    EXPECT_EQ(q.effectiveDefault(), c.effective);
    EXPECT_EQ(core::Question::keepsData(c.buttons), c.keeps);
  }
}
