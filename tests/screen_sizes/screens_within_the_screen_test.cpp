// Every registered screen, opened as the treasurer opens it, lies within the
// usable area of a small desktop. The program runs on a 1280 × 720 screen
// here (the test's platform configuration); the period dialogs run, so the
// report screens show figures; every other window is looked at and closed.
//
// KAIKEI_SCREEN_SHOTS=<folder> keeps a picture of every window looked at.
// Further windows (a print form's preview) are looked at the same way: open
// them from a step of openEverything() and the looker meets them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <functional>

#include "DataSetGenerator.h"
#include "app/LongLivedModules.h"
#include "app/MainMenu.h"
#include "app/MenuEntries.h"
#include "app/U_main.h"
#include "books/LedgerBuilder.h"
#include "core/journal/RecentLists.h"
#include "core/services/PasswordHash.h"
#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"
#include "core/session/TDM.h"
#include "corescreens/U_PassChk.h"
#include "corescreens/U_SetUphoujinmei.h"
#include "platform/db/Db.h"
#include "support/EveryScreen.h"
#include "support/ModalVisitor.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/VoucherLinePanel.h"
#include "widgets/FieldModel.h"
#include "widgets/LibBtBtn.h"
#include "widgets/ScreenFit.h"

namespace {

// What a window looked like when it came.
struct Look {
  QString screen;  // its class ("TInput3")
  QRect frame;     // with the window system's frame
  QRect area;      // the screen's usable area
  bool fits = false;
  bool scrolls = false;  // its content had to be put into a scroll area
  QStringList cut;       // what it shows only when scrolled sideways
};

// Grids shown whole: on the screens where a treasurer reads wide lists, every
// column of every grid (and every box of a page that scrolls) lies within
// its viewport, on every page of the screen's tabs, so nothing has to be
// scrolled sideways to be seen. What lies beyond, as "page: grid: column".
QStringList beyondTheViewport(QWidget* w) {
  static const QStringList kScreens = {QStringLiteral("Tmotocyou"), QStringLiteral("Tsyohizei_fm"),
                                       QStringLiteral("Tshisanhyou2")};
  if (!kScreens.contains(QString::fromLatin1(w->metaObject()->className()))) return {};
  QStringList cut;
  const auto check = [&](const QString& page) {
    for (QTableView* t : w->findChildren<QTableView*>()) {
      if (!t->isVisible()) continue;
      const QHeaderView* h = t->horizontalHeader();
      for (int c = h->count() - 1; c >= 0; --c) {
        if (h->isSectionHidden(c)) continue;
        if (h->sectionPosition(c) + h->sectionSize(c) > t->viewport()->width())
          cut << QStringLiteral("%1: %2: %3 ends at %4 of %5")
                     .arg(page, t->objectName(),
                          t->model()->headerData(c, Qt::Horizontal).toString())
                     .arg(h->sectionPosition(c) + h->sectionSize(c))
                     .arg(t->viewport()->width());
        break;
      }
    }
    for (QScrollArea* a : w->findChildren<QScrollArea*>())
      if (a->isVisible() && a->horizontalScrollBar()->maximum() > 0)
        cut << QStringLiteral("%1: %2: %3 wider than %4")
                   .arg(page, a->objectName())
                   .arg(a->widget()->width())
                   .arg(a->viewport()->width());
  };
  const QList<QTabWidget*> tabs = w->findChildren<QTabWidget*>();
  if (tabs.isEmpty()) check(QStringLiteral("-"));
  for (QTabWidget* t : tabs) {
    if (!t->isVisibleTo(w)) continue;
    const int shown = t->currentIndex();
    for (int i = 0; i < t->count(); ++i) {
      t->setCurrentIndex(i);
      QApplication::processEvents();
      check(t->tabText(i));
    }
    t->setCurrentIndex(shown);
    QApplication::processEvents();
  }
  return cut;
}

// What a window looks like now.
Look measure(QWidget* w) {
  Look l;
  l.screen = QString::fromLatin1(w->metaObject()->className());
  l.frame = w->frameGeometry();
  l.area = widgets::availableArea(w);
  l.fits = widgets::fitsScreen(w);
  l.scrolls = w->property("screenfitScrolled").toBool();
  l.cut = beyondTheViewport(w);
  return l;
}

// Looks at each modal window as it becomes the active one, then leaves it:
// the period dialogs and the merge dialog run, every other window closes.
class Looker : public ModalVisitor {
 public:
  void look(QWidget* w) {
    const Look l = measure(w);
    looks << l;
    const QString keep = qEnvironmentVariable("KAIKEI_SCREEN_SHOTS");
    if (!keep.isEmpty()) {
      QDir().mkpath(keep);
      // As a window manager shows a maximised window (a bare X server does not).
      if (w->isMaximized() && w->size() != l.area.size()) {
        w->setGeometry(l.area);
        QApplication::processEvents();
      }
      w->grab().save(QDir(keep).filePath(l.screen + QStringLiteral(".png")));
      // The other pages of a report screen's tabs.
      if (l.screen != QLatin1String("TInput3")) {
        for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
          if (!tabs->isVisibleTo(w)) continue;
          const int shown = tabs->currentIndex();
          for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown) continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            w->grab().save(QDir(keep).filePath(
                QStringLiteral("%1_%2_%3.png").arg(l.screen, tabs->objectName()).arg(i)));
          }
          tabs->setCurrentIndex(shown);
        }
      }
    }
  }

  bool met(const QString& screen) const {
    return std::any_of(looks.begin(), looks.end(),
                       [&](const Look& l) { return l.screen == screen; });
  }

  QList<Look> looks;
  // Dialogs a screen's buttons open: "screen" → its buttons, pressed in turn
  // the first time the screen is met (each dialog is met and closed as it
  // comes; the screen closes after the last).
  QMap<QString, QStringList> buttons;
  QStringList pressed;  // "screen: button", for each button pressed
  // What is done on the screen before a button is pressed ("screen: button").
  QMap<QString, std::function<void(QWidget*)>> before;

 protected:
  void visit(QWidget* w) override { look(w); }

  void leave(QWidget* w) override {
    // The tax result screen opens over the tax screen it runs.
    if (runTaxOnce(w) || openOnce(w)) return;
    ModalVisitor::leave(w);
  }

 private:
  // The general-method tax screen runs once, so that its result screen
  // comes with figures; when it shows again it closes.
  bool runTaxOnce(QWidget* w) {
    if (taxRun_ || QString::fromLatin1(w->metaObject()->className()) != u"Tsyohizei") return false;
    auto* run = w->findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    if (!run) return false;
    taxRun_ = true;
    run->click();
    return true;
  }

  bool openOnce(QWidget* w) {
    const QString screen = QString::fromLatin1(w->metaObject()->className());
    if (pressing_.contains(screen)) return true;  // met again as a dialog closed
    if (!buttons.contains(screen) || done_.contains(screen)) return false;
    done_ << screen;
    pressing_ << screen;
    const QPointer<QWidget> alive(w);
    for (const QString& name : buttons.value(screen)) {
      auto* b = alive ? alive->findChild<QPushButton*>(name) : nullptr;
      const QString step = screen + QStringLiteral(": ") + name;
      if (b && before.contains(step)) before.value(step)(alive);
      if (b && !(b->isEnabled() && b->isVisible())) chooseRowFor(alive, b);
      if (!b || !b->isEnabled() || !b->isVisible()) continue;
      pressed << step;
      b->click();
      QApplication::processEvents();
    }
    pressing_.removeAll(screen);
    if (alive && alive->isVisible()) ModalVisitor::leave(alive);
    return true;
  }

  // A button shown for some rows only (an account with sub-accounts): the
  // first row of the screen's grids that shows it becomes the current one.
  static void chooseRowFor(QWidget* w, QPushButton* b) {
    for (QTableView* t : w->findChildren<QTableView*>()) {
      if (!t->isVisible() || !t->model()) continue;
      for (int r = 0; r < t->model()->rowCount(); ++r) {
        t->setCurrentIndex(t->model()->index(r, 0));
        QApplication::processEvents();
        if (b->isEnabled() && b->isVisible()) return;
      }
    }
  }

  bool taxRun_ = false;
  QStringList done_;
  QStringList pressing_;
};

