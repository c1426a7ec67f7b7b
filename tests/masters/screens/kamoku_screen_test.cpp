#include <gtest/gtest.h>

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "core/session/TDM.h"
#include "core/storage/TemplateCharts.h"
#include "masters/ChartPropagation.h"
#include "masters/print/ChartLists.h"
#include "masters/screens/U_kamoku.h"
#include "platform/db/Db.h"
#include "support/CellTyping.h"
#include "support/QtPrint.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

namespace {

class KamokuScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db::exec(db::AAA,
             "INSERT INTO BUMON (code, Bumonmei, F1) VALUES (0, '合計', NULL), (1, '本部', 1)");
    db::exec(db::AAA, "INSERT INTO head (PM3) VALUES (1)");
    db::exec(db::AAA,
             "INSERT INTO kamoku (code, 科目名, FlgA, FlgD, FlgG) VALUES "
             "('10000', '資産の部', 9, NULL, NULL), ('10220', '普通預金', 0, 1, 920), "
             "('51100', '会議費', 0, NULL, NULL), ('51200', '旅費', 0, NULL, NULL)");
    db::exec(db::AAA, "INSERT INTO hojokamoku VALUES ('10220', '001', '労働金庫')");
    db::exec(db::AAA,
             "INSERT INTO denpyou1 (SNo, Sub_No, Lcode, Rcode) VALUES (1, 1, '51100', '10220')");
  }
  template <class W = QPushButton>
  static W* child(const Tkamoku& s, const char* name) {
    auto* w = s.findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
  }
  static QTableView* grid(const Tkamoku& s) { return child<QTableView>(s, "DBGrid1"); }
  static int column(const Tkamoku& s, const char* field) {
    const auto* m = grid(s)->model();
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(field)) return c;
    return -1;
  }
  static void goTo(const Tkamoku& s, int row, const char* title = "科目ｺｰﾄﾞ") {
    grid(s)->setCurrentIndex(grid(s)->model()->index(row, column(s, title)));
  }
  static QString chart() {
    return db::scalar(db::AAA,
                      "SELECT group_concat(code || ' ' || 科目名) FROM (SELECT * FROM "
                      "kamoku ORDER BY code)")
        .toString();
  }
  static int departmentRows() {
    return db::scalar(db::AAA, "SELECT count(*) FROM Mkamoku").toInt();
  }

  TestDM t;
  ScriptedUi ui;
};

TEST_F(KamokuScreenTest, PanelsFollowTheRowTheOptionAndTheTaxMethod) {
  Tkamoku s;
  s.show();
  // The data folder below the program folder reads as the data-folder dialog shows it.
  EXPECT_EQ(s.windowTitle(), "勘定科目の設定　データパス名【data/】");
  EXPECT_TRUE(child<QLabel>(s, "LabelTax")->text().contains("みなし仕入率90％(10%)"));
  // Visible columns in order, with their titles.
  QStringList titles;
  const QHeaderView* h = grid(s)->horizontalHeader();
  for (int v = 0; v < h->count(); ++v)
    if (!h->isSectionHidden(h->logicalIndex(v)))
      titles << grid(s)->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
  EXPECT_EQ(titles.join(','), "科目ｺｰﾄﾞ,科目名,FlgA,FlgB,FlgC,小科目,補助科目,FlgG,FlgH,消費税");
  // Blue wins over red; the code column is coloured.
  const QModelIndex blue = grid(s)->model()->index(1, column(s, "科目名"));
  EXPECT_EQ(blue.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));

  auto* panel = child<QWidget>(s, "PanelHojo");
  goTo(s, 0);
  EXPECT_FALSE(panel->isVisible());
  goTo(s, 1);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(child<QRadioButton>(s, "RadioGroup1_1")->isChecked());
  EXPECT_FALSE(child(s, "BtnBumonNames")->isVisible());
  child<QRadioButton>(s, "RadioGroup1_0")->click();
  EXPECT_TRUE(child(s, "BtnBumonNames")->isVisible());
  EXPECT_TRUE(child<QLabel>(s, "LabelNote")->isVisible());

  // Double-click on a heading row: not an input account; on an input account with
  // sub-accounts the sub-account editor opens for it.
  goTo(s, 0);
  s.gridDoubleClick();
  EXPECT_EQ(ui.lastText(), "ここは入力科目ではありませんので、補助科目の設定は出来ません。");
  QStringList opened;
  s.dialogs().subAccounts = [&](QWidget*, const masters::ChartEditor&, const QString& code) {
    opened << code;
  };
  goTo(s, 1);
  s.gridDoubleClick();
  goTo(s, 2);  // FlgD empty: nothing
  s.gridDoubleClick();
  EXPECT_EQ(opened, QStringList{"10220"});

  // The blank strip reveals the maintenance panel after its warning.
  EXPECT_FALSE(child<QWidget>(s, "PanelMaintenance")->isVisible());
  QTest::mouseDClick(child<QLabel>(s, "PanelSecret"), Qt::LeftButton);
  EXPECT_TRUE(child<QWidget>(s, "PanelMaintenance")->isVisible());
  EXPECT_TRUE(ui.lastText().startsWith("このボタンは、隠し機能です。"));

  // Closing stores the option and copies the chart into the departments.
  s.reject();
  EXPECT_EQ(masters::ChartEditor::readDepartmentNames(), 0);
  EXPECT_EQ(departmentRows(), 4 * 4);
}

