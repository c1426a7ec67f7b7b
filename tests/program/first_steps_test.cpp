// What a new treasurer meets in the first steps, through the program as
// main() builds it: a data set made through "データパス名" enters the year
// list, "労働組合会計の仕訳例" opens its document, a double-click on a code or
// name of "繰越金設定" opens the row's sub-accounts, Enter in the template
// grid reports nothing to Qt, and the tax result heads its code columns.

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "ProgramFixture.h"
#include "core/services/WebAddresses.h"
#include "core/session/DataPathChoice.h"
#include "core/session/TDM.h"
#include "core/storage/DataFolder.h"
#include "masters/screens/U_kurikoshi.h"
#include "platform/shell/Shell.h"
#include "support/QtWarnings.h"
#include "support/Shots.h"

namespace {

class FirstSteps : public ProgramFixture {
 protected:
  // Clears the shell opener before the base teardown, so that an opener set by a test, such as the
  // journal examples one that captures a local list by reference, cannot outlive that test's
  // locals.
  void TearDown() override {
    shell::setOpener({});
    ProgramFixture::TearDown();
  }
  // Finds a named child of type T. A missing child is recorded as a non-fatal failure with its
  // name and nullptr is returned, so the test keeps running. Callers that need the child assert on
  // the result.
  template <typename T>
  static T* part(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
  }
  // The folders of the year list, resolved.
  QStringList listedFolders() const {
    // Each stored path is resolved against the program directory, so relative and absolute entries
    // compare equal to folders resolved the same way.
    QStringList folders;
    for (const core::PathRecRow& row : core::PathRecList::rows())
      folders << core::resolve(summary.programDir, row.path);
    return folders;
  }
  // Types into the grid's current cell as the treasurer does: F2, the text,
  // Enter; the post and the move follow the key.
  static void typeHere(QTableView* grid, const QString& text) {
    QTest::keyClick(grid, Qt::Key_F2);
    // F2 opens the cell's editor as the index widget of the current cell. If the editor is not a
    // QLineEdit, the cast yields null and the assert leaves only this helper.
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_TRUE(editor) << text.toStdString();
    editor->selectAll();
    editor->insert(text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Several rounds let the commit triggered by Enter, and any events it queues, run before the
    // caller reads the model.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
};

TEST_F(FirstSteps, ADataSetMadeThroughTheDataPathEntersTheYearList) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  // Before anything is made, row 0 of the year list, from the fixture's generated data set, is the
  // only folder listed.
  const QString generated =
      core::resolve(summary.programDir, core::PathRecList::rows().value(0).path);
  ASSERT_EQ(listedFolders(), QStringList{generated});
  // A relative folder with a trailing separator, for example "2030/" on Unix. It is compared only
  // in resolved form.
  const QString made = QStringLiteral("2030") + QDir::separator();
  ui.clear();
  ui.answer(core::Answer::Yes);  // a new data folder is made
  ModalScript script;
  script.on(QStringLiteral("TDataPath"), [&](QWidget* w) {
    part<QLineEdit>(w, QStringLiteral("Edit1"))->setText(made);
    part<QPushButton>(w, QStringLiteral("Button2"))->click();
  });
  clickEntry(app::Entry::DataPath, 1);
  expectFinished(script);
  // Comparing resolved forms lets DataPathName be stored relative or absolute. On failure, the
  // texts the program showed are printed.
  ASSERT_EQ(core::resolve(summary.programDir, DM().DataPathName),
            core::resolve(summary.programDir, made))
      << ui.texts().join(u'|').toStdString();
  const QList<core::PathRecRow> rows = core::PathRecList::rows();
  EXPECT_EQ(listedFolders(), (QStringList{generated, core::resolve(summary.programDir, made)}));
  // The new folder is appended as row 1. Its year text is built from the folder name, and its No
  // follows the first row's: a first No of 1 gives 2.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].year, QStringLiteral("2030 年度会計"));
  EXPECT_EQ(rows[1].No, rows[0].No + 1);

  // Opened again, the year is not listed twice.
  ModalScript again;
  again.on(QStringLiteral("TDataPath"), [&](QWidget* w) {
    part<QLineEdit>(w, QStringLiteral("Edit1"))->setText(made);
    part<QPushButton>(w, QStringLiteral("Button2"))->click();
  });
  // The new data set has departments of its own: the entry as the menu shows it.
  window->setCurrentTab(app::menuEntry(app::Entry::DataPath).tab);
  // Here the entry's tab is made current and its button clicked directly, rather than going
  // through clickEntry.
  window->button(app::Entry::DataPath)->click();
  QApplication::processEvents();
  expectFinished(again);
  // Still two rows: entering the same folder a second time adds no duplicate.
  EXPECT_EQ(core::PathRecList::rows().size(), 2);
  expectMenuAnswers();
  // The year list dialog is opened only to capture it, and only when screenshots are requested.
  if (shots::wanted()) {
    ModalScript list;
    list.on(QStringLiteral("TPathRec"), [&](QWidget* w) {
      shots::take(QStringLiteral("point07_year_list"), {window.get(), w});
      w->close();
    });
    window->setCurrentTab(app::menuEntry(app::Entry::PathRec).tab);
    window->button(app::Entry::PathRec)->click();
    QApplication::processEvents();
    expectFinished(list);
  }
}

TEST_F(FirstSteps, TheJournalExamplesLabelOpensItsDocument) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  QList<QUrl> opened;
  // The opener records each URL and reports success, so nothing is launched on the desktop.
  shell::setOpener([&](const QUrl& url) {
    opened << url;
    return true;
  });
  ModalScript script;
  script.on(QStringLiteral("TInput3"), [&](QWidget* w) {
    auto* label = part<QLabel>(w, QStringLiteral("ShiwakeRei"));
    // An ASSERT here returns only from the handler, so a missing label skips the click and the
    // later URL check fails instead.
    ASSERT_TRUE(label);
    shots::take(QStringLiteral("point10_journal_examples_label"), {window.get(), w});
    EXPECT_EQ(label->text(), QStringLiteral("労働組合会計の仕訳例"));
    QTest::mouseClick(label, Qt::LeftButton);
    part<QPushButton>(w, QStringLiteral("BtnClose"))->click();
  });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(script);
  // Exactly one open is expected, of the address core::journalExamples() returns.
  EXPECT_EQ(opened, QList<QUrl>{QUrl(core::journalExamples())});
  expectMenuAnswers();
}

TEST_F(FirstSteps, ADoubleClickOnARowsCodeOrNameOpensItsSubAccounts) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  // Columns 0 and 1 lie in the fixed overlay view, and column 2 in the main grid, so both views'
  // double-click handling is exercised.
  for (const int column : {0, 1, 2}) {
    SCOPED_TRACE(column);
    ModalScript script;
    script.on(QStringLiteral("Tkurikoshi"), [&](QWidget* w) {
      auto* s = qobject_cast<Tkurikoshi*>(w);
      ASSERT_TRUE(s);
      auto* grid = part<QTableView>(w, QStringLiteral("FixDBGrid1"));
      QAbstractItemModel* m = grid->model();
      QString code;
      // The code of the first row in the screen's data that has sub-accounts is taken. Its grid
      // row is then found by searching the model's column 0 for that code.
      for (const auto& row : s->rows())
        if (row.hasSubAccounts()) {
          code = row.code;
          break;
        }
      ASSERT_FALSE(code.isEmpty());
      int shown = -1;
      for (int r = 0; r < m->rowCount() && shown < 0; ++r)
        if (m->index(r, 0).data().toString() == code) shown = r;
      ASSERT_GE(shown, 0);
      // The code and the name lie in the fixed columns, drawn over the grid.
      QTableView* view =
          column < 2 ? part<QTableView>(w, QStringLiteral("FixDBGrid1_fixed")) : grid;
      // Scrolling the main grid to column 2 brings the row into view. The cell is then measured in
      // whichever view holds the column, using the grid's model index.
      grid->scrollTo(m->index(shown, 2));
      QApplication::processEvents();
      const QRect cell = view->visualRect(m->index(shown, column));
      ASSERT_TRUE(cell.isValid());
      if (column == 0) shots::take(QStringLiteral("point10_kurikoshi_screen"), {window.get(), w});
      // The row's sub-accounts open over the screen.
      QString opened;
      // The sub-account dialog runs modally inside the double-click, which would block until it
      // closes. A 10 ms poll records and rejects any modal dialog other than the screen itself, so
      // the click returns.
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&opened, w, column, this] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d && d != w) {
          opened = d->objectName();
          shots::take(QStringLiteral("point10_kurikoshi_dblclick_col%1").arg(column),
                      {window.get(), w, d});
          d->reject();
        }
      });
      poll.start(10);
      // As the mouse sends it: a click, then the double-click.
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
      QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
      QApplication::processEvents();
      poll.stop();
      // The row's sub-account dialog is expected, whichever of the three columns was clicked.
      EXPECT_EQ(opened, QStringLiteral("Tkurikoshi2"));
      qobject_cast<QDialog*>(w)->reject();
    });
    clickEntry(app::Entry::Kurikoshi, 1);
    // Each column builds its own script, and the failures it collected are checked here for that
    // round.
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'|').toStdString();
    expectMenuAnswers();
  }
}