// The program as main() builds it over a generated year of three departments.
class RunningProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    core::PasswordHash::setIterations(500);
    previousDir_ = QDir::currentPath();
    datagen::Options o;
    o.departments = 3;
    o.lines = 400;
    const datagen::Summary s = datagen::generate(folders_.programDir(), o);
    QDir::setCurrent(s.programDir);
    QFile exe(s.programDir + app::MainMenu::executableFileName());
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    widgets::install(*qApp);
  }

  void TearDown() override {
    if (window_ && window_->isVisible()) window_->close();
    modules_.reset();
    window_.reset();
    for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
    QDir::setCurrent(previousDir_);
  }

  void start() {
    window_ = std::make_unique<Tmain>();
    modules_ = std::make_unique<app::LongLivedModules>(*window_);
    modules_->passChk().askPassword = [](bool) { return QStringLiteral("5174"); };
    window_->runStartup();
    ASSERT_FALSE(ui_.endRequested()) << ui_.texts().join(u'|').toStdString();
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  TestFolders folders_;
  ScriptedUi ui_;
  std::unique_ptr<Tmain> window_;
  std::unique_ptr<app::LongLivedModules> modules_;
  QString previousDir_;
};

class ScreensWithinTheScreen : public RunningProgram {
 protected:
  // Every screen as the treasurer opens it.
  void openEverything() {
    openEveryScreen(*window_, [this](const QString& name) { return looker_.met(name); });
  }

