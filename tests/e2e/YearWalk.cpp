/*
 * Drives the accounting program's screens through a whole fiscal year as a user would, from first
 * start through vouchers, reports, backup and the new year. Each step follows the same pattern: it
 * queues handlers on the ModalScript for the modal forms that a menu click will open, then
 * openEntry switches to the entry's tab and clicks its button, and finishScript checks that every
 * queued form appeared and starts a fresh script. The steps share window_, modules_, ui_, the
 * folders and fiscalStart_. firstStart must run first because it creates the main window.
 * setFiscalYear sets the period that later steps enter into their period dialogs. Figures are read
 * back from grids and boxes with shownYen, and can be checked against ledger-cli.
 */
#include "YearWalk.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTabWidget>
#include <cstdio>
#include "aggregation/JournalExport.h"
#include "app/LongLivedModules.h"
#include "app/U_main.h"
#include "books/LedgerBuilder.h"
#include "books/TrialBalance.h"
#include "books/screens/U_bumonbetu.h"
#include "books/screens/U_kessansyo1.h"
#include "books/screens/U_motocyou.h"
#include "books/screens/U_shisanhyou1.h"
#include "books/screens/U_tukibetu.h"
#include "core/services/PasswordHash.h"
#include "core/session/TDM.h"
#include "corescreens/U_dataBackUpB.h"
#include "corescreens/U_head.h"
#include "masters/screens/U_Shinnendo.h"
#include "platform/db/Db.h"
#include "platform/report/ReportPreview.h"
#include "tax/screens/U_syohizei_fm.h"
#include "vouchers/VoucherCsvTexts.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/U_input4.h"
#include "vouchers/screens/VoucherLinePanel.h"
#include "widgets/FieldModel.h"
#include "widgets/LibBtBtn.h"
#include "widgets/LibEdit.h"
#include "widgets/LibXGrid.h"
#include "widgets/RadioGroup.h"

namespace e2e {

// Scans the horizontal header titles for an exact match; titles are not trimmed here. Returns the
// first matching column, or -1 when no title matches, so callers assert on the result before using
// it.
int column(const QAbstractItemModel* m, const QString& title) {
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal).toString() == title) return c;
  return -1;
}

// Compares the trimmed display text of each row in one column and returns the first matching row,
// or -1. A code that appears twice yields its upper row.
int rowOf(const QAbstractItemModel* m, int col, const QString& text) {
  for (int r = 0; r < m->rowCount(); ++r)
    if (m->index(r, col).data().toString().trimmed() == text) return r;
  return -1;
}

// Builds title and value tables from a report grid. Rows are keyed by the trimmed text of column
// 0, and each row's values start at column 2, so values[i] belongs to titles[i + 2]. A repeated
// key keeps the lower row. For example, a row "41010 | 会費 | 1,200 | △300" becomes rows["41010"] =
// {1200, -300}.
GridFigures readGrid(const QAbstractItemModel* m) {
  GridFigures g;
  // A sanity check that the report actually filled its grid before the figures are read.
  EXPECT_GT(m->rowCount(), 10);
  for (int c = 0; c < m->columnCount(); ++c)
    g.titles << m->headerData(c, Qt::Horizontal).toString().trimmed();
  for (int r = 0; r < m->rowCount(); ++r) {
    QList<qint64> v;
    for (int c = 2; c < m->columnCount(); ++c) v << shownYen(m->index(r, c).data().toString());
    g.rows[m->index(r, 0).data().toString().trimmed()] = v;
  }
  return g;
}

// Turns a shown amount into yen. It strips commas, the yen sign, and ASCII and ideographic spaces.
// A leading △, ▲ or '-' marks the amount negative. An empty result counts as 0. For example,
// "△1,234" becomes "1234" with the negative flag set, giving -1234. The sign is only recognised at
// the front, after the stripping.
qint64 shownYen(const QString& shown) {
  QString text = shown;
  text.remove(u',').remove(u'¥').remove(u' ').remove(u'　');
  bool negative = false;
  if (text.startsWith(u'△') || text.startsWith(u'▲') || text.startsWith(u'-')) {
    negative = true;
    text.remove(0, 1);
  }
  const qint64 v = text.isEmpty() ? 0 : text.toLongLong();
  return negative ? -v : v;
}

namespace {

// When this environment variable names a folder, screenshots, PDFs and ledger journals are kept
// there. When it is empty, shot() does nothing and exports go to the test folders.
QString keepFolder() { return qEnvironmentVariable("KAIKEI_E2E_KEEP"); }

// Types into a box, replacing what it holds.
void typeInto(QLineEdit* e, const QString& text) {
  // Focus first, then select everything, so the typed text replaces the box's content rather than
  // being added to it.
  e->setFocus();
  e->selectAll();
  bool ascii = true;
  // Any character outside ASCII sends the whole string through the input method path, because key
  // clicks cannot produce it.
  for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
  if (ascii) {
    QTest::keyClicks(e, text);
  } else {
    // Japanese text arrives from the input method as one committed string.
    e->del();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(e, &commit);
  }
}

}  // namespace

// Prepares the process for a walk. Output is unbuffered, the working directory moves to the
// program folder (restored by the destructor), an empty executable file is put in place, and the
// first script is created.
YearWalk::YearWalk() {
  // Failures show at once, also when the output goes to a file.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  core::PasswordHash::setIterations(500);
  // Remembered so the destructor can restore the working directory that the test runner had.
  previousDir_ = QDir::currentPath();
  QDir::setCurrent(folders_.programDir());
  // The program folder holds the executable's file, as an installed one does.
  QFile exe(folders_.programDir() + app::MainMenu::executableFileName());
  // Opening write-only creates an empty file of the executable's name. The QFile closes when it
  // goes out of scope.
  EXPECT_TRUE(exe.open(QIODevice::WriteOnly));
  script_ = std::make_unique<ModalScript>();
}

// Tears down in order: the visible window is closed first, and modules_ (built from *window_) is
// released before window_. The database connections are closed only after every form is gone, and
// the working directory is restored last.
YearWalk::~YearWalk() {
  if (window_ && window_->isVisible()) window_->close();
  modules_.reset();
  window_.reset();
  script_.reset();
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  QDir::setCurrent(previousDir_);
}

// Saves a PNG of the widget into the keep folder, or does nothing when no folder is set or there
// is no widget.
void YearWalk::shot(QWidget* w, const QString& name) {
  const QString keep = keepFolder();
  if (keep.isEmpty() || !w) return;
  QDir().mkpath(keep);
  // As on a desktop of 1280 × 960 (the offscreen screen is smaller).
  const Qt::WindowStates state = w->windowState();
  const QSize size = w->size();
  // A maximized window would be grabbed at the offscreen screen's size. So it is un-maximized,
  // resized to 1280 × 900 and laid out before the grab, then its size and state are put back.
  if (state & Qt::WindowMaximized) {
    w->setWindowState(state & ~Qt::WindowMaximized);
    w->resize(1280, 900);
    QApplication::processEvents();
  }
  w->grab().save(QDir(keep).filePath(name + QStringLiteral(".png")));
  if (state & Qt::WindowMaximized) {
    w->resize(size);
    w->setWindowState(state);
    QApplication::processEvents();
  }
}