TEST_F(FirstSteps, EnterInTheTemplateGridReportsNothingToQt) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  QStringList reported;
  ModalScript script;
  script.on(QStringLiteral("TInput3"), [&](QWidget* w) {
    // This handler is queued from inside the entry screen's handler, because TShiwakeMem3 only
    // appears once BtnTemplate is clicked below.
    script.on(QStringLiteral("TShiwakeMem3"), [&](QWidget* d) {
      QApplication::setActiveWindow(d);
      auto* grid = part<QTableView>(d, QStringLiteral("DBGrid1"));
      QAbstractItemModel* m = grid->model();
      // Collects what Qt reports while this object lives. Its texts are copied before the dialog
      // closes.
      QtWarnings warnings;
      grid->setFocus();
      const int before = m->rowCount();
      // Down from the last row appends one: five rows become six, with the new row at index
      // "before".
      grid->setCurrentIndex(m->index(before - 1, 0));
      QTest::keyClick(grid, Qt::Key_Down);  // a new row
      ASSERT_EQ(m->rowCount(), before + 1);
      // The name column is filled first, then the code in column 0, each committed with Enter by
      // typeHere.
      grid->setCurrentIndex(m->index(before, 1));
      typeHere(grid, QStringLiteral("家賃の支払"));
      EXPECT_EQ(m->index(before, 1).data().toString(), QStringLiteral("家賃の支払"));
      grid->setCurrentIndex(m->index(before, 0));
      typeHere(grid, QStringLiteral("7"));
      shots::take(QStringLiteral("point11_template_grid_after_enter"), {window.get(), w, d});
      reported = warnings.texts();
      qobject_cast<QDialog*>(d)->reject();
    });
    // A stored voucher, to be registered as a template.
    part<QPushButton>(w, QStringLiteral("NavLast"))->click();
    ASSERT_EQ(part<QPushButton>(w, QStringLiteral("BtnTemplate"))->text(),
              QStringLiteral("雛型登録"));
    part<QPushButton>(w, QStringLiteral("BtnTemplate"))->click();
    part<QPushButton>(w, QStringLiteral("BtnClose"))->click();
  });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(script);
  // Any Qt warning raised by the Enter presses in the template grid fails the test and is listed.
  EXPECT_TRUE(reported.isEmpty()) << reported.join(u'|').toStdString();
  expectMenuAnswers();
}