TEST_F(KamokuScreenTest, GridEditsKeepJournalAccountsAndEnterWalksTheRow) {
  Tkamoku s;
  s.show();
  auto* m = grid(s)->model();
  // Recoding or deleting an account of the journal is refused.
  goTo(s, 2);
  EXPECT_FALSE(m->setData(m->index(2, column(s, "科目ｺｰﾄﾞ")), "51101"));
  EXPECT_TRUE(ui.lastText().contains("科目コードの付替え"));
  child(s, "NavDelete")->click();
  EXPECT_TRUE(ui.lastText().contains("削除できません"));
  EXPECT_EQ(ui.unansweredQuestions(), 0);

  // An unused account is recoded, another deleted after the question.
  goTo(s, 3, "科目名");
  ASSERT_TRUE(m->setData(m->index(3, column(s, "科目名")), "交通費"));
  ASSERT_TRUE(m->setData(m->index(3, column(s, "科目ｺｰﾄﾞ")), "51300"));
  EXPECT_FALSE(m->setData(m->index(3, column(s, "消費税")), "16"));
  goTo(s, 0);  // leaving the row writes it
  QCoreApplication::processEvents();
  EXPECT_EQ(chart(), "10000 資産の部,10220 普通預金,51100 会議費,51300 交通費");
  goTo(s, 3);
  ui.answer(core::Answer::Yes);
  child(s, "NavDelete")->click();
  EXPECT_EQ(chart(), "10000 資産の部,10220 普通預金,51100 会議費");

  // Enter moves right, and from the last column to the next row's first.
  goTo(s, 0);
  QTest::keyClick(grid(s), Qt::Key_Return);
  EXPECT_EQ(grid(s)->currentIndex().column(), column(s, "科目名"));
  goTo(s, 0, "消費税");
  QTest::keyClick(grid(s), Qt::Key_Return);
  EXPECT_EQ(grid(s)->currentIndex().row(), 1);
  EXPECT_EQ(grid(s)->currentIndex().column(), column(s, "科目ｺｰﾄﾞ"));

  // A new row needs a code before it is written.
  ui.clear();
  s.insertRow();
  QCoreApplication::processEvents();
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join("\n").toStdString();
  EXPECT_FALSE(s.post());
  EXPECT_EQ(ui.lastText(), "科目コードを入力してください。");
  const int row = grid(s)->currentIndex().row();
  ASSERT_TRUE(m->setData(m->index(row, column(s, "科目ｺｰﾄﾞ")), "51150"));
  // The name is still being typed when the screen closes.
  grid(s)->setCurrentIndex(m->index(row, column(s, "科目名")));
  grid(s)->edit(grid(s)->currentIndex());
  auto* editor = qobject_cast<QLineEdit*>(grid(s)->indexWidget(grid(s)->currentIndex()));
  ASSERT_TRUE(editor);
  editor->setText("通信費");
  s.reject();
  EXPECT_EQ(db::scalar(db::AAA, "SELECT 科目名 FROM kamoku WHERE code = '51150'").toString(),
            "通信費");
  EXPECT_EQ(
      db::scalar(db::AAA, "SELECT group_concat(B_ID) FROM Mkamoku WHERE code = '51150'").toString(),
      "0,1,999,1000");
}

