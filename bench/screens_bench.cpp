// kaikei-bench-screens: the waits a treasurer meets at every screen and every
// keystroke, through the program as main() builds it (offscreen), one process
// per run, on a copy of a program folder kaikei-datagen made (see --help).
//
// A screen is timed from the click or key that opens it to its first full
// paint: the last paint of its window before the program goes quiet (no
// paint for a while), so that what a screen loads after it shows counts too.
// An action inside a screen (a key, a button) is timed from the key to the
// last paint it causes, or to its end when it paints nothing.

#include <sys/resource.h>
#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>

#include "BenchCommon.h"
#include "BenchDataSet.h"
#include "BenchUi.h"
#include "app/LongLivedModules.h"
#include "app/MainMenu.h"
#include "app/MenuEntries.h"
#include "app/U_main.h"
#include "books/screens/U_motocyou.h"
#include "core/reports/ReportServices.h"
#include "core/services/Clock.h"
#include "core/services/QtTranslation.h"
#include "core/services/Ui.h"
#include "core/tables/Work_WTBL2.h"
#include "corescreens/ModuleForReports.h"
#include "corescreens/U_PassChk.h"
#include "platform/db/Db.h"
#include "platform/shell/HeapRoom.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/U_input4.h"
#include "vouchers/screens/VoucherLinePanel.h"
#include "widgets/LibBtBtn.h"
#include "widgets/LibXGrid.h"

namespace {

namespace wt = core::tables::work::WTBL2;

// Said at once: a failure inside a screen's handler ends the process there.
[[noreturn]] void fail(const QString& message) {
  std::fprintf(stderr, "kaikei-bench-screens: %s\n", qPrintable(message));
  std::fflush(stderr);
  std::_Exit(1);
}

// No paint for this long: the screen is painted in full.
constexpr int kQuietMs = 300;
// A window that does not come within this long fails the run.
constexpr int kWindowWaitMs = 60000;

bool named(const QWidget* w, const QString& name) {
  return w->objectName() == name || QLatin1String(w->metaObject()->className()) == name;
}

// Keys as the keyboard sends them, to the widget that has the focus (the
// screens' filters see them as they see typed keys).
void key(QWidget* w, int k, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
}

void typeText(QWidget* w, const QString& text) {
  for (const QChar c : text)
    key(w, c.isDigit() ? Qt::Key_0 + (c.unicode() - u'0') : Qt::Key_A, QString(c));
}

QWidget* focused(QWidget* fallback) {
  QWidget* f = QApplication::focusWidget();
  return f ? f : fallback;
}

template <class T>
T* part(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(QString::fromLatin1(name));
  if (!c) fail(QStringLiteral("no %1 in %2").arg(QLatin1String(name), w->objectName()));
  return c;
}

// Times windows to their first full paint and actions to their last paint.
class Stopwatch : public QObject {
 public:
  using Action = std::function<void(QWidget*)>;

  Stopwatch() {
    clock_.start();
    qApp->installEventFilter(this);
  }
  ~Stopwatch() override { qApp->removeEventFilter(this); }

  // From now on.
  void mark() { mark_ = clock_.nsecsElapsed(); }

  // The next window named `window` is timed from the last mark to its full
  // paint under `label` (unless empty); then `action` runs on it.
  void expect(const QString& window, const QString& label, Action action) {
    queue_.push_back({window, label, std::move(action)});
  }

  // Runs `act` (untimed work first, then mark() where timing starts) and
  // waits until the program has painted and gone quiet; the time from the
  // mark to the last paint (or to the act's end) under `label`.
  void action(const QString& label, const std::function<void()>& act) {
    mark();
    lastPaint_ = -1;
    act();
    const qint64 ended = clock_.nsecsElapsed();
    waitQuiet();
    record(label, std::max(ended, lastPaint_) - mark_);
  }

  // Waits until the program has gone quiet; the time from the last mark to
  // the last paint (or to now, when nothing painted since) under `label`.
  void sinceMark(const QString& label) {
    const qint64 now = clock_.nsecsElapsed();
    waitQuiet();
    record(label, std::max(now, lastPaint_) - mark_);
  }