// Exports an open report preview to "<name>.pdf" and returns its page count. It returns 0 when the
// widget is not a ReportPreview. The file path is added to pdfs_, and the preview is closed, which
// ends its modal run.
int YearWalk::exportPdf(QWidget* previewWidget, const QString& name) {
  auto* preview = qobject_cast<report::ReportPreview*>(previewWidget);
  EXPECT_TRUE(preview) << name.toStdString();
  if (!preview) return 0;
  const QString keep = keepFolder();
  const QString dir = keep.isEmpty() ? folders_.folder(QStringLiteral("pdf")) : keep;
  QDir().mkpath(dir);
  const QString file = QDir(dir).filePath(name + QStringLiteral(".pdf"));
  EXPECT_TRUE(preview->exportPdfTo(file)) << name.toStdString();
  pdfs_ << file;
  // "/ 3": the page count beside the page box.
  QString count = find<QLabel>(preview, QStringLiteral("lblPageCount"))->text();
  // Keeps only the digits, so "/ 3" becomes "3" and pages is 3.
  count.remove(QRegularExpression(QStringLiteral("[^0-9]")));
  const int pages = count.toInt();
  // A PDF of 1000 bytes or less is treated as an empty export.
  EXPECT_GT(QFileInfo(file).size(), 1000) << name.toStdString();
  preview->close();
  return pages;
}

// Ends a step. It waits at most 50 × 20 ms = 1 s for handlers that are still pending, then reports
// which forms never showed, which did, and the messages the program gave.
void YearWalk::finishScript(const char* step) {
  // Everything scripted ran inside the click; what is left never came.
  for (int i = 0; i < 50 && !script_->finished(); ++i) QTest::qWait(20);
  EXPECT_TRUE(script_->finished())
      << step << ": never shown: " << script_->pending().join(u',').toStdString()
      << "; met: " << script_->met().join(u',').toStdString()
      << "; messages: " << ui_.texts().join(u'|').toStdString();
  // Failures recorded inside handlers are reported here under the step's name.
  EXPECT_TRUE(script_->failures().isEmpty())
      << step << ": " << script_->failures().join(u'|').toStdString();
  // A fresh script for the next step.
  script_ = std::make_unique<ModalScript>();
}

// Opens one menu entry with every handler already queued on the script. A department below 0
// leaves the menu's department as it is; any other value must be located first. The queued forms
// open and are handled inside b->click(), and finishScript then checks them under the entry's
// object name.
void YearWalk::openEntry(app::Entry entry, int department) {
  if (department >= 0) {
    EXPECT_TRUE(window_->locateDepartment(department)) << department;
  }
  TLibBtBtn* b = window_->button(entry);
  // A fatal assertion here returns from openEntry only. The caller carries on, and its queued
  // handlers are reported as never shown.
  ASSERT_TRUE(b);
  ASSERT_TRUE(b->isEnabled()) << app::menuEntry(entry).objectName.toStdString();
  // The entry is on its tab; a click on a hidden tab's button is what the
  // user cannot do.
  window_->setCurrentTab(app::menuEntry(entry).tab);
  b->click();
  finishScript(app::menuEntry(entry).objectName.toUtf8().constData());
}

// ---- first start ----

void YearWalk::firstStart(const QString& organisation, const QString& dataFolder) {
  // Builds the main window and its long-lived modules, then answers the startup forms in order:
  // the login, the organisation's name, and the data folder. runStartup shows these forms, and
  // finishScript checks that all three were met.
  window_ = std::make_unique<Tmain>();
  modules_ = std::make_unique<app::LongLivedModules>(*window_);
  script()
      .on(QStringLiteral("TPW"),
          [this](QWidget* w) {
            // No user password yet: the box shows the default one.
            shot(w, QStringLiteral("E1_login"));
            find<QPushButton>(w, QStringLiteral("Button1"))->click();
          })
      .on(QStringLiteral("TSetUphoujinmei"),
          [organisation](QWidget* w) {
            typeInto(find<QLineEdit>(w, QStringLiteral("DBEdit1")), organisation);
            find<QPushButton>(w, QStringLiteral("Button1"))->click();
          })
      .on(QStringLiteral("TDataPath"), [this, dataFolder](QWidget* w) {
        typeInto(find<QLineEdit>(w, QStringLiteral("Edit1")), dataFolder);
        // The answer is queued before Button2, because the confirmation is asked during that
        // click.
        ui_.answer(core::Answer::Yes);  // 新規にデータフォルダを作成しますがよろしいですか。
        find<QPushButton>(w, QStringLiteral("Button2"))->click();
      });
  window_->runStartup();
  finishScript("first start");
  window_->resize(900, 640);
  window_->show();
  shot(window_.get(), QStringLiteral("E1_main_menu"));
  // A startup that asked the program to end leaves nothing to walk, so this is fatal.
  ASSERT_FALSE(ui_.endRequested()) << ui_.texts().join(u'|').toStdString();
}

// fiscalStart_ is set inside the handler, so it changes only if the Thead form actually opens.
// queuePeriod, consumptionTax, rollOver and the ledger-cli journal all use it together with
// fiscalEnd().
void YearWalk::setFiscalYear(const QDate& start) {
  script().on(QStringLiteral("Thead"), [this, start](QWidget* w) {
    auto* form = qobject_cast<Thead*>(w);
    ASSERT_TRUE(form);
    form->DBDateEdit1->setDate(start);
    fiscalStart_ = start;
    Thead::setItemIndex(form->RadioGroup2, 0);  // 本則計算
    shot(w, QStringLiteral("E1_head"));
    form->Button3->click();
  });
  openEntry(app::Entry::Head);
}

// ---- departments and chart ----

namespace {

// Sets a cell by its column title through the model's setData, not through keystrokes. The current
// index is moved there first so the view's current row is the one edited. The ASSERTs return only
// from this helper; the caller's remaining steps still run.
void setCell(QTableView* grid, int row, const QString& title, const QVariant& value) {
  QAbstractItemModel* m = grid->model();
  const int c = column(m, title);
  ASSERT_GE(c, 0) << title.toStdString();
  grid->setCurrentIndex(m->index(row, c));
  ASSERT_TRUE(m->setData(m->index(row, c), value))
      << title.toStdString() << " " << value.toString().toStdString();
}

}  // namespace

// Fills the department master: the first name goes into the grid's last row, and each later name
// goes into a row added by Button7. It then chooses the template form and confirms. The chart
// editor that opens next is handled by editChartIn within the same script.
void YearWalk::registerDepartments(const QStringList& names) {
  script()
      .on(QStringLiteral("TBumonM"),
          [this, names](QWidget* w) {
            auto* grid = find<QTableView>(w, QStringLiteral("DBGrid1"));
            for (int i = 0; i < names.size(); ++i) {
              if (i > 0)
                QTest::mouseClick(find<QPushButton>(w, QStringLiteral("Button7")), Qt::LeftButton);
              // The last row is taken as the one just added, or as the empty row of a fresh grid.
              const int row = grid->model()->rowCount() - 1;
              setCell(grid, row, QStringLiteral("部門の名称"), names[i]);
              setCell(grid, row, QStringLiteral("部門区分"), 1);
              setCell(grid, row, QStringLiteral("入力区分=1"), 1);
            }
            // The balance-sheet form of the template: 前期繰越金 among the income.
            find<widgets::RadioGroup>(w, QStringLiteral("RadioGroup1"))->setItemIndex(0);
            shot(w, QStringLiteral("E1_departments"));
            ui_.answer(core::Answer::Yes);  // 雛形科目の選択は間違いないですか。
            QTest::mouseClick(find<QPushButton>(w, QStringLiteral("Button2")), Qt::LeftButton);
          })
      // The chart editor follows at once.
      .on(QStringLiteral("Tkamoku"), [this](QWidget* w) { editChartIn(w); });
  openEntry(app::Entry::BumonM);
}