// A name typed into a cell editor is kept, and Enter moves on one cell only.
TEST_F(KamokuScreenTest, NameTypedIntoTheCellIsKeptAndEnterMovesOneCell) {
  Tkamoku s;
  s.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
  auto* m = grid(s)->model();
  const int name = column(s, "科目名");
  QHeaderView* header = grid(s)->horizontalHeader();
  const int next = header->logicalIndex(header->visualIndex(name) + 1);
  typeIntoCell(grid(s), m->index(3, name), "Travel");
  EXPECT_EQ(m->data(m->index(3, name)).toString(), "Travel");
  EXPECT_EQ(grid(s)->currentIndex().row(), 3);
  EXPECT_EQ(grid(s)->currentIndex().column(), next);
}

// The leading full-width blanks of a name show the account's level; a name
// replaced as a whole (select all, type) keeps them, in the table and in the
// printed chart.
TEST_F(KamokuScreenTest, ReplacingANameKeepsTheLevelIndent) {
  db::exec(db::AAA, "UPDATE kamoku SET 科目名 = '　　旅費' WHERE code = '51200'");
  Tkamoku s;
  s.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
  auto* m = grid(s)->model();
  const int name = column(s, "科目名");
  const auto stored = [] {
    return db::scalar(db::AAA, "SELECT 科目名 FROM kamoku WHERE code = '51200'").toString();
  };
  typeIntoCell(grid(s), m->index(3, name), "Travel");
  child(s, "NavPost")->click();
  EXPECT_EQ(stored(), "　　Travel");
  auto accounts = masters::accountList(db::AAA);
  ASSERT_TRUE(accounts->prepare());
  EXPECT_TRUE(accounts->dump().contains("　　Travel"));

  // Blanks typed in front set the level anew.
  typeIntoCell(grid(s), m->index(3, name), " Trip");
  child(s, "NavPost")->click();
  EXPECT_EQ(stored(), " Trip");
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.lastText().toStdString();
}

// Clearing an account's "補助科目" flag drops its sub-accounts, with every
// department's row, when the editor closes: refused while a journal line, an
// opening balance or a budget uses one of them; allowed (and carried out)
// otherwise.
TEST_F(KamokuScreenTest, TheSubAccountFlagStaysWhileASubAccountIsUsed) {
  db::exec(db::AAA, "INSERT INTO hojokamoku VALUES ('10220', '002', NULL)");
  // Every department has the sub-accounts' rows.
  ASSERT_EQ(masters::ChartPropagation(false).run(false), masters::ChartPropagation::Result::Done);
  const auto subAccountRows = [] {
    return db::scalar(db::AAA,
                      "SELECT (SELECT count(*) FROM hojokamoku WHERE kamoku_CD = '10220') || '/' "
                      "|| (SELECT count(*) FROM Mhojokamoku WHERE kamoku_CD = '10220')")
        .toString();
  };
  ASSERT_EQ(subAccountRows(), "2/8");
  const auto flag = [] {
    return db::scalar(db::AAA, "SELECT FlgD FROM kamoku WHERE code = '10220'").toString();
  };
  struct Case {
    const char* what;
    const char* use;   // a statement that puts a sub-account to use, or none
    const char* undo;  // and takes it back
    const char* named;
  };
  const Case cases[] = {
      {"a journal line", "UPDATE denpyou1 SET RHcode = '002' WHERE SNo = 1",
       "UPDATE denpyou1 SET RHcode = NULL WHERE SNo = 1", "002"},
      {"an opening balance",
       "UPDATE Mhojokamoku SET 期首繰越 = 10000 WHERE B_ID = 1 AND hojo_CD = '001'",
       "UPDATE Mhojokamoku SET 期首繰越 = 0 WHERE B_ID = 1", "001「労働金庫」"},
      {"a budget", "UPDATE Mhojokamoku SET 予算 = 5000 WHERE B_ID = 1000 AND hojo_CD = '002'",
       "UPDATE Mhojokamoku SET 予算 = NULL WHERE B_ID = 1000", "002"},
      {"nothing", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.use) db::exec(db::AAA, QString::fromUtf8(c.use));
    ui.clear();
    {
      Tkamoku s;
      s.show();
      auto* m = grid(s)->model();
      goTo(s, 1, "補助科目");
      const bool stored = m->setData(m->index(1, column(s, "補助科目")), "0");
      s.reject();
      if (c.named) {
        EXPECT_FALSE(stored);
        EXPECT_EQ(ui.texts(),
                  QStringList(QStringLiteral("補助科目コード %1 は仕訳、繰越金または予算に使われ"
                                             "ているので、補助科目を外せません。")
                                  .arg(QString::fromUtf8(c.named))));
      } else {
        EXPECT_TRUE(stored);
        EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join('|').toStdString();
      }
    }
    if (c.named) {
      EXPECT_EQ(flag(), "1");
      EXPECT_EQ(subAccountRows(), "2/8");
      db::exec(db::AAA, QString::fromUtf8(c.undo));
    }
  }
  // Unused, the sub-accounts went from the chart at that close, and their
  // department rows go at the next.
  EXPECT_EQ(flag(), "0");
  EXPECT_EQ(subAccountRows(), "0/8");
  ASSERT_EQ(masters::ChartPropagation(false).run(false), masters::ChartPropagation::Result::Done);
  EXPECT_EQ(subAccountRows(), "0/0");
}