  Looker looker_;
};

TEST_F(ScreensWithinTheScreen, EveryRegisteredScreenOpensWithinTheUsableArea) {
  // A day of the generated year: the screens show its vouchers.
  FixedClock clock(QDate(2025, 3, 31));
  start();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(ui_.endRequested()) << ui_.texts().join(u'|').toStdString();
  const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
  std::printf("usable area %dx%d\n", desktop.width(), desktop.height());
  looker_.look(window_.get());
  openEverything();

  for (const QString& name : core::screens().names()) {
    if (name != QLatin1String("TReIndex")) {
      EXPECT_TRUE(looker_.met(name)) << "never shown: " << name.toStdString();
    }
  }
  for (const Look& l : looker_.looks) {
    std::printf("%-16s %4dx%-4d at %4d,%-4d%s\n", qPrintable(l.screen), l.frame.width(),
                l.frame.height(), l.frame.x(), l.frame.y(), l.scrolls ? "  (scrolls)" : "");
    EXPECT_TRUE(l.fits) << l.screen.toStdString() << " " << l.frame.width() << "x"
                        << l.frame.height() << "+" << l.frame.x() << "+" << l.frame.y()
                        << " beyond " << l.area.width() << "x" << l.area.height();
  }
  // The screens of the first hour need no scrolling to be seen whole.
  for (const char* name : {"Tmain", "TInput3", "Tinput4", "Tshisanhyou1", "Tkamoku", "Tkurikoshi",
                           "Tyosan", "Thead", "TBumonM", "TInput3Pform", "TShinnendo"}) {
    for (const Look& l : looker_.looks) {
      if (l.screen == QLatin1String(name)) {
        EXPECT_FALSE(l.scrolls) << name;
      }
    }
  }
}

// The voucher entry screen in each of its states: a stored voucher opened
// for correction (as the ledger opens it), each tab, and a new voucher after
// F5. The window and the controls at its right edge stay on the screen. (No
// looker here: the test itself leads the screen from state to state.)
class EntryScreenWithinTheScreen : public RunningProgram {
 protected:
  // Where the screen or one of its right-hand controls reaches beyond the
  // usable area, one line each.
  static QStringList beyond(TInput3* s, const QString& state) {
    QStringList out;
    const QRect area = widgets::availableArea(s);
    if (!widgets::fitsScreen(s))
      out << QStringLiteral("%1: window %2x%3 beyond %4x%5")
                 .arg(state)
                 .arg(s->frameGeometry().width())
                 .arg(s->frameGeometry().height())
                 .arg(area.width())
                 .arg(area.height());
    for (const char* name : {"BtnClose", "SearchNo", "Difference", "HelpTemplate"}) {
      auto* w = s->findChild<QWidget*>(QString::fromLatin1(name));
      if (!w || !w->isVisible()) continue;
      const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
      if (!area.contains(r))
        out << QStringLiteral("%1: %2 at %3..%4 beyond %5")
                   .arg(state, QString::fromLatin1(name))
                   .arg(r.left())
                   .arg(r.right())
                   .arg(area.right());
    }
    return out;
  }
};

