// No exception of the program reaches Qt's event loop: a handler shows the
// message of its failure and the program goes on. The journal tabs' spreadsheet
// export on a desktop without a spreadsheet program, exceptions thrown from a
// slot, a key handler and a timer inside the main window, the entry screen's
// own handlers of a button and a key, and the cash book's period typed into
// its date boxes.

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <ostream>
#include <stdexcept>

#include "ProgramFixture.h"
#include "core/services/SilentAbort.h"
#include "platform/db/Amount.h"
#include "platform/db/Query.h"
#include "platform/shell/Shell.h"
#include "vouchers/screens/U_input4.h"
#include "widgets/RadioGroup.h"

namespace {

// The desktop has no program for spreadsheet files: opening one fails.
struct NoSpreadsheetProgram {
  NoSpreadsheetProgram() {
    shell::setOpener([this](const QUrl& url) {
      opened << url.toLocalFile();
      return false;
    });
  }
  ~NoSpreadsheetProgram() { shell::setOpener({}); }
  QStringList opened;
};

// Runs what delivers an event; an exception that comes out of it has left its
// handler and would have reached the event loop.
void deliver(const char* what, const std::function<void()>& send) {
  try {
    send();
  } catch (...) {
    ADD_FAILURE() << "an exception left the handler: " << what;
  }
}

template <class T>
T* child(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(QLatin1String(name));
  EXPECT_TRUE(c) << name;
  return c;
}

bool shownOnce(const ScriptedUi& ui, const QString& text) { return ui.texts().count(text) == 1; }

// ---- the journal tabs' spreadsheet export --------------------------------

struct ExportCase {
  const char* tab;
  const char* button;
};

void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.tab << '/' << c.button; }

class JournalExport : public ProgramFixture, public ::testing::WithParamInterface<ExportCase> {};

// The file is written, the message names it, and the entry screen stays open
// and closes normally afterwards.
TEST_P(JournalExport, WithoutASpreadsheetProgramTheMessageIsShownAndTheScreenStays) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  NoSpreadsheetProgram desktop;
  const ExportCase c = GetParam();
  ModalScript script;
  script.on(QStringLiteral("TInput3"), [&](QWidget* w) {
    auto* tabs = w->findChild<QTabWidget*>();
    ASSERT_TRUE(tabs);
    QWidget* page = child<QWidget>(w, c.tab);
    ASSERT_TRUE(page);
    tabs->setCurrentWidget(page);
    if (QLatin1String(c.tab) == QLatin1String("TabSearch")) {
      child<widgets::RadioGroup>(w, "BumonSelect")->setItemIndex(0);  // every department
      child<QPushButton>(w, "Button15")->click();
      EXPECT_GT(child<QLabel>(w, "SearchCount")->text().toInt(), 0);
    } else {
      child<QRadioButton>(w, "RadioGroup5_0")->click();  // every line, by number
      EXPECT_GT(child<QTableView>(w, "ListGrid")->model()->rowCount(), 0);
    }
    ui.clear();
    ui.answer(core::Answer::Yes);
    QPushButton* excel = child<QPushButton>(w, c.button);
    ASSERT_TRUE(excel);
    deliver(c.button, [&] { excel->click(); });
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(QFile::exists(desktop.opened.first()));
    EXPECT_EQ(ui.texts(),
              QStringList({QStringLiteral("Excelに出力しますか？"),
                           QStringLiteral("Excelを起動できません。") + QLatin1Char('\n') +
                               QDir::toNativeSeparators(desktop.opened.first())}));
    EXPECT_TRUE(w->isVisible());
    child<QPushButton>(w, "BtnClose")->click();
  });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(script);
  expectMenuAnswers();
}

INSTANTIATE_TEST_SUITE_P(Tabs, JournalExport,
                         ::testing::Values(ExportCase{"TabSearch", "SearchExcel"},
                                           ExportCase{"TabList", "ListExcel"}),
                         [](const auto& info) { return std::string(info.param.tab); });

// ---- the program's one handler as the last safety net ----------------------

// A box whose key handler fails as a computation beyond the amounts' range does.
class OverflowingBox : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent*) override { throw AmountOverflow(); }
};

using Handlers = ProgramFixture;

TEST_F(Handlers, AFailureInASlotAKeyHandlerOrATimerIsShownAndTheProgramGoesOn) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  QWidget* central = window->centralWidget();

  auto* button = new QPushButton(QStringLiteral("試験"), central);
  QObject::connect(button, &QPushButton::clicked,
                   [] { throw db::DbError(QStringLiteral("disk I/O error")); });
  button->show();
  ui.clear();
  deliver("slot", [&] { QTest::mouseClick(button, Qt::LeftButton); });
  EXPECT_EQ(ui.texts(), QStringList(core::engineErrorText(QStringLiteral("disk I/O error"))));

  auto* box = new OverflowingBox(central);
  box->show();
  box->setFocus();
  ui.clear();
  deliver("key", [&] { QTest::keyClick(box, Qt::Key_5); });
  EXPECT_EQ(ui.texts(), QStringList(core::amountOverflowText()));

  // A refused write: its message, then the silent abort.
  const QString refused = QStringLiteral("このデータはロックされています。");
  ui.clear();
  QTimer::singleShot(0, window.get(), [&] { core::failWith(refused); });
  deliver("timer", [&] { QTest::qWait(50); });
  EXPECT_TRUE(shownOnce(ui, refused)) << ui.texts().join(u'|').toStdString();

  // The program answers as before: a screen opens from the menu and closes.
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(ui.endRequested());
  ModalScript script;
  script.on(QStringLiteral("TInput3"), [](QWidget* w) { w->close(); });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(script);
  expectMenuAnswers();
}