  // Waits until no paint has come for a while; the time of the last one.
  void waitQuiet() {
    QEventLoop loop;
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.setInterval(kQuietMs);
    QObject::connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
    quietTimer_ = &quiet;
    quiet.start();
    loop.exec();
    quietTimer_ = nullptr;
  }

  // Runs the application's loop until every expected window came and its
  // action ran (the actions open the next ones).
  void runUntilDone(const std::function<void()>& start) {
    bool returned = false;
    QTimer::singleShot(0, [start, &returned] {
      start();
      returned = true;
    });
    QElapsedTimer waited;
    waited.start();
    while (!returned || !queue_.empty() || busy_ > 0) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
      if (waited.elapsed() > kWindowWaitMs * 4)
        fail(QStringLiteral("waiting for %1")
                 .arg(queue_.empty() ? QStringLiteral("an action") : queue_.front().window));
    }
  }

  const QMap<QString, QList<double>>& times() const { return times_; }

 private:
  struct Expected {
    QString window;
    QString label;
    Action action;
  };

  void record(const QString& label, qint64 ns) {
    if (!label.isEmpty()) times_[label] << double(ns) / 1e9;
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Paint || !o->isWidgetType()) return false;
    const qint64 now = clock_.nsecsElapsed();
    lastPaint_ = now;
    if (quietTimer_) quietTimer_->start();
    QWidget* top = static_cast<QWidget*>(o)->window();
    if (!queue_.empty() && !waiting_ && named(top, queue_.front().window) && top->isVisible()) {
      // The window's paints until it goes quiet.
      waiting_ = true;
      QPointer<QWidget> window(top);
      QTimer::singleShot(0, this, [this, window] { settle(window); });
    }
    return false;
  }

  void settle(QPointer<QWidget> window) {
    lastPaint_ = clock_.nsecsElapsed();
    waitQuiet();
    Expected x = std::move(queue_.front());
    queue_.pop_front();
    waiting_ = false;
    record(x.label, lastPaint_ - mark_);
    if (!window) fail(QStringLiteral("%1 closed before it was painted").arg(x.window));
    ++busy_;
    x.action(window);
    --busy_;
  }

  QElapsedTimer clock_;
  qint64 mark_ = 0;
  qint64 lastPaint_ = -1;
  QTimer* quietTimer_ = nullptr;
  std::deque<Expected> queue_;
  bool waiting_ = false;
  int busy_ = 0;
  QMap<QString, QList<double>> times_;
};

struct Accounts {
  QString plain1, plain2;  // accounts without sub-accounts that take voucher lines
  QString ledger;          // the ledger opened (in date order)
  QString late;            // the ledger with one voucher entered late
};