TEST_F(FirstSteps, TheTaxResultHeadsItsAccountCodeColumns) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  QStringList headings;
  ModalScript script;
  // Tsyohizei starts the computation with BitBtn1 and is then rejected. Tsyohizei_fm, the result
  // form, is handled when it shows.
  script
      .on(QStringLiteral("Tsyohizei"),
          [](QWidget* w) {
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BitBtn1")),
                              Qt::LeftButton);
            qobject_cast<QDialog*>(w)->reject();
          })
      .on(QStringLiteral("Tsyohizei_fm"), [&](QWidget* w) {
        // Takes column 0's horizontal header text from both result grids, in order. Both are
        // expected to read the account code heading.
        for (const char* name : {"LibXGrid1", "LibXGrid3"}) {
          auto* grid = part<QTableView>(w, QString::fromLatin1(name));
          ASSERT_TRUE(grid);
          headings << grid->model()->headerData(0, Qt::Horizontal).toString();
        }
        if (shots::wanted())
          for (const char* name : {"LibXGrid1", "LibXGrid3"}) {
            auto* grid = w->findChild<QTableView*>(QString::fromLatin1(name));
            // Walks up from the grid. When a widget's grandparent is a tab widget, that widget is
            // the tab page (its parent is the tab widget's stack), so it is made current before
            // the shot.
            for (QWidget* p = grid; p && p != w; p = p->parentWidget())
              if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget()->parentWidget()))
                tabs->setCurrentWidget(p);
            shots::take(QStringLiteral("point12_tax_result_headings_%1").arg(QLatin1String(name)),
                        {window.get(), w});
          }
        qobject_cast<QDialog*>(w)->reject();
      });
  clickEntry(app::Entry::Syohizei, 1);
  expectFinished(script);
  // Two headings are expected, one per grid; on failure the program's shown texts are printed.
  EXPECT_EQ(headings, (QStringList{QStringLiteral("科目コード"), QStringLiteral("科目コード")}))
      << ui.texts().join(u'|').toStdString();
}

}  // namespace