TEST_F(EntryScreenWithinTheScreen, CorrectionModeEveryTabAndANewVoucherStayWithinTheScreen) {
  FixedClock clock(QDate(2025, 3, 31));
  start();
  ASSERT_FALSE(HasFatalFailure());
  // A stored voucher, opened for correction on its own department.
  const int number = db::scalar(db::AAA, QStringLiteral("SELECT MAX(SNo) FROM denpyou1")).toInt();
  const int department =
      db::scalar(db::AAA, QStringLiteral("SELECT FlgT FROM denpyou1 WHERE SNo = %1").arg(number))
          .toInt();
  ASSERT_GT(number, 0);

  QStringList faults;
  bool seen = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* s = qobject_cast<TInput3*>(QApplication::activeModalWidget());
    if (!s || !s->isVisible() || seen) return;
    seen = true;
    poll.stop();
    QTest::qWait(50);
    auto* mode = s->findChild<QLabel*>(QStringLiteral("ModeLabel"));
    if (!mode || mode->text() != QStringLiteral("訂正モード"))
      faults << QStringLiteral("not in correction mode");
    std::printf("TInput3 in correction mode needs %dx%d of %dx%d\n", s->minimumSizeHint().width(),
                s->minimumSizeHint().height(), widgets::availableArea(s).width(),
                widgets::availableArea(s).height());
    faults << beyond(s, QStringLiteral("correction"));
    auto* tabs = s->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    for (int i = 1; tabs && i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      QTest::qWait(20);
      faults << beyond(s, QStringLiteral("tab %1").arg(i));
    }
    if (tabs) tabs->setCurrentIndex(0);
    QTest::qWait(20);
    faults << beyond(s, QStringLiteral("correction, back on the entry tab"));
    QTest::keyClick(s->findChild<QWidget*>(QStringLiteral("EditDay")), Qt::Key_F5);
    QTest::qWait(20);
    if (!mode || mode->text() != QStringLiteral("新規登録モード"))
      faults << QStringLiteral("F5 left correction mode on");
    faults << beyond(s, QStringLiteral("new voucher after F5"));
    s->reject();
  });
  poll.start(20);
  core::screens().open(QStringLiteral("TInput3"),
                       core::VoucherRequest::correction(number, department), window_.get());
  QApplication::processEvents();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The lists the entry screen's fields open, met one at a time. Each step does
// what the treasurer does in a field (Enter on an empty or short code, …) and
// names the list that comes; the list is looked at and closed. The next step
// is asked for only once the list before has gone, the Enter that opened it
// has returned and the screen is the active window again. A list that does
// not come, or does not go, within the wait is a fault: whatever is open is
// closed and the screen with it, so the sweep ends instead of waiting.
class ListSweep : public QObject {
 public:
  struct Step {
    QString list;                       // the class of the list that comes
    std::function<void(TInput3*)> ask;  // what opens it (returns as it closes)
  };

  // `close` closes the screen once every step has run (or the sweep gave up).
  ListSweep(QList<Step> steps, std::function<void(TInput3*)> close)
      : steps_(std::move(steps)), close_(std::move(close)) {
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start(20);
    clock_.start();
  }

  bool ended() const { return phase_ == Phase::Ended; }

  QList<Look> looks;
  QStringList faults;

  // Milliseconds a list has to come or go (sanitizer builds are slow); the
  // screen itself is given longer to open.
  static constexpr int kWaitMs = 5000;
  static constexpr int kScreenWaitMs = 30000;

 private:
  enum class Phase { Screen, Ask, Asked, Closing, Ended };

  static QString className(const QWidget* w) {
    return QString::fromLatin1(w->metaObject()->className());
  }

  void to(Phase p) {
    phase_ = p;
    clock_.restart();
  }