// ---- the entry screen's own handlers ---------------------------------------

// Delivers an event as Qt's own notify() does, past the program's safety net
// (app::Application::notify, which would show the failure all the same): an
// exception that a handler of the screen lets out comes out here.
void deliverPastSafetyNet(const char* what, QObject* receiver, QEvent* event) {
  deliver(what, [&] { static_cast<QApplication*>(qApp)->QApplication::notify(receiver, event); });
}

// Another program holds the data file while it writes: "新規登録(F5)" cannot
// read the voucher list. Its button and its key each show the failure from
// the screen's own handler, and the screen goes on once the file is free.
TEST_F(Handlers, TheEntryScreensNewVoucherFailingIsShownByItsButtonAndItsKey) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  ModalScript script;
  script.on(QStringLiteral("TInput3"), [&](QWidget* w) {
    child<QPushButton>(w, "NavLast")->click();  // a stored voucher: the button shows
    auto* mode = child<QLabel>(w, "ModeLabel");
    ASSERT_EQ(mode->text(), QStringLiteral("訂正モード"));
    QPushButton* button = child<QPushButton>(w, "BtnNew");
    QWidget* day = child<QWidget>(w, "EditDay");
    ASSERT_TRUE(button && button->isVisible() && day);

    const QString otherProgram = QStringLiteral("another program folder");
    {
      QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), otherProgram);
      other.setDatabaseName(db::database(db::AAA).databaseName());
      ASSERT_TRUE(other.open());
    }
    const QVariant waited = db::scalar(db::AAA, QStringLiteral("PRAGMA busy_timeout"));
    db::exec(db::AAA, QStringLiteral("PRAGMA busy_timeout = 0"));
    db::exec(otherProgram, QStringLiteral("BEGIN EXCLUSIVE"));
    const QString inUse =
        QStringLiteral("データベースの処理でエラーが発生しました。\n他のプログラムが使用中のため");
    ui.clear();
    deliver("BtnNew", [&] { button->click(); });
    EXPECT_EQ(ui.texts().size(), 1) << ui.texts().join(u'|').toStdString();
    EXPECT_TRUE(ui.texts().value(0).startsWith(inUse)) << ui.texts().value(0).toStdString();
    ui.clear();
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    deliverPastSafetyNet("F5", day, &f5);
    EXPECT_EQ(ui.texts().size(), 1) << ui.texts().join(u'|').toStdString();
    EXPECT_TRUE(ui.texts().value(0).startsWith(inUse)) << ui.texts().value(0).toStdString();
    EXPECT_TRUE(w->isVisible());

    // The file free again, the key starts a new voucher.
    db::exec(otherProgram, QStringLiteral("ROLLBACK"));
    QSqlDatabase::database(otherProgram, false).close();
    QSqlDatabase::removeDatabase(otherProgram);
    db::exec(db::AAA, QStringLiteral("PRAGMA busy_timeout = %1").arg(waited.toInt()));
    ui.clear();
    QKeyEvent again(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    deliverPastSafetyNet("F5 again", day, &again);
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'|').toStdString();
    EXPECT_EQ(mode->text(), QStringLiteral("新規登録モード"));
    child<QPushButton>(w, "BtnClose")->click();
  });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(script);
  expectMenuAnswers();
}

// ---- the cash book's period -------------------------------------------------

// Types into a date box as a person does: the box is entered, the date typed,
// Enter pressed.
void typeDate(QWidget* w, const char* name, const QString& date) {
  QWidget* box = child<QWidget>(w, name);
  ASSERT_TRUE(box);
  box->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QWidget* focus = QApplication::focusWidget();
  ASSERT_TRUE(focus && (focus == box || box->isAncestorOf(focus)));
  QTest::keyClicks(focus, date);
  QTest::keyClick(focus, Qt::Key_Return);
  QApplication::processEvents();
}

TEST_F(Handlers, TheCashBookListsThePeriodTypedIntoItsDateBoxes) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  ModalScript script;
  script.on(QStringLiteral("Tinput4"), [&](QWidget* w) {
    auto* screen = qobject_cast<Tinput4*>(w);
    ASSERT_TRUE(screen);
    const QDate from(2024, 4, 1), to(2024, 6, 30);
    typeDate(w, "DateFrom", QStringLiteral("2024/04/01"));
    typeDate(w, "DateTo", QStringLiteral("2024/06/30"));
    EXPECT_EQ(screen->book().from(), from) << screen->book().from().toString().toStdString();
    EXPECT_EQ(screen->book().to(), to) << screen->book().to().toString().toStdString();
    const auto& rows = screen->book().rows();
    EXPECT_FALSE(rows.empty());
    for (const auto& r : rows) {
      EXPECT_GE(r.hizuke, from) << r.SNo;
      EXPECT_LE(r.hizuke, to) << r.SNo;
    }
    EXPECT_EQ(child<QTableView>(w, "DBGrid1")->model()->rowCount(), int(rows.size()));
    child<QPushButton>(w, "BtnClose")->click();
  });
  clickEntry(app::Entry::Input4, 1);
  expectFinished(script);
  expectMenuAnswers();
}

}  // namespace