// Edits the chart in two parts. First it inserts account 74065 on the row after 74060 and posts
// it. Then it opens the sub-account dialog for 10220 and adds sub-account 001.
void YearWalk::editChartIn(QWidget* w) {
  auto* grid = find<QTableView>(w, QStringLiteral("DBGrid1"));
  QAbstractItemModel* m = grid->model();
  const int codeColumn = column(m, QStringLiteral("科目ｺｰﾄﾞ"));
  // A new expense account after 事務所賃借料.
  const int rent = rowOf(m, codeColumn, QStringLiteral("74060"));
  ASSERT_GE(rent, 0);
  // NavInsert inserts at the current row, so this selection decides where the new account lands.
  // The inserted row then becomes current.
  grid->setCurrentIndex(m->index(rent + 1, codeColumn));
  find<QPushButton>(w, QStringLiteral("NavInsert"))->click();
  const int row = grid->currentIndex().row();
  setCell(grid, row, QStringLiteral("科目ｺｰﾄﾞ"), QStringLiteral("74065"));
  // The two leading ideographic spaces are part of the name as stored. statements() removes them
  // when it keys amounts by name.
  setCell(grid, row, QStringLiteral("科目名"), QStringLiteral("　　会場使用料"));
  setCell(grid, row, QStringLiteral("FlgA"), 0);
  setCell(grid, row, QStringLiteral("FlgB"), 2);
  setCell(grid, row, QStringLiteral("FlgC"), 0);
  setCell(grid, row, QStringLiteral("消費税"), 1);
  find<QPushButton>(w, QStringLiteral("NavPost"))->click();
  QApplication::processEvents();
  // The account must be found after the post. If it is missing, the program's messages explain the
  // refusal.
  ASSERT_GE(rowOf(m, codeColumn, QStringLiteral("74065")), 0)
      << ui_.texts().join(u'|').toStdString();

  // The bank account's sub-account: the union's account at the labour bank.
  const int bank = rowOf(m, codeColumn, QStringLiteral("10220"));
  ASSERT_GE(bank, 0);
  grid->setCurrentIndex(m->index(bank, codeColumn));
  // Queued while this handler is still running, because the sub-account dialog opens modally
  // inside the BtnHojo click below.
  script().on(QStringLiteral("THojokamoku"), [this](QWidget* d) {
    auto* sub = find<QTableView>(d, QStringLiteral("DBGrid1"));
    sub->setFocus();
    // With no current index, the Down key starts a new row instead of moving within existing rows.
    sub->setCurrentIndex(QModelIndex());
    QTest::keyClick(sub, Qt::Key_Down);  // a new row
    QAbstractItemModel* sm = sub->model();
    const int r = sm->rowCount() - 1;
    // The code, Enter, the name, Enter: Enter moves from the code to the name.
    typeCell(sub, r, 0, QStringLiteral("001"));
    // Checks that Enter moved the cursor from the code to the name column before the name is
    // typed.
    EXPECT_EQ(sub->currentIndex(), sm->index(r, 1));
    typeCell(sub, r, 1, QStringLiteral("労働金庫"));
    EXPECT_EQ(sm->index(r, 0).data().toString(), QStringLiteral("001"));
    EXPECT_EQ(sm->index(r, 1).data().toString(), QStringLiteral("労働金庫"));
    shot(d, QStringLiteral("E1_subaccounts"));
    qobject_cast<QDialog*>(d)->accept();
  });
  find<QPushButton>(w, QStringLiteral("BtnHojo"))->click();
  shot(w, QStringLiteral("E1_chart"));
  find<QPushButton>(w, QStringLiteral("BtnClose"))->click();
}

// ---- typing into grids ----