namespace {

TEST_F(FirstSteps, TheCashBooksDepartmentListOpensWithinTheScreenBelowTheBox) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  ModalScript script;
  script.on(QStringLiteral("Tinput4"), [&](QWidget* w) {
    auto* box = part<QComboBox>(w, QStringLiteral("BumonBox"));
    ASSERT_TRUE(box);
    ASSERT_GT(box->currentIndex(), 0);  // a department after " 0 自動按分"
    // The screen high enough to hold the list as laid out; the box near its top.
    w->move(w->screen()->availableGeometry().topLeft());
    QApplication::processEvents();
    // The popup is opened after the move, so Qt places it against the new screen position.
    box->showPopup();
    QApplication::processEvents();
    QWidget* list = box->view()->window();
    ASSERT_TRUE(list->isVisible());
    shots::take(QStringLiteral("point12_cash_book_department_list"), {window.get(), w, list});
    const QRect area = box->screen()->availableGeometry();
    // frameGeometry includes the popup's frame, so the whole visible list must fit inside the
    // screen's available area.
    const QRect shown = list->frameGeometry();
    EXPECT_TRUE(area.contains(shown)) << shown.y() << " " << shown.height();
    // Not over the box: the box and what it shows stay in view.
    EXPECT_GE(shown.top(), box->mapToGlobal(QPoint(0, box->height())).y() - 1);
    // The first item must lie inside the viewport: the list was not opened scrolled past its
    // start.
    const QRect first = box->view()->visualRect(box->model()->index(0, 0));
    EXPECT_TRUE(box->view()->viewport()->rect().contains(first));
    // Item 0 is the automatic allocation entry. Its text is trimmed first, since it is shown with
    // leading padding.
    EXPECT_EQ(
        box->model()->index(0, 0).data().toString().trimmed().endsWith(QStringLiteral("自動按分")),
        true);
    // The popup is hidden before the screen is rejected, so the dialog closes with no popup still
    // open.
    box->hidePopup();
    qobject_cast<QDialog*>(w)->reject();
  });
  clickEntry(app::Entry::Input4, 2);
  expectFinished(script);
  expectMenuAnswers();
}

}  // namespace