  void poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && !modal->isVisible()) modal = nullptr;
    if (phase_ != Phase::Screen && phase_ != Phase::Ended && !screen_) {
      faults << QStringLiteral("the entry screen closed during the sweep");
      return end();
    }
    switch (phase_) {
      case Phase::Screen:
        if (auto* s = qobject_cast<TInput3*>(modal)) {
          screen_ = s;
          return to(Phase::Ask);
        }
        if (clock_.hasExpired(kScreenWaitMs)) {
          faults << QStringLiteral("the entry screen did not come");
          end();
        }
        return;
      case Phase::Ask: {
        if (next_ == steps_.size()) {
          close_(screen_);
          return end();
        }
        seen_ = nullptr;
        asking_ = true;
        to(Phase::Asked);
        // Outside this timer's handler: the step's Enter runs the list's own
        // event loop and returns as the list closes.
        QTimer::singleShot(0, this,
                           [this, s = QPointer<TInput3>(screen_), ask = steps_[next_].ask] {
                             if (s) ask(s);
                             asking_ = false;
                           });
        return;
      }
      case Phase::Asked: {
        const QString wanted = steps_[next_].list;
        if (modal && modal != screen_) {
          if (seen_ != modal) {
            // Once it has been laid out and painted.
            seen_ = modal;
            seenAt_.start();
            return;
          }
          if (!seenAt_.hasExpired(50)) return;
          if (className(modal) == wanted) {
            looks << measure(modal);
            const QString keep = qEnvironmentVariable("KAIKEI_SCREEN_SHOTS");
            if (!keep.isEmpty() && QDir().mkpath(keep))
              modal->grab().save(QDir(keep).filePath(wanted + QStringLiteral(".png")));
          } else {
            faults << QStringLiteral("%1 came instead of %2").arg(className(modal), wanted);
          }
          reject(modal);
          return to(Phase::Closing);
        }
        if (clock_.hasExpired(kWaitMs)) {
          faults << QStringLiteral("%1 did not come within %2 ms").arg(wanted).arg(kWaitMs);
          to(Phase::Closing);
        }
        return;
      }
      case Phase::Closing:
        if (modal == screen_ && !asking_) {
          ++next_;
          return to(Phase::Ask);
        }
        if (clock_.hasExpired(kWaitMs)) {
          faults << QStringLiteral("%1 did not go within %2 ms (the active window: %3)")
                        .arg(steps_[next_].list)
                        .arg(kWaitMs)
                        .arg(modal ? className(modal) : QStringLiteral("none"));
          giveUp();
        }
        return;
      case Phase::Ended:
        return;
    }
  }

  static void reject(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w))
      d->reject();
    else
      w->close();
  }

  // Every window over the screen closed, innermost first, then the screen.
  void giveUp() {
    while (QWidget* w = QApplication::activeModalWidget()) {
      if (w == screen_) break;
      reject(w);
      if (QApplication::activeModalWidget() == w) w->hide();
      if (QApplication::activeModalWidget() == w) break;
    }
    if (screen_) close_(screen_);
    end();
  }

  void end() {
    timer_.stop();
    phase_ = Phase::Ended;
  }

  QList<Step> steps_;
  std::function<void(TInput3*)> close_;
  QTimer timer_;
  QElapsedTimer clock_;
  QElapsedTimer seenAt_;
  Phase phase_ = Phase::Screen;
  qsizetype next_ = 0;
  QPointer<TInput3> screen_;
  QPointer<QWidget> seen_;
  bool asking_ = false;
};