TEST_F(KamokuScreenTest, LockedDataSetCannotBeChangedFromTheScreen) {
  t.dm().DataLock = 1;
  const QString before = chart();
  Tkamoku s;
  s.show();
  auto* m = grid(s)->model();
  EXPECT_FALSE(m->flags(m->index(2, column(s, "科目名"))) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->setData(m->index(2, column(s, "科目名")), "変更"));
  for (const char* name : {"NavInsert", "NavDelete", "NavPost", "BtnCsvIn", "BtnHojoIn",
                           "BtnCodeChange", "BtnKamokuWork"})
    EXPECT_FALSE(child(s, name)->isEnabled()) << name;
  EXPECT_FALSE(child<QRadioButton>(s, "RadioGroup1_0")->isEnabled());
  s.insertRow();
  goTo(s, 2);
  s.deleteRow();
  s.reject();
  EXPECT_EQ(chart(), before);
  EXPECT_EQ(departmentRows(), 0);
  EXPECT_EQ(db::scalar(db::AAA, "SELECT count(*) FROM denpyou1").toInt(), 1);
}

TEST_F(KamokuScreenTest, TemplateModeEditsTheTemplateAndCopiesNothing) {
  ASSERT_TRUE(core::TemplateCharts::ensure(t.folders().programDir()));
  const QString folder = core::TemplateCharts::folder(t.folders().programDir(), 2);
  {
    Tkamoku s(nullptr, folder);
    s.show();
    EXPECT_TRUE(s.chart().templateMode());
    auto* m = grid(s)->model();
    int row = 0;
    while (row < m->rowCount() && m->index(row, column(s, "補助科目")).data().toString() != "1")
      ++row;
    ASSERT_LT(row, m->rowCount());
    goTo(s, row);
    EXPECT_TRUE(child<QWidget>(s, "PanelHojo")->isVisible());
    EXPECT_FALSE(child(s, "BtnHojo")->isVisible());
    ASSERT_TRUE(m->setData(m->index(0, column(s, "科目名")), "ひな形の見出し"));
    s.reject();
  }
  EXPECT_EQ(departmentRows(), 0);
  EXPECT_EQ(chart(), "10000 資産の部,10220 普通預金,51100 会議費,51200 旅費");
  db::FolderConnection conn = db::FolderConnection::open(folder, db::FolderConnection::ReadOnly);
  EXPECT_EQ(db::scalar(conn.name(), "SELECT 科目名 FROM kamoku ORDER BY code LIMIT 1").toString(),
            "ひな形の見出し");
}

TEST_F(KamokuScreenTest, ListReportsOfAccountsAndSubAccounts) {
  auto accounts = masters::accountList(db::AAA);
  ASSERT_TRUE(accounts->prepare()) << accounts->errorString().toStdString();
  const QString a = accounts->dump();
  for (const char* text : {"総勘定科目の一覧表", "補助科目", "消費税", "普通預金", "920"})
    EXPECT_TRUE(a.contains(QString::fromUtf8(text))) << text;
  auto subs = masters::subAccountList(db::AAA);
  ASSERT_TRUE(subs->prepare()) << subs->errorString().toStdString();
  const QString b = subs->dump();
  for (const char* text : {"補助科目の一覧表", "hojo_CD", "普通預金", "労働金庫"})
    EXPECT_TRUE(b.contains(QString::fromUtf8(text))) << text;
  const QString pdf = t.folders().root() + "/accounts.pdf";
  ASSERT_TRUE(accounts->exportPdf(pdf));
  EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

}  // namespace