Accounts accountsOf(const QString& dataFile, bool late) {
  Accounts a;
  {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    d.setDatabaseName(dataFile);
    if (!d.open()) fail(QStringLiteral("cannot open %1").arg(dataFile));
    QSqlQuery q(d);
    q.exec(QStringLiteral(
        R"(SELECT "code" FROM (SELECT "Lcode" AS "code" FROM "denpyou1" WHERE "Lcode" <> ''
           UNION ALL SELECT "Rcode" FROM "denpyou1" WHERE "Rcode" <> '')
           WHERE "code" IN (SELECT "code" FROM "kamoku" WHERE COALESCE("FlgD", 0) <> 1)
           GROUP BY "code" ORDER BY COUNT(*) DESC, "code" LIMIT 2)"));
    QStringList most;
    while (q.next()) most << q.value(0).toString();
    if (most.size() < 2) fail(QStringLiteral("too few accounts in %1").arg(dataFile));
    a.late = most[0];
    a.ledger = most[1];
    a.plain1 = most[0];
    a.plain2 = most[1];
    if (late) {
      // One voucher of the account, a fifth of the way into the journal and
      // without a line of the other ledger, dated a month earlier.
      QSqlQuery u(d);
      u.prepare(QStringLiteral(
          R"(UPDATE "denpyou1" SET "hizuke" = date("hizuke", '-1 month') WHERE "SNo" =
             (SELECT "SNo" FROM "denpyou1" WHERE rowid >= (SELECT MAX(rowid) / 5 FROM "denpyou1")
              AND ("Lcode" = :a OR "Rcode" = :a) AND "SNo" NOT IN
              (SELECT "SNo" FROM "denpyou1" WHERE "Lcode" = :b OR "Rcode" = :b)
              ORDER BY rowid LIMIT 1))"));
      u.bindValue(QStringLiteral(":a"), a.late);
      u.bindValue(QStringLiteral(":b"), a.ledger);
      if (!u.exec()) fail(QStringLiteral("cannot date a voucher late"));
      std::printf("one voucher of %s dated a month earlier: %d journal lines\n", qPrintable(a.late),
                  u.numRowsAffected());
    }
    d.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("bench"));
  return a;
}

// ---- the child: one start of the program and the screens ----

class Screens {
 public:
  Screens(Tmain& window, Stopwatch& watch, const Accounts& accounts, int department,
          const QDate& start)
      : window_(window), watch_(watch), a_(accounts), department_(department), start_(start) {}

  void openEntry(app::Entry entry) {
    if (!window_.locateDepartment(department_))
      fail(QStringLiteral("no department %1 in the menu").arg(department_));
    window_.setCurrentTab(app::menuEntry(entry).tab);
    TLibBtBtn* b = window_.button(entry);
    if (!b || !b->isEnabled()) fail(app::menuEntry(entry).objectName + QStringLiteral(" is off"));
    watch_.mark();
    b->click();
  }

  // The period dialog over the whole year (after the merge dialog of a
  // summary department); `then` runs its next window.
  void period(const QString& dialog) {
    if (department_ == 0)
      watch_.expect(QStringLiteral("Theigou"), QString(),
                    [](QWidget* w) { part<QPushButton>(w, "Button1")->click(); });
    watch_.expect(dialog, QString(), [this](QWidget* w) {
      const QDate end = start_.addYears(1).addDays(-1);
      const int v[6] = {start_.year(), start_.month(), start_.day(),
                        end.year(),    end.month(),    end.day()};
      for (int i = 0; i < 6; ++i)
        if (auto* box = w->findChild<QSpinBox*>(QStringLiteral("SpinEdit%1").arg(i + 1)))
          box->setValue(v[i]);
      watch_.mark();
      part<QPushButton>(w, "Button1")->click();
    });
  }

  // Types into a field of the entry screen's line and leaves it by Tab.
  static void fill(TInput3* s, int line, const char* field, const QString& text) {
    QLineEdit* e = s->linePanel(line)->field(QString::fromLatin1(field));
    if (!e) fail(QStringLiteral("no field %1").arg(QLatin1String(field)));
    e->setFocus();
    e->selectAll();
    typeText(e, text);
    key(e, Qt::Key_Tab);
  }

  void entryScreen() {
    watch_.expect(QStringLiteral("Input3"), QStringLiteral("entry screen: first full paint"),
                  [this](QWidget* w) {
                    auto* s = qobject_cast<TInput3*>(w);
                    QApplication::setActiveWindow(s);
                    QLineEdit* lcode = s->linePanel(1)->field(QStringLiteral("Lcode"));
                    lcode->setFocus();
                    typeText(lcode, a_.plain1);
                    watch_.action(QStringLiteral("entry screen: code look-up (Enter on a code)"),
                                  [&] { key(lcode, Qt::Key_Return); });
                    // A code typed short opens the account picker.
                    QLineEdit* rcode = s->linePanel(1)->field(QStringLiteral("Rcode"));
                    rcode->setFocus();
                    rcode->selectAll();
                    typeText(rcode, a_.plain2.left(1));
                    watch_.expect(QStringLiteral("kamoku_SEL"),
                                  QStringLiteral("entry screen: the account picker opened"),
                                  [](QWidget* p) { qobject_cast<QDialog*>(p)->reject(); });
                    watch_.mark();
                    key(rcode, Qt::Key_Return);
                    fill(s, 1, "Lcode", a_.plain1);
                    fill(s, 1, "LKingaku", QStringLiteral("1000"));
                    fill(s, 1, "Rcode", a_.plain2);
                    fill(s, 1, "RKingaku", QStringLiteral("1000"));
                    fill(s, 1, "flgT", QString::number(department_ == 0 ? 1 : department_));
                    watch_.action(QStringLiteral("entry screen: save (F7) and the next voucher"),
                                  [&] { key(focused(s), Qt::Key_F7); });
                    key(focused(s), Qt::Key_PageUp);
                    QApplication::processEvents();
                    watch_.action(QStringLiteral("entry screen: previous voucher (PageUp)"),
                                  [&] { key(focused(s), Qt::Key_PageUp); });
                    watch_.action(QStringLiteral("entry screen: next voucher (PageDown)"),
                                  [&] { key(focused(s), Qt::Key_PageDown); });
                    s->close();
                  });
    openEntry(app::Entry::Input3);
  }

  // The entry screen clicked the moment the menu shows, before the program
  // has gone quiet after its start: opened and closed.
  void entryScreenAtOnce() {
    watch_.expect(QStringLiteral("Input3"),
                  QStringLiteral("entry screen, clicked as the menu shows: first full paint"),
                  [](QWidget* w) { w->close(); });
    openEntry(app::Entry::Input3);
  }

  void cashBook() {
    watch_.expect(
        QStringLiteral("Tinput4"), QStringLiteral("cash book: first full paint"),
        [this](QWidget* w) {
          auto* s = qobject_cast<Tinput4*>(w);
          QApplication::setActiveWindow(s);
          auto* grid = part<QTableView>(s, "DBGrid1");
          const int rows = grid->model()->rowCount();
          if (rows > 0) {
            // One amount changed by a yen, then the save with its figures.
            const int r = rows - 1;
            const bool receipt = !s->book().rows()[r].Ikingaku.isZero();
            const QModelIndex i =
                grid->model()->index(r, receipt ? Tinput4::ColIkingaku : Tinput4::ColOkingaku);
            const qint64 yen =
                (receipt ? s->book().rows()[r].Ikingaku : s->book().rows()[r].Okingaku).raw() /
                Amount::kScale;
            grid->model()->setData(i, QString::number(yen + 1));
          }
          watch_.action(QStringLiteral("cash book: save with its four figures (再計算)"),
                        [&] { part<QPushButton>(s, "BtnRecalc")->click(); });
          part<QPushButton>(s, "BtnClose")->click();
        });
    openEntry(app::Entry::Input4);
  }

  void ledger(const QString& account, const QString& label, bool correction) {
    period(QStringLiteral("Tkikan1B"));
    watch_.expect(QStringLiteral("kamoku_SEL"), label + QStringLiteral(": the account list"),
                  [this, account](QWidget* w) {
                    auto* grid = part<QTableView>(w, "DBGrid1");
                    grid->setFocus();
                    typeText(grid, account);
                    watch_.mark();
                    key(grid, Qt::Key_Return);
                    if (w->isVisible()) qobject_cast<QDialog*>(w)->accept();
                  });
    watch_.expect(
        QStringLiteral("Tmotocyou"), label + QStringLiteral(": first full paint"),
        [this, label, correction](QWidget* w) {
          auto* s = qobject_cast<Tmotocyou*>(w);
          if (correction) {
            int row = -1;
            for (int r = 1; r < s->rowCount() && row < 0; ++r)
              if (!s->rowValue(r, wt::Denpyou_No.name()).isNull()) row = r;
            if (row < 0) fail(QStringLiteral("no voucher in the ledger"));
            s->DBGrid1->setCurrentIndex(s->DBGrid1->model()->index(row, 0));
            watch_.expect(QStringLiteral("TInput3"),
                          QStringLiteral("ledger → 伝票の訂正: the voucher shown"),
                          [this](QWidget* v) {
                            QApplication::setActiveWindow(v);
                            watch_.mark();
                            key(focused(v), Qt::Key_Escape);
                            if (v->isVisible()) v->close();
                          });
            watch_.mark();
            s->Button4->click();
            // From the voucher screen's Esc: the ledger computed
            // again and shown.
            watch_.sinceMark(QStringLiteral("ledger → 伝票の訂正 → back: the ledger shown again"));
          }
          s->BitBtn1->click();
        });
    openEntry(app::Entry::Motocyou);
  }

  void trialBalance() {
    period(QStringLiteral("Tkikan1B"));
    watch_.expect(QStringLiteral("Tshisanhyou1"), QStringLiteral("trial balance: first full paint"),
                  [](QWidget* w) { w->close(); });
    openEntry(app::Entry::Shisanhyou);
  }

  void statements() {
    period(QStringLiteral("Tkikan"));
    watch_.expect(QStringLiteral("Tkessansyo1"), QStringLiteral("statements: first full paint"),
                  [](QWidget* w) { w->close(); });
    openEntry(app::Entry::Kessansyo);
  }

 private:
  Tmain& window_;
  Stopwatch& watch_;
  Accounts a_;
  int department_;
  QDate start_;
};

int child(int argc, char* argv[], const QString& work, int department, const Accounts& accounts,
          const QDate& start) {
  shell::prepareHeap();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("労働組合会計"));
  QApplication::setCursorFlashTime(0);  // no blinking: the screens go quiet
  bench::AnsweringUi answers;
  core::setUi(&answers);
  core::installJapaneseQtTranslation(app);
  core::installReportServices();
  core::setReportState(core::moduleReportState());
  // A day of the data set's year, as a treasurer works in it.
  core::Clock::setFixed(QDateTime(start.addYears(1).addDays(-1), QTime(12, 0)));
  {
    auto window = std::make_unique<Tmain>();
    auto modules = std::make_unique<app::LongLivedModules>(*window);
    modules->passChk().askPassword = [](bool) { return QStringLiteral("5174"); };
    window->show();
    window->runStartup();
    QApplication::processEvents();
    if (!window->menu().started()) fail(QStringLiteral("the start-up did not reach the main menu"));
    Stopwatch watch;
    Screens screens(*window, watch, accounts, department, start);
    if (work == QStringLiteral("at once")) {
      watch.runUntilDone([&] { screens.entryScreenAtOnce(); });
    } else if (work == QStringLiteral("late")) {
      watch.runUntilDone([&] {
        screens.ledger(accounts.late, QStringLiteral("ledger, one voucher entered late"), false);
      });
    } else {
      // The menu as the treasurer sees it before the first click: painted,
      // and the program quiet.
      watch.waitQuiet();
      watch.runUntilDone([&] { screens.entryScreen(); });
      watch.runUntilDone([&] { screens.cashBook(); });
      watch.runUntilDone([&] { screens.ledger(accounts.ledger, QStringLiteral("ledger"), true); });
      watch.runUntilDone([&] { screens.trialBalance(); });
      watch.runUntilDone([&] { screens.statements(); });
    }
    for (auto it = watch.times().cbegin(); it != watch.times().cend(); ++it)
      for (double s : it.value()) std::printf("@step\t%s\t%.6f\n", qPrintable(it.key()), s);
    window->close();
    modules.reset();
    window.reset();
  }
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  core::setUi(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc >= 3 && QByteArray(argv[1]) == "--child") {
    // --child WORK department start late-account ledger-account plain1 plain2
    try {
      if (argc < 9) fail(QStringLiteral("child arguments"));
      Accounts a;
      a.late = QString::fromUtf8(argv[5]);
      a.ledger = QString::fromUtf8(argv[6]);
      a.plain1 = QString::fromUtf8(argv[7]);
      a.plain2 = QString::fromUtf8(argv[8]);
      return child(argc, argv, QString::fromUtf8(argv[2]), std::atoi(argv[3]), a,
                   QDate::fromString(QString::fromUtf8(argv[4]), Qt::ISODate));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "kaikei-bench-screens: %s\n", e.what());
      return 1;
    }
  }

  QCoreApplication app(argc, argv);
  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral(
      "Times the screens a treasurer opens and the keystroke-level actions in them, through\n"
      "the program as main() builds it (offscreen), one process per run, on a copy of a\n"
      "program folder kaikei-datagen made (one voucher of the busiest account is dated a\n"
      "month earlier in the copy, as a voucher entered late):\n"
      "  the entry screen (its first full paint, the code look-up, the account picker, a\n"
      "  save with F7, the previous and next voucher), the cash book (its first full paint,\n"
      "  a save with its four figures), the ledger (the account list after the period, its\n"
      "  first full paint, 伝票の訂正 and back), the ledger of the account with the late\n"
      "  voucher, the trial balance and the statements (their first full paint after the\n"
      "  period dialog). The screens are opened from the menu once it has shown and the\n"
      "  program has gone quiet, as by a treasurer; the entry screen is timed besides as\n"
      "  clicked the moment the menu shows.\n"
      "\n"
      "Example:\n"
      "  kaikei-bench-screens --program /tmp/kaikei-bench/sets/d30-1M --runs 5"));
  p.addHelpOption();
  const QCommandLineOption program(QStringLiteral("program"),
                                   QStringLiteral("Program folder kaikei-datagen made."),
                                   QStringLiteral("DIR"));
  const QCommandLineOption department(QStringLiteral("department"),
                                      QStringLiteral("Department (default 1)."),
                                      QStringLiteral("N"), QStringLiteral("1"));
  const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Runs (default 5)."),
                                QStringLiteral("N"), QStringLiteral("5"));
  const QCommandLineOption year(QStringLiteral("start"),
                                QStringLiteral("The data set's 会計期首 (default 2024-04-01)."),
                                QStringLiteral("DATE"), QStringLiteral("2024-04-01"));
  p.addOptions({program, department, runs, year});
  p.process(app);
  try {
    if (!p.isSet(program)) fail(QStringLiteral("give --program"));
    const QDate start = QDate::fromString(p.value(year), Qt::ISODate);
    const QString from = QDir(p.value(program)).absolutePath();
    QTemporaryDir copy;
    bench::copyFolder(from, copy.path());
    const QString folder = copy.path();
    const QString exe = QDir(folder).filePath(app::MainMenu::executableFileName());
    if (!QFileInfo::exists(exe)) {
      QFile f(exe);
      if (!f.open(QIODevice::WriteOnly)) fail(QStringLiteral("cannot write %1").arg(exe));
    }
    const QString dataFile = QDir(folder).filePath(QString::number(start.year()) +
                                                   QLatin1Char('/') + db::fileNameOf(db::AAA));
    const Accounts a = accountsOf(dataFile, true);
    const int n = std::max(1, p.value(runs).toInt());
    QMap<QString, QList<double>> all;
    const auto run = [&](const QString& work) {
      QProcess c;
      c.setProgram(QCoreApplication::applicationFilePath());
      c.setArguments({QStringLiteral("--child"), work, p.value(department),
                      start.toString(Qt::ISODate), a.late, a.ledger, a.plain1, a.plain2});
      c.setWorkingDirectory(folder);
      c.start();
      if (!c.waitForStarted(-1)) fail(QStringLiteral("cannot start the child"));
      c.waitForFinished(-1);
      const QString out = QString::fromUtf8(c.readAllStandardOutput());
      if (c.exitStatus() != QProcess::NormalExit || c.exitCode() != 0)
        fail(QStringLiteral("the %1 run failed:\n%2%3")
                 .arg(work, out, QString::fromUtf8(c.readAllStandardError())));
      for (const QString& line : out.split(u'\n')) {
        const QStringList f = line.split(u'\t');
        if (f.size() == 3 && f[0] == QStringLiteral("@step")) {
          all[f[1]] << f[2].toDouble();
          std::printf("  %s: %.3f s\n", qPrintable(f[1]), f[2].toDouble());
        }
      }
    };
    for (int i = 0; i < n; ++i) {
      std::printf("run %d\n", i + 1);
      run(QStringLiteral("screens"));
      run(QStringLiteral("late"));
      run(QStringLiteral("at once"));
    }
    for (auto it = all.cbegin(); it != all.cend(); ++it)
      bench::printMedian(qPrintable(it.key()), it.value());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kaikei-bench-screens: %s\n", e.what());
    return 1;
  }
  return 0;
}