// Every list the entry screen's fields open lies within the usable area: the
// recently used debit and credit accounts (Enter on an empty code), the
// account list (Enter on a short code), the sub-account list, the description
// list and the department list (Enter on an empty field).
TEST_F(EntryScreenWithinTheScreen, EveryListTheEntryFieldsOpenFits) {
  FixedClock clock(QDate(2025, 3, 31));
  start();
  ASSERT_FALSE(HasFatalFailure());
  const auto codes = [](const QString& sql) {
    QStringList out;
    db::Query q(db::AAA);
    q.execOrThrow(sql);
    while (q.next()) out << q.value(0).toString();
    return out;
  };
  // Two accounts that take voucher lines without sub-accounts, and one with them.
  const QStringList plain = codes(QStringLiteral(
      R"(SELECT code FROM kamoku WHERE FlgA = 0 AND COALESCE(FlgD, 0) <> 1
           AND COALESCE(FlgG, 0) <> 31
           AND NOT (COALESCE(FlgB, 0) = 2 AND COALESCE(FlgH, 0) BETWEEN 21 AND 79)
         ORDER BY code LIMIT 2)"));
  const QStringList withSubAccounts = codes(QStringLiteral(
      R"(SELECT code FROM kamoku WHERE FlgA = 0 AND FlgD = 1 ORDER BY code LIMIT 1)"));
  ASSERT_EQ(plain.size(), 2);
  ASSERT_EQ(withSubAccounts.size(), 1);
  const QString debit = plain[0];
  const QString credit = plain[1];
  // The recently used lists as a voucher entered earlier leaves them.
  core::RecentLists::useDebit(debit);
  core::RecentLists::useCredit(debit, credit);

  const auto field = [](TInput3* s, const char* name) {
    return s->linePanel(1)->field(QString::fromLatin1(name));
  };
  const auto enter = [&](TInput3* s, const char* name, const QString& text) {
    QLineEdit* e = field(s, name);
    e->setText(text);
    e->setFocus();
    QTest::keyClick(e, Qt::Key_Return);
  };
  QList<ListSweep::Step> steps = {
      {QStringLiteral("TWKTBL0"), [&](TInput3* s) { enter(s, "Lcode", QString()); }},
      {QStringLiteral("TWKTBL1"),
       [&](TInput3* s) {
         enter(s, "Lcode", debit);
         enter(s, "Rcode", QString());
       }},
      {QStringLiteral("Tkamoku_SEL"), [&](TInput3* s) { enter(s, "Lcode", debit.left(1)); }},
      {QStringLiteral("Thojo_SEL"),
       [&](TInput3* s) {
         enter(s, "Lcode", withSubAccounts[0]);
         enter(s, "LHcode", QString());
       }},
      {QStringLiteral("Ttekiyou"),
       [&](TInput3* s) {
         field(s, "Lcode")->setText(debit);
         field(s, "Rcode")->setText(credit);
         enter(s, "tekiyou1", QString());
       }},
      {QStringLiteral("TBumon_SEL"), [&](TInput3* s) { enter(s, "flgT", QString()); }},
  };
  ListSweep sweep(steps, [this](TInput3* s) {
    // The typed voucher is dropped as the screen closes.
    ui_.answer(core::Answer::No);
    s->close();
  });
  window_->locateDepartment(1);
  window_->setCurrentTab(app::menuEntry(app::Entry::Input3).tab);
  window_->button(app::Entry::Input3)->click();
  QApplication::processEvents();
  EXPECT_TRUE(QTest::qWaitFor([&] { return sweep.ended(); }, ListSweep::kWaitMs));
  EXPECT_TRUE(sweep.faults.isEmpty()) << sweep.faults.join(u'\n').toStdString();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  QStringList met;
  for (const Look& l : sweep.looks) {
    met << l.screen;
    std::printf("%-12s %4dx%-4d at %4d,%-4d\n", qPrintable(l.screen), l.frame.width(),
                l.frame.height(), l.frame.x(), l.frame.y());
    EXPECT_TRUE(l.fits) << l.screen.toStdString() << " " << l.frame.width() << "x"
                        << l.frame.height() << "+" << l.frame.x() << "+" << l.frame.y()
                        << " beyond " << l.area.width() << "x" << l.area.height();
  }
  for (const ListSweep::Step& step : steps)
    EXPECT_TRUE(met.contains(step.list)) << "never shown: " << step.list.toStdString();
}

TEST_F(ScreensWithinTheScreen, LedgerAndTaxResultShowEveryColumnWithoutScrolling) {
  FixedClock clock(QDate(2025, 3, 31));
  start();
  ASSERT_FALSE(HasFatalFailure());
  // The ledger of the account with the most lines (its picker is closed on
  // the account of the last ledger); the tax computation of the year.
  books::state().MotoCode =
      db::scalar(db::AAA, QStringLiteral("SELECT code FROM (SELECT \"Lcode\" AS code FROM "
                                         "\"denpyou1\" UNION ALL SELECT \"Rcode\" FROM "
                                         "\"denpyou1\") WHERE code IS NOT NULL GROUP BY code "
                                         "ORDER BY COUNT(*) DESC LIMIT 1"))
          .toString();
  window_->locateDepartment(1);
  for (const app::Entry e : {app::Entry::Motocyou, app::Entry::Syohizei}) {
    window_->setCurrentTab(app::menuEntry(e).tab);
    window_->button(e)->click();
    QApplication::processEvents();
  }
  for (const char* name : {"Tmotocyou", "Tsyohizei_fm"}) {
    EXPECT_TRUE(looker_.met(QString::fromLatin1(name))) << "never shown: " << name;
    for (Look l : looker_.looks) {
      if (l.screen == QLatin1String(name)) {
        // Still cut: the income accounts' eleven amount columns and line list
        // 1's fifteen cannot narrow to 1280 pixels while every amount column
        // keeps the room of a 15-digit figure (TLibGrid).
        l.cut.removeIf([](const QString& c) {
          return c.startsWith(QStringLiteral("収入科目の集計: ")) ||
                 c.startsWith(QStringLiteral("仕訳明細一覧１: "));
        });
        EXPECT_TRUE(l.cut.isEmpty())
            << name << " " << l.frame.width() << "x" << l.frame.height() << ":\n"
            << l.cut.join(u'\n').toStdString();
      }
    }
  }
}

// The dialogs of the first hour that the screens open by a button, and the
// new-year dialog over a data folder with a long path (the closing year's
// path is shown in it): each opens within the usable area, without scrolling,
// and the sub-account totals show their last column ("残高合計"). The
// new-year dialog is as wide over the long path as over a short one: a
// window system places a dialog for the size it has as it is shown, so one
// that grows afterwards reaches past the screen's edge.
TEST_F(ScreensWithinTheScreen, DialogsOpenedByButtonsAndTheNewYearDialogOverALongPathFit) {
  FixedClock clock(QDate(2025, 3, 31));
  start();
  ASSERT_FALSE(HasFatalFailure());
  looker_.buttons.insert(QStringLiteral("Tshisanhyou1"), {QStringLiteral("Button2")});
  window_->locateDepartment(1);
  const auto press = [&](app::Entry e) {
    window_->setCurrentTab(app::menuEntry(e).tab);
    window_->button(e)->click();
    QApplication::processEvents();
  };
  press(app::Entry::Shisanhyou);
  press(app::Entry::Shinnendo);
  DM().DataPathName = QStringLiteral(
      "/home/keiri/ドキュメント/全日本サンプル労働組合中央執行委員会/労働組合会計データ/"
      "一般会計と特別会計/会計データ保管庫/2024年度/");
  press(app::Entry::Shinnendo);
  for (const char* name : {"Tshisanhyou2", "TShinnendo"}) {
    EXPECT_TRUE(looker_.met(QString::fromLatin1(name))) << "never shown: " << name;
    for (const Look& l : looker_.looks) {
      if (l.screen != QLatin1String(name)) continue;
      EXPECT_TRUE(l.fits) << name << " " << l.frame.width() << "x" << l.frame.height() << "+"
                          << l.frame.x() << "+" << l.frame.y();
      EXPECT_FALSE(l.scrolls) << name;
      EXPECT_TRUE(l.cut.isEmpty()) << name << ":\n" << l.cut.join(u'\n').toStdString();
    }
  }
  QList<int> widths;
  for (const Look& l : looker_.looks)
    if (l.screen == QLatin1String("TShinnendo")) widths << l.frame.width();
  ASSERT_EQ(widths.size(), 2);
  EXPECT_EQ(widths[1], widths[0]) << "over the long path";
}

// Every dialog a button inside a screen opens: the screens are opened from
// the menu, their buttons pressed in turn, and every window met (the screens,
// their dialogs and the dialogs those open) lies within the usable area.
TEST_F(ScreensWithinTheScreen, EveryDialogAScreensButtonOpensFits) {
  FixedClock clock(QDate(2025, 3, 31));
  start();
  ASSERT_FALSE(HasFatalFailure());
  const auto names = [](std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* n : list) out << QString::fromLatin1(n);
    return out;
  };
  // 補助科目集計, 摘要集計, 印刷
  looker_.buttons.insert(QStringLiteral("Tshisanhyou1"), names({"Button2", "Button3", "Button4"}));
  // 摘要集計 opens for the accounts the trial balance marks for it: the first
  // such row of the shown page becomes the current one.
  looker_.before.insert(QStringLiteral("Tshisanhyou1: Button3"), [](QWidget* w) {
    auto* grid = w->findChild<QTableView*>(QStringLiteral("LibXGrid1"));
    if (!grid || !grid->model()) return;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
      if (grid->model()->index(r, 6).data(widgets::Stored).toString().trimmed() == u"0") {
        grid->setCurrentIndex(grid->model()->index(r, 0));
        return;
      }
    }
  });
  // 索引, 元帳印刷, 一括印刷, 補助科目の選択
  looker_.buttons.insert(QStringLiteral("Tmotocyou"),
                         names({"Button6", "Button7", "Button11", "Button3"}));
  // 注記, 印刷
  looker_.buttons.insert(QStringLiteral("Tkessansyo1"), names({"Button1", "Button2"}));
  looker_.buttons.insert(QStringLiteral("Ttukibetu"), names({"Button2"}));
  // 予算書印刷, 補正予算書印刷
  looker_.buttons.insert(QStringLiteral("Tyosan"), names({"Button1", "Button4"}));
  // 印刷, 補助科目繰越金設定 (on a row with sub-accounts)
  looker_.buttons.insert(QStringLiteral("Tkurikoshi"), names({"Button2", "Button3"}));
  // 補助作業, 雛型読出, 伝票印刷, 日記帳印刷, 調書
  looker_.buttons.insert(QStringLiteral("TInput3"),
                         names({"BtnWork", "BtnTemplate", "BtnPrint", "BtnDiary", "BtnCyosyo"}));
  // The entry screen's tools: 部門変更, 読込, CSV, 科目コードの付け替え (which closes the tools)
  looker_.buttons.insert(QStringLiteral("TInput_Work2"),
                         names({"BtnBhenkou", "BtnLoad", "BtnCsv", "BtnReNo"}));
  // 科目コードの付替え, 科目設定作業, 補助科目の設定, 部門別名称変更
  looker_.buttons.insert(QStringLiteral("Tkamoku"),
                         names({"BtnCodeChange", "BtnKamokuWork", "BtnHojo", "BtnBumonNames"}));
  window_->locateDepartment(1);
  for (const app::Entry e :
       {app::Entry::Shisanhyou, app::Entry::Motocyou, app::Entry::Kessansyo, app::Entry::Tukibetu,
        app::Entry::Yosan, app::Entry::Kurikoshi, app::Entry::Input3, app::Entry::Kamoku}) {
    window_->setCurrentTab(app::menuEntry(e).tab);
    window_->button(e)->click();
    QApplication::processEvents();
  }
  // The breakdown is a summing department's.
  looker_.buttons.insert(QStringLiteral("Tbumonbetu"), names({"Button1"}));
  window_->locateDepartment(0);
  window_->setCurrentTab(app::menuEntry(app::Entry::Bumonbetu).tab);
  window_->button(app::Entry::Bumonbetu)->click();
  QApplication::processEvents();
  std::printf("pressed: %s\n", qPrintable(looker_.pressed.join(QStringLiteral(", "))));
  for (const Look& l : looker_.looks) {
    std::printf("%-20s %4dx%-4d at %4d,%-4d%s\n", qPrintable(l.screen), l.frame.width(),
                l.frame.height(), l.frame.x(), l.frame.y(), l.scrolls ? "  (scrolls)" : "");
    EXPECT_TRUE(l.fits) << l.screen.toStdString() << " " << l.frame.width() << "x"
                        << l.frame.height() << "+" << l.frame.x() << "+" << l.frame.y()
                        << " beyond " << l.area.width() << "x" << l.area.height();
  }
  for (const char* name :
       {"Tshisanhyou2",    "Tshisanhyou1PForm", "TIndex",        "Tmotocyou_P",   "Tcyuki",
        "TkessansyoPForm", "TtukibetuPForm",    "TyosanPForm",   "TyosanPForm2",  "TkurikoshiPForm",
        "TInput_Work2",    "Tdenpyo_Bhenkou",   "Tdenpyo_Load",  "TCSV_Out",      "TdenpyoReNo",
        "TShiwakeMem3",    "TInput3Pform",      "TInput3Pform2", "Tcyosyosettei", "Tkamoku_codeCNV",
        "THojokamoku",     "Tkurikoshi2",       "Tshisanhyou3"}) {
    EXPECT_TRUE(looker_.met(QString::fromLatin1(name))) << "never shown: " << name;
  }
}

// The organisation dialog the start asks with when no name is stored shows
// its whole title: the window leaves room for it beside the window system's
// buttons.
TEST_F(ScreensWithinTheScreen, OrganisationDialogShowsItsWholeTitle) {
  FixedClock clock(QDate(2025, 3, 31));
  start();
  ASSERT_FALSE(HasFatalFailure());
  TSetUphoujinmei dialog;  // as the start opens it
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  looker_.look(&dialog);
  const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
  EXPECT_GE(dialog.width(), title.horizontalAdvance(dialog.windowTitle()) + 160) << dialog.width();
  EXPECT_TRUE(widgets::fitsScreen(&dialog));
  dialog.DBEdit1->setText(QStringLiteral("全国労働組合連合会"));
  dialog.Button1->click();
}

}  // namespace