void YearWalk::typeCell(QTableView* grid, int row, int col, const QString& text) {
  QAbstractItemModel* m = grid->model();
  ASSERT_GE(row, 0);
  ASSERT_GE(col, 0);
  // Key events reach only the active window's focus chain, for example after a dialog over the
  // grid has closed.
  QApplication::setActiveWindow(grid->window());
  grid->setFocus();
  grid->setCurrentIndex(m->index(row, col));
  // The first key opens the cell's editor (F2 before Japanese text, which
  // comes from the input method); the rest is typed there.
  if (!text.isEmpty() && text.at(0).unicode() < 0x80)
    QTest::keyClicks(grid, text.left(1));
  else
    QTest::keyClick(grid, Qt::Key_F2);
  // The editor of this view (a grid with fixed columns holds a second view).
  QLineEdit* editor = nullptr;
  // Of the visible line edits in the viewport, the last one whose nearest item view is this grid
  // is used. This skips the editor of a fixed-column grid's inner view.
  for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>()) {
    const QWidget* owner = e->parentWidget();
    while (owner && !qobject_cast<const QAbstractItemView*>(owner)) owner = owner->parentWidget();
    if (e->isVisible() && owner == grid) editor = e;
  }
  ASSERT_TRUE(editor) << "no editor for " << text.toStdString();
  // typeInto selects all first, so the character that opened the editor is replaced rather than
  // doubled.
  typeInto(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  // The post and the move are queued behind the key.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// ---- ratios, opening balances, budgets ----

void YearWalk::setRatios(const std::map<QString, QList<int>>& perMille) {
  script().on(QStringLiteral("Tanbunsette"), [this, perMille](QWidget* w) {
    auto* grid = find<QTableView>(w, QStringLiteral("DBGrid2"));
    const QAbstractItemModel* m = grid->model();
    for (const auto& [code, shares] : perMille) {
      const int row = rowOf(m, 0, code);
      ASSERT_GE(row, 0) << code.toStdString();
      for (int i = 0; i < shares.size(); ++i)
        typeCell(grid, row, 3 + i, QString::number(shares[i]));
      EXPECT_EQ(m->index(row, 2).data().toString(), QStringLiteral("1000")) << code.toStdString();
    }
    shot(w, QStringLiteral("E1_ratios"));
    QTest::mouseClick(find<QPushButton>(w, QStringLiteral("BitBtn1")), Qt::LeftButton);
  });
  // The first opening makes the table afresh.
  ui_.answer(core::Answer::Yes);  // 現在の按分比率を削除してテーブルを新規作成します。
  openEntry(app::Entry::Anbunsette);
}

// Enters the opening balances of one department. The combo must already show that department,
// which openEntry selected in the menu. When sub-account balances are given, they are entered
// through the Tkurikoshi2 dialog opened from row 10220, and "再計算" must leave both footers showing
// the same text.
void YearWalk::setOpeningBalances(int department, const std::map<QString, qint64>& yen,
                                  const std::map<QString, qint64>& subAccounts) {
  script().on(QStringLiteral("Tkurikoshi"), [this, department, yen, subAccounts](QWidget* w) {
    auto* grid = find<QTableView>(w, QStringLiteral("FixDBGrid1"));
    const QAbstractItemModel* m = grid->model();
    EXPECT_EQ(find<QComboBox>(w, QStringLiteral("ComboBox1"))->currentData().toInt(), department);
    for (const auto& [code, amount] : yen)
      typeCell(grid, rowOf(m, 0, code), 2, QString::number(amount));
    // Sub-account balances through their dialog; the account takes their sum.
    if (!subAccounts.empty()) {
      const int row = rowOf(m, 0, QStringLiteral("10220"));
      grid->setCurrentIndex(m->index(row, 2));
      // Queued before the Button3 click that opens the sub-account dialog modally.
      script().on(QStringLiteral("Tkurikoshi2"), [this, subAccounts](QWidget* d) {
        auto* sub = find<QTableView>(d, QStringLiteral("DBGrid1"));
        for (const auto& [hojo, amount] : subAccounts)
          typeCell(sub, rowOf(sub->model(), 0, hojo), 2, QString::number(amount));
        QTest::mouseClick(find<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
      });
      QTest::mouseClick(find<QPushButton>(w, QStringLiteral("Button3")), Qt::LeftButton);
    }
    // "再計算": the footers balance.
    QTest::mouseClick(find<QPushButton>(w, QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("LibEdit1"))->text(),
              find<QLineEdit>(w, QStringLiteral("LibEdit2"))->text());
    // Only the general department's screen is photographed.
    if (department == kGeneral) shot(w, QStringLiteral("E1_opening"));
    QTest::mouseClick(find<QPushButton>(w, QStringLiteral("BitBtn1")), Qt::LeftButton);
  });
  openEntry(app::Entry::Kurikoshi, department);
}

// Types each budget into the "当初予算" column without typeCell. The first digit opens the editor,
// which takes focus, and the remaining digits go to that focus widget before Enter. The shown
// value must then equal the amount.
void YearWalk::setBudgets(int department, const std::map<QString, qint64>& yen) {
  script().on(QStringLiteral("Tyosan"), [yen](QWidget* w) {
    auto* grid = find<QTableView>(w, QStringLiteral("DBGrid1"));
    const QAbstractItemModel* m = grid->model();
    const int col = column(m, QStringLiteral("当初予算"));
    for (const auto& [code, amount] : yen) {
      // The figure typed into the cell's editor, then Enter (the row's budget).
      const int row = rowOf(m, 0, code);
      ASSERT_GE(row, 0) << code.toStdString();
      grid->setFocus();
      grid->setCurrentIndex(m->index(row, col));
      const QString digits = QString::number(amount);
      QTest::keyClicks(grid, digits.left(1));
      QWidget* editor = QApplication::focusWidget();
      ASSERT_TRUE(editor && editor != grid) << code.toStdString();
      QTest::keyClicks(editor, digits.mid(1));
      QTest::keyClick(editor, Qt::Key_Return);
      QApplication::processEvents();
      // The row is looked up again by code after the post rather than reusing the earlier index.
      EXPECT_EQ(shownYen(m->index(rowOf(m, 0, code), col).data().toString()), amount)
          << code.toStdString();
    }
    QTest::mouseClick(find<QPushButton>(w, QStringLiteral("BitBtn1")), Qt::LeftButton);
  });
  openEntry(app::Entry::Yosan, department);
}

// ---- vouchers ----

namespace {

// The focused field as (objectName, line); line 0 for the head's boxes.
std::pair<QString, int> focused() {
  QWidget* w = QApplication::focusWidget();
  if (!w) return {QString(), -1};
  const auto* p = qobject_cast<vouchers::VoucherLinePanel*>(w->parentWidget());
  return {w->objectName(), p ? p->lineNo() : 0};
}

// processEvents lets the focus move that the key triggers settle before the caller reads
// focused().
void pressKey(Qt::Key k) {
  QWidget* w = QApplication::focusWidget();
  ASSERT_TRUE(w);
  QTest::keyClick(w, k);
  QApplication::processEvents();
}

}  // namespace

// Types one voucher from the keyboard: F5, the three date boxes, then each line, and finally F7 to
// write. Any message shown after F7 fails the voucher.
void YearWalk::typeVoucher(TInput3& s, const Voucher& v) {
  // The screen has the keyboard again (a dialog over it may have just closed).
  QApplication::setActiveWindow(&s);
  // F5: a new voucher.
  s.findChild<QLineEdit*>(QStringLiteral("EditDay"))->setFocus();
  pressKey(Qt::Key_F5);
  const QString date[3] = {QString::number(v.date.year()), QString::number(v.date.month()),
                           QString::number(v.date.day())};
  const char* boxes[3] = {"EditYear", "EditMonth", "EditDay"};
  for (int i = 0; i < 3; ++i) {
    auto* box = find<QLineEdit>(&s, QString::fromLatin1(boxes[i]));
    ASSERT_TRUE(box);
    typeInto(box, date[i]);
    pressKey(Qt::Key_Return);
  }
  for (std::size_t i = 0; i < v.lines.size(); ++i) {
    const Line& l = v.lines[i];
    const int lineNo = int(i) + 1;
    const QString amount = QString::number(l.yen);
    // A fatal failure here returns from typeVoucher. enterVouchers checks HasFatalFailure so it
    // stops at the first broken voucher.
    ASSERT_EQ(focused(), std::make_pair(QStringLiteral("Lcode"), lineNo))
        << v.date.toString(Qt::ISODate).toStdString() << " "
        << ui_.texts().join(u'|').toStdString();
    for (int guard = 0; guard < 16; ++guard) {
      const auto [name, at] = focused();
      if (at != lineNo) break;
      auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_TRUE(e);
      if (name == QLatin1String("Lcode"))
        typeInto(e, l.debit);
      else if (name == QLatin1String("LHcode"))
        typeInto(e, l.debitSub);
      else if (name == QLatin1String("LKingaku"))
        typeInto(e, amount);
      else if (name == QLatin1String("Rcode"))
        typeInto(e, l.credit);
      else if (name == QLatin1String("RHcode"))
        typeInto(e, l.creditSub);
      else if (name == QLatin1String("RKingaku"))
        typeInto(e, amount);
      else if (name == QLatin1String("tekiyou1"))
        typeInto(e, l.text);
      pressKey(Qt::Key_Return);
    }
  }
  // The screenshot is taken once, just before the first voucher's write, and then cleared.
  if (!shotBeforeWrite_.isEmpty()) {
    shot(&s, shotBeforeWrite_);
    shotBeforeWrite_.clear();
  }
  ui_.clear();
  pressKey(Qt::Key_F7);  // 書込
  EXPECT_TRUE(ui_.texts().isEmpty())
      << v.date.toString(Qt::ISODate).toStdString() << ": " << ui_.texts().join(u'|').toStdString();
}

// Opens the voucher screen for one department and types every voucher in the list, then closes the
// screen.
void YearWalk::enterVouchers(int department, const std::vector<Voucher>& vouchers) {
  // Department 0 (apportioned vouchers) is chosen in the screen's department
  // box: the total's row of the menu is not an input department.
  const int menuDepartment = department == 0 ? kGeneral : department;
  if (department == kGeneral) shotBeforeWrite_ = QStringLiteral("E1_entry");
  script().on(QStringLiteral("TInput3"), [this, vouchers, department](QWidget* w) {
    auto* s = qobject_cast<TInput3*>(w);
    ASSERT_TRUE(s);
    QApplication::setActiveWindow(s);
    if (department == 0) {
      auto* box = find<QComboBox>(s, QStringLiteral("BumonBox"));
      // setCurrentIndex is expected to switch the screen's entry to department 0, which the next
      // line verifies.
      box->setCurrentIndex(box->findData(0));
      ASSERT_EQ(s->entry().department(), 0) << ui_.texts().join(u'|').toStdString();
    }
    for (const Voucher& v : vouchers) {
      typeVoucher(*s, v);
      if (::testing::Test::HasFatalFailure()) break;
    }
    find<QPushButton>(s, QStringLiteral("BtnClose"))->click();
  });
  openEntry(app::Entry::Input3, menuDepartment);
}

// ---- period dialogs, prints ----

void YearWalk::queuePeriod(const QString& dialog, int department) {
  // A summary department first asks which departments it sums.
  if (department == 0)
    script().maybe(QStringLiteral("Theigou"), [](QWidget* w) {
      QTest::mouseClick(find<QPushButton>(w, QStringLiteral("Button1")), Qt::LeftButton);
    });
  script().on(dialog, [this](QWidget* w) {
    const int v[6] = {fiscalStart_.year(), fiscalStart_.month(), fiscalStart_.day(),
                      fiscalEnd().year(),  fiscalEnd().month(),  fiscalEnd().day()};
    for (int i = 0; i < 6; ++i)
      if (auto* box = w->findChild<QSpinBox*>(QStringLiteral("SpinEdit%1").arg(i + 1)))
        box->setValue(v[i]);
    QTest::mouseClick(find<QPushButton>(w, QStringLiteral("Button1")), Qt::LeftButton);
  });
}

// Presses each named print button that exists, is enabled and is visible. Each press expects a
// report preview, exported as "<prefix>_<button>". At least one button must have printed.
void YearWalk::printForm(QWidget* form, const QStringList& buttons, const QString& prefix) {
  int printed = 0;
  for (const QString& name : buttons) {
    auto* b = find<QPushButton>(form, name);
    // A form offers the prints of what its screen shows.
    if (!b || !b->isEnabled() || !b->isVisibleTo(form)) continue;
    ++printed;
    const QString file = prefix + QLatin1Char('_') + name;
    const qsizetype before = ui_.messages().size();
    // Queued per button because each click opens its own modal preview.
    script().on(QStringLiteral("ReportPreview"), [this, file](QWidget* p) {
      EXPECT_GT(exportPdf(p, file), 0) << file.toStdString();
    });
    b->click();
    // A handler still pending after the click means no preview opened. The messages shown since
    // the click are reported with that failure.
    const QStringList left = script().dropPending();
    EXPECT_TRUE(left.isEmpty()) << file.toStdString() << ": no preview; "
                                << ui_.texts().mid(int(before)).join(u'|').toStdString();
  }
  EXPECT_GT(printed, 0) << prefix.toStdString();
}

// Opens a print form from a screen button and prints from it with printForm. The form is then
// closed with BitBtn1, or rejected if it is still visible. Only prefixes starting "E1_" get a
// screenshot of the form.
void YearWalk::printFrom(QPushButton* printButton, const QString& formClass,
                         const QStringList& buttons, const QString& prefix) {
  script().on(formClass, [this, buttons, prefix](QWidget* form) {
    if (prefix.startsWith(QStringLiteral("E1_"))) shot(form, prefix + QStringLiteral("_form"));
    printForm(form, buttons, prefix);
    QTest::mouseClick(find<QPushButton>(form, QStringLiteral("BitBtn1")), Qt::LeftButton);
    if (form->isVisible()) qobject_cast<QDialog*>(form)->reject();
  });
  printButton->click();
  const QStringList left = script().dropPending();
  EXPECT_TRUE(left.isEmpty()) << prefix.toStdString() << ": the print form did not open; "
                              << ui_.texts().join(u'|').toStdString();
}

// ---- trial balance ----

TrialFigures YearWalk::trialBalance(int department, const QString& pdfName) {
  TrialFigures f;
  ui_.clear();
  queuePeriod(QStringLiteral("Tkikan1B"), department);
  script().on(QStringLiteral("Tshisanhyou1"), [this, &f, pdfName](QWidget* w) {
    auto* s = qobject_cast<Tshisanhyou1*>(w);
    ASSERT_TRUE(s);
    // The two carry-overs agree: no message at opening.
    f.messages = ui_.texts();
    s->PageControl1->setCurrentIndex(0);
    // The same two boxes show the totals on page 0 and the carry-overs on page 1, so the page is
    // switched before each read.
    f.debitTotal = shownYen(s->EditEx1->text());
    f.creditTotal = shownYen(s->EditEx2->text());
    s->PageControl1->setCurrentIndex(1);
    f.carryPl = shownYen(s->EditEx1->text());
    f.carryBs = shownYen(s->EditEx2->text());
    for (TLibXGrid* grid : {s->LibXGrid1, s->LibXGrid2}) {
      const QAbstractItemModel* m = grid->model();
      const bool bs = grid == s->LibXGrid1;
      // The closing balance sits in column 5 of the balance-sheet list and column 6 of the income
      // list.
      const int closing = bs ? 5 : 6;
      // The flag column is the one right after the listed columns, read through the Stored role.
      // Rows with a nonzero value there are left out of closing, which compareWithLedgerCli
      // compares account by account.
      const int flgA =
          int(books::trialbalance::listColumns(bs ? books::trialbalance::BalanceSheet
                                                  : books::trialbalance::IncomeStatement)
                  .size());
      for (int r = 0; r < m->rowCount(); ++r) {
        const QString code = m->index(r, 0).data().toString().trimmed();
        if (m->index(r, flgA).data(widgets::Stored).toInt() != 0) continue;
        f.closing[code] = shownYen(m->index(r, closing).data().toString());
      }
    }
    s->PageControl1->setCurrentIndex(0);
    if (!pdfName.isEmpty()) {
      shot(s, QStringLiteral("E1_trial_balance"));
      printFrom(s->Button4, QStringLiteral("Tshisanhyou1PForm"),
                {QStringLiteral("Button1"), QStringLiteral("Button2"), QStringLiteral("Button3")},
                pdfName);
    }
    s->Button7->click();
  });
  openEntry(app::Entry::Shisanhyou, department);
  return f;
}

// ---- ledger ----

void YearWalk::ledger(int department, const QString& code, qint64 expectedClosing) {
  queuePeriod(QStringLiteral("Tkikan1B"), department);
  script()
      .on(QStringLiteral("Tkamoku_SEL"),
          [code](QWidget* w) {
            auto* grid = find<QTableView>(w, QStringLiteral("DBGrid1"));
            grid->setFocus();
            QTest::keyClicks(grid, code);
            QTest::keyClick(grid, Qt::Key_Return);
            // Enter may already have accepted the selection dialog; otherwise it is accepted here.
            if (w->isVisible()) qobject_cast<QDialog*>(w)->accept();
          })
      .on(QStringLiteral("Tmotocyou"), [this, code, expectedClosing](QWidget* w) {
        auto* s = qobject_cast<Tmotocyou*>(w);
        ASSERT_TRUE(s);
        EXPECT_EQ(books::state().MotoCode, code);
        EXPECT_EQ(shownYen(s->EditEx3->text()), expectedClosing) << code.toStdString();
        shot(s, QStringLiteral("E1_ledger"));
        // "印　　刷" (this ledger) and "一括印刷" (every ledger), each through its form.
        for (QPushButton* b : {s->Button7, s->Button11}) {
          const QString file =
              b == s->Button7 ? QStringLiteral("E1_ledger_print") : QStringLiteral("E1_ledger_all");
          // The form closes on "印刷実行"; the preview follows.
          script()
              .on(QStringLiteral("Tmotocyou_P"),
                  [](QWidget* form) {
                    QTest::mouseClick(find<QPushButton>(form, QStringLiteral("BitBtn1")),
                                      Qt::LeftButton);
                  })
              .on(QStringLiteral("ReportPreview"),
                  [this, file](QWidget* p) { EXPECT_GT(exportPdf(p, file), 0); });
          b->click();
          EXPECT_TRUE(script().dropPending().isEmpty())
              << file.toStdString() << ": no form or no preview; "
              << ui_.texts().join(u'|').toStdString();
          // Back on the ledger shown before.
          EXPECT_EQ(shownYen(s->EditEx3->text()), expectedClosing);
        }
        s->BitBtn1->click();
      });
  openEntry(app::Entry::Motocyou, department);
}

// ---- statements, breakdown, monthly totals ----

StatementFigures YearWalk::statements(int department, const QString& pdfName) {
  StatementFigures f;
  queuePeriod(QStringLiteral("Tkikan"), department);
  script().on(QStringLiteral("Tkessansyo1"), [this, &f, pdfName](QWidget* w) {
    auto* s = qobject_cast<Tkessansyo1*>(w);
    ASSERT_TRUE(s);
    // Amount by account name (blanks removed) from a list's column.
    const auto rowsOf = [](TLibXGrid* grid, int amount) {
      std::map<QString, qint64> out;
      const QAbstractItemModel* m = grid->model();
      for (int r = 0; r < m->rowCount(); ++r)
        out[m->index(r, 1).data().toString().trimmed().remove(u'　')] =
            shownYen(m->index(r, amount).data().toString());
      return out;
    };
    f.balanceSheet = rowsOf(s->LibXGrid1, 2);  // 当年度末
    f.budget = rowsOf(s->LibXGrid2, 2);        // 予算
    f.income = rowsOf(s->LibXGrid2, 3);        // 決算
    if (!pdfName.isEmpty()) {
      shot(s, QStringLiteral("E1_statements"));
      for (int tab = 0; tab < s->PageControl1->count(); ++tab) {
        s->PageControl1->setCurrentIndex(tab);
        printFrom(s->Button2, QStringLiteral("TkessansyoPForm"),
                  {QStringLiteral("Button1"), QStringLiteral("Button2"), QStringLiteral("Button3"),
                   QStringLiteral("Button4")},
                  QStringLiteral("%1_tab%2").arg(pdfName).arg(tab + 1));
      }
    }
    s->Button6->click();
  });
  openEntry(app::Entry::Kessansyo, department);
  return f;
}

// Reads the department breakdown, which always runs for department 0, into breakdown_.
void YearWalk::breakdown(const QString& pdfName) {
  queuePeriod(QStringLiteral("Tkikan3C"), 0);
  script().on(QStringLiteral("Tbumonbetu"), [this, pdfName](QWidget* w) {
    auto* s = qobject_cast<Tbumonbetu*>(w);
    ASSERT_TRUE(s);
    breakdown_ = readGrid(s->LibXGrid1->model());
    shot(s, QStringLiteral("E1_breakdown"));
    if (!pdfName.isEmpty())
      printFrom(s->Button1, QStringLiteral("TBumonPForm"),
                {QStringLiteral("Button1"), QStringLiteral("Button2")}, pdfName);
    s->BitBtn1->click();
  });
  openEntry(app::Entry::Bumonbetu, 0);
}

// Reads the monthly totals of one department into monthly_, printing them only when a PDF name is
// given.
void YearWalk::monthlyTotals(int department, const QString& pdfName) {
  queuePeriod(QStringLiteral("TkikanD"), department);
  script().on(QStringLiteral("Ttukibetu"), [this, pdfName](QWidget* w) {
    auto* s = qobject_cast<Ttukibetu*>(w);
    ASSERT_TRUE(s);
    monthly_ = readGrid(s->DBGrid2->model());  // the income statement's months
    if (!pdfName.isEmpty()) {
      shot(s, QStringLiteral("E1_monthly"));
      printFrom(s->Button2, QStringLiteral("TtukibetuPForm"), {QStringLiteral("Button2")}, pdfName);
    }
    s->Button1->click();
  });
  openEntry(app::Entry::Tukibetu, department);
}

// ---- consumption tax ----

qint64 YearWalk::consumptionTax(const QString& pdfName) {
  qint64 payable = -1;
  script()
      .maybe(QStringLiteral("Theigou"),
             [](QWidget* w) {
               QTest::mouseClick(find<QPushButton>(w, QStringLiteral("Button1")), Qt::LeftButton);
             })
      .on(QStringLiteral("Tsyohizei"),
          [this](QWidget* w) {
            const int v[6] = {fiscalStart_.year(), fiscalStart_.month(), fiscalStart_.day(),
                              fiscalEnd().year(),  fiscalEnd().month(),  fiscalEnd().day()};
            for (int i = 0; i < 6; ++i)
              if (auto* box = w->findChild<QSpinBox*>(QStringLiteral("SpinEdit%1").arg(i + 1)))
                box->setValue(v[i]);
            // BitBtn1 runs the computation; BitBtn2 is pressed only if the dialog is still open
            // afterwards.
            QTest::mouseClick(find<QPushButton>(w, QStringLiteral("BitBtn1")), Qt::LeftButton);
            if (w->isVisible())
              QTest::mouseClick(find<QPushButton>(w, QStringLiteral("BitBtn2")), Qt::LeftButton);
          })
      .on(QStringLiteral("Tsyohizei_fm"), [this, &payable, pdfName](QWidget* w) {
        auto* s = qobject_cast<Tsyohizei_fm*>(w);
        ASSERT_TRUE(s);
        payable = shownYen(s->box(QStringLiteral("E23"))->text());
        shot(s, QStringLiteral("E1_tax"));
        if (!pdfName.isEmpty()) {
          for (int page = 0; page < s->PageControl1->count(); ++page) {
            s->PageControl1->setCurrentIndex(page);
            if (!s->Button2->isEnabled() || !s->Button2->isVisible()) continue;
            const QString file = QStringLiteral("%1_page%2").arg(pdfName).arg(page + 1);
            script().on(QStringLiteral("ReportPreview"),
                        [this, file](QWidget* p) { EXPECT_GT(exportPdf(p, file), 0); });
            s->Button2->click();
            const QStringList left = script().dropPending();
            EXPECT_TRUE(left.isEmpty())
                << file.toStdString() << ": no preview; " << ui_.texts().join(u'|').toStdString();
          }
        }
        s->BitBtn1->click();
      });
  openEntry(app::Entry::Syohizei, 0);
  return payable;
}

// ---- journal check, templates, cash book ----

void YearWalk::checkJournal(int department) {
  script().on(QStringLiteral("TInput3"), [this](QWidget* w) {
    auto* tabs = find<QTabWidget>(w, QStringLiteral("PageControl1"));
    tabs->setCurrentWidget(find<QWidget>(tabs, QStringLiteral("TabCheck")));
    ui_.clear();
    QTest::mouseClick(find<QPushButton>(w, QStringLiteral("BitBtn10")), Qt::LeftButton);
    EXPECT_EQ(ui_.texts(),
              QStringList{QStringLiteral(
                  "点検の結果、不正な伝票はありませんでした。ただし、仕訳の間違いなどは"
                  "点検の対象外です。")});
    EXPECT_EQ(find<QTableView>(w, QStringLiteral("CheckGrid"))->model()->rowCount(), 0);
    shot(w, QStringLiteral("E1_journal_check"));
    find<QPushButton>(w, QStringLiteral("BtnClose"))->click();
  });
  openEntry(app::Entry::Input3, department);
}

// Types the first voucher, registers it as a template, then creates one voucher per date from that
// template. For these vouchers only the date is typed before F7.
void YearWalk::enterWithTemplate(int department, const Voucher& first, const QString& name,
                                 const std::vector<QDate>& dates) {
  script().on(QStringLiteral("TInput3"), [this, first, name, dates](QWidget* w) {
    auto* s = qobject_cast<TInput3*>(w);
    ASSERT_TRUE(s);
    QApplication::setActiveWindow(s);
    typeVoucher(*s, first);
    // Page Down: onto the voucher just written (the last one, where a new
    // voucher stands).
    pressKey(Qt::Key_PageDown);
    // The voucher reached must be a saved one whose first debit code matches the voucher just
    // typed.
    ASSERT_FALSE(s->entry().isNewEntry());
    ASSERT_EQ(s->linePanel(1)->field(QStringLiteral("Lcode"))->text(), first.lines[0].debit);
    // Registered as a template: a new row of the template list, then "登　録".
    // The name, Enter, the code, Enter, typed into the grid.
    script().on(QStringLiteral("TShiwakeMem3"), [this, name](QWidget* d) {
      auto* grid = find<QTableView>(d, QStringLiteral("DBGrid1"));
      grid->setFocus();
      // Down on the last row adds a row. The name goes in column 1 and the code "1" in column 0,
      // and the new row must then be found by its name.
      const int before = grid->model()->rowCount();
      grid->setCurrentIndex(grid->model()->index(before - 1, 0));
      QTest::keyClick(grid, Qt::Key_Down);
      ASSERT_EQ(grid->model()->rowCount(), before + 1);
      auto* m = qobject_cast<QStandardItemModel*>(grid->model());
      ASSERT_TRUE(m);
      typeCell(grid, before, 1, name);
      typeCell(grid, before, 0, QStringLiteral("1"));
      ASSERT_EQ(rowOf(m, 1, name), before);
      grid->setCurrentIndex(m->index(before, 0));
      QTest::mouseClick(find<QPushButton>(d, QStringLiteral("BtnRegist")), Qt::LeftButton);
    });
    find<QPushButton>(s, QStringLiteral("BtnTemplate"))->click();
    // Each later voucher starts from the template.
    for (const QDate& date : dates) {
      QApplication::setActiveWindow(s);
      s->findChild<QLineEdit*>(QStringLiteral("EditDay"))->setFocus();
      pressKey(Qt::Key_F5);
      // Queued before each BtnTemplate click, because every click opens a new modal template list.
      script().on(QStringLiteral("TShiwakeMem3"), [name](QWidget* d) {
        auto* grid = find<QTableView>(d, QStringLiteral("DBGrid1"));
        const int row = rowOf(grid->model(), 1, name);
        ASSERT_GE(row, 0);
        grid->setCurrentIndex(grid->model()->index(row, 0));
        QTest::mouseClick(find<QPushButton>(d, QStringLiteral("BtnSelect")), Qt::LeftButton);
      });
      find<QPushButton>(s, QStringLiteral("BtnTemplate"))->click();
      QApplication::setActiveWindow(s);
      EXPECT_EQ(s->linePanel(1)->field(QStringLiteral("Lcode"))->text(), first.lines[0].debit);
      const QString d[3] = {QString::number(date.year()), QString::number(date.month()),
                            QString::number(date.day())};
      const char* boxes[3] = {"EditYear", "EditMonth", "EditDay"};
      for (int i = 0; i < 3; ++i) {
        typeInto(find<QLineEdit>(s, QString::fromLatin1(boxes[i])), d[i]);
        pressKey(Qt::Key_Return);
      }
      ui_.clear();
      pressKey(Qt::Key_F7);
      EXPECT_TRUE(ui_.texts().isEmpty()) << ui_.texts().join(u'|').toStdString();
    }
    find<QPushButton>(s, QStringLiteral("BtnClose"))->click();
  });
  openEntry(app::Entry::Input3, department);
}

// Enters cash-book lines for the cash fund (10210). Each line gets a new row via BtnNew, a date in
// yyyy/MM/dd form, an account, and an amount in the receipt or payment column. All rows are
// written with one BtnWrite, which must give no message.
void YearWalk::enterCashBook(int department, const std::vector<CashLine>& lines) {
  script().on(QStringLiteral("Tinput4"), [this, lines](QWidget* w) {
    auto* fund = find<QComboBox>(w, QStringLiteral("FundList"));
    const int cash = fund->findData(QStringLiteral("10210"));
    ASSERT_GE(cash, 0);
    // setCurrentIndex does not emit activated, so the signal is sent by hand, and only when the
    // fund actually changes.
    if (fund->currentIndex() != cash) {
      fund->setCurrentIndex(cash);
      emit fund->activated(cash);
    }
    auto* grid = find<QTableView>(w, QStringLiteral("DBGrid1"));
    for (const CashLine& l : lines) {
      QTest::mouseClick(find<QPushButton>(w, QStringLiteral("BtnNew")), Qt::LeftButton);
      const int row = grid->currentIndex().row();
      typeCell(grid, row, Tinput4::ColHizuke, l.date.toString(QStringLiteral("yyyy/MM/dd")));
      typeCell(grid, row, Tinput4::ColBCode, l.account);
      typeCell(grid, row, l.receipt ? Tinput4::ColIkingaku : Tinput4::ColOkingaku,
               QString::number(l.yen));
      grid->setCurrentIndex(grid->model()->index(row, Tinput4::ColTekiyou1));
      // The description is set through the model rather than typed into the cell.
      grid->model()->setData(grid->model()->index(row, Tinput4::ColTekiyou1), l.text);
    }
    ui_.clear();
    QTest::mouseClick(find<QPushButton>(w, QStringLiteral("BtnWrite")), Qt::LeftButton);
    EXPECT_TRUE(ui_.texts().isEmpty()) << ui_.texts().join(u'|').toStdString();
    shot(w, QStringLiteral("E1_cash_book"));
    QTest::mouseClick(find<QPushButton>(w, QStringLiteral("BtnClose")), Qt::LeftButton);
  });
  openEntry(app::Entry::Input4, department);
}

// ---- backup and the new year ----

void YearWalk::backup(const QString& root) {
  script().on(QStringLiteral("TdataBackUpB"), [this, root](QWidget* w) {
    auto* form = qobject_cast<TdataBackUpB*>(w);
    ASSERT_TRUE(form);
    typeInto(form->Edit2, root);
    find<QRadioButton>(form, QStringLiteral("RadioGroup1_0"))->click();
    ui_.clear();
    form->Button1->click();
    EXPECT_TRUE(!ui_.texts().isEmpty() && ui_.texts().first().startsWith(QStringLiteral(
                                              "データのバックアップは終わりました。")))
        << ui_.texts().join(u'|').toStdString();
    if (form->isVisible()) form->Button4->click();
  });
  openEntry(app::Entry::BackUp);
}

// Runs the new-year update into nextFolder. The end date in the dialog must equal fiscalEnd(), the
// confirmation is answered Yes in advance, and BitBtn2 closes the dialog if it is still visible.
void YearWalk::rollOver(const QString& nextFolder) {
  script().on(QStringLiteral("TShinnendo"), [this, nextFolder](QWidget* w) {
    auto* d = qobject_cast<TShinnendo*>(w);
    ASSERT_TRUE(d);
    EXPECT_EQ(QDate(d->SpinEdit1->value(), d->SpinEdit2->value(), d->SpinEdit3->value()),
              fiscalEnd());
    typeInto(d->LibEdit1, nextFolder);
    shot(d, QStringLiteral("E1_new_year"));
    ui_.answer(core::Answer::Yes);  // 新年度更新処理を実行しますが、実行してもよろしいでしょうか？
    d->BitBtn1->click();
    if (d->isVisible()) d->BitBtn2->click();
  });
  openEntry(app::Entry::Shinnendo);
}

// Reads every row of the opening-balance grid, mapping the trimmed code in column 0 to the amount
// in column 2, and closes without changing anything. out is filled by reference inside openEntry's
// click.
std::map<QString, qint64> YearWalk::openingBalances(int department) {
  std::map<QString, qint64> out;
  script().on(QStringLiteral("Tkurikoshi"), [&out](QWidget* w) {
    const QAbstractItemModel* m = find<QTableView>(w, QStringLiteral("FixDBGrid1"))->model();
    for (int r = 0; r < m->rowCount(); ++r)
      out[m->index(r, 0).data().toString().trimmed()] = shownYen(m->index(r, 2).data().toString());
    QTest::mouseClick(find<QPushButton>(w, QStringLiteral("BitBtn1")), Qt::LeftButton);
  });
  openEntry(app::Entry::Kurikoshi, department);
  return out;
}

// ---- ledger-cli ----

int YearWalk::compareWithLedgerCli(int department, const TrialFigures& trial) {
  const QString ledgerCli = QStandardPaths::findExecutable(QStringLiteral("ledger"));
  if (ledgerCli.isEmpty()) {
    // Under CI=true a missing ledger is a failure; elsewhere the comparison is skipped with a
    // note.
    if (qEnvironmentVariable("CI") == QLatin1String("true")) {
      ADD_FAILURE() << "ledger (ledger-cli) is not installed: bash scripts/setup.sh installs it";
    } else {
      std::printf(
          "[  SKIPPED ] the ledger-cli comparison: ledger is not installed "
          "(bash scripts/setup.sh installs it)\n");
    }
    return 0;
  }
  // The journal of the computation the trial balance just made.
  const QString keep = keepFolder();
  const QString file = QDir(keep.isEmpty() ? folders_.folder(QStringLiteral("ledger")) : keep)
                           .filePath(QStringLiteral("department%1.journal").arg(department));
  QString error;
  EXPECT_GT(aggregation::write(file, fiscalStart_, fiscalEnd(), &error), 0) << error.toStdString();
  QProcess p;
  p.start(ledgerCli,
          {QStringLiteral("-f"), file, QStringLiteral("balance"), QStringLiteral("--flat"),
           QStringLiteral("--no-total"), QStringLiteral("--format"),
           QStringLiteral("%(account)\t%(quantity(scrub(display_total)))\n")});
  // ledger is given up to 60 s to finish.
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  std::map<QString, qint64> balances;
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
    if (line.trimmed().isEmpty()) continue;
    // The code is the account name up to its first space, and lines with the same code are added
    // together. For example, "10220 普通預金<TAB>150000" adds 150000 to balances["10220"].
    const QString account = line.section(u'\t', 0, 0);
    const QString amount = line.section(u'\t', 1).trimmed();
    bool ok = false;
    const double v = amount.toDouble(&ok);
    EXPECT_TRUE(ok) << line.toStdString();
    balances[account.section(u' ', 0, 0)] += qRound64(v);
  }
  // Nothing left over: no opening difference, no unbalanced voucher.
  EXPECT_EQ(balances.count(QStringLiteral("9999")), 0u) << "opening difference";
  EXPECT_EQ(balances.count(QStringLiteral("9998")), 0u) << "unbalanced voucher";
  // A debit-side account's balance is its closing balance, a credit-side
  // account's the negative.
  std::map<QString, qint64> expected;
  // Accounts with FlgC equal to 1 are compared with their sign flipped. For example, a closing
  // balance of 50,000 on such an account is expected as -50000 from ledger.
  for (const auto& [code, yen] : trial.closing) {
    const int flgC =
        db::scalar(db::WWW, QStringLiteral(R"(SELECT "FlgC" FROM "kamoku" WHERE "code" = ?)"),
                   {code})
            .toInt();
    expected[code] = flgC == 1 ? -yen : yen;
  }
  int compared = 0;
  for (const auto& [code, yen] : expected) {
    const auto it = balances.find(code);
    // An account that ledger does not list counts as 0.
    const qint64 got = it == balances.end() ? 0 : it->second;
    EXPECT_EQ(got, yen) << "department " << department << " account " << code.toStdString();
    ++compared;
  }
  // The reverse check: any account ledger reports that the trial balance lacks must have a zero
  // balance.
  for (const auto& [code, yen] : balances)
    EXPECT_TRUE(expected.count(code) || yen == 0)
        << "department " << department << ": ledger-cli has " << code.toStdString()
        << " that the trial balance does not list";
  std::printf(
      "[  LEDGER  ] department %d: %d posting accounts compared with ledger-cli, %d with "
      "a balance\n",
      department, compared, int(balances.size()));
  return compared;
}

// ---- the voucher CSV exchange ----

void YearWalk::importVoucherCsv(int department, const QString& file, int lines) {
  script().on(QStringLiteral("TInput3"), [this, file, lines](QWidget* w) {
    // Queued from inside the voucher screen's handler, because all three forms open modally within
    // the BtnWork click below.
    script()
        .on(QStringLiteral("TInput_Work2"),
            [](QWidget* tools) {
              QTest::mouseClick(find<QPushButton>(tools, QStringLiteral("BtnCsv")), Qt::LeftButton);
              if (tools->isVisible()) qobject_cast<QDialog*>(tools)->reject();
            })
        .on(QStringLiteral("TCSV_Out"),
            [this, lines](QWidget* form) {
              // New voucher numbers for the imported lines.
              find<widgets::RadioGroup>(form, QStringLiteral("RadioGroup1"))->setItemIndex(1);
              shot(form, QStringLiteral("E1_csv_exchange"));
              ui_.clear();
              QTest::mouseClick(find<QPushButton>(form, QStringLiteral("BtnImport")),
                                Qt::LeftButton);
              EXPECT_EQ(ui_.texts(),
                        QStringList{QStringLiteral(" %1 件の仕訳を読込見ました。").arg(lines)});
              QTest::mouseClick(find<QPushButton>(form, QStringLiteral("BtnClose")),
                                Qt::LeftButton);
            })
        // The file chosen in the file dialog.
        .on(QStringLiteral("QFileDialog"), [file](QWidget* d) {
          // The file's path typed into the name box, then Enter.
          auto* name = find<QLineEdit>(d, QStringLiteral("fileNameEdit"));
          ASSERT_TRUE(name);
          name->setFocus();
          // Native separators, so the path typed matches the platform's form.
          name->setText(QDir::toNativeSeparators(file));
          QTest::keyClick(name, Qt::Key_Return);
        });
    QTest::mouseClick(find<QPushButton>(w, QStringLiteral("BtnWork")), Qt::LeftButton);
    // The voucher screen becomes active again after the nested dialogs close, so that BtnClose
    // acts on it.
    QApplication::setActiveWindow(w);
    find<QPushButton>(w, QStringLiteral("BtnClose"))->click();
  });
  openEntry(app::Entry::Input3, department);
}

}  // namespace e2e
