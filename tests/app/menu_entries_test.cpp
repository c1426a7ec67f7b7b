/*
 * Drives the main menu's entries through the MenuFixture: a test starts the program with screens
 * replaced by fakes, clicks or runs an entry, then checks the screen names gathered in opened, the
 * texts and questions the ui recorded, and what DM() and the database hold afterwards. The Menu
 * fixture fakes every screen, adds three departments and turns on per-department numbering before
 * each of its tests. FakeShell stands in for the shell backend while a test runs, so browser
 * opens, downloads and program starts are recorded instead of performed. The settings-lock tests
 * take or write the head.lock of the AAA data folder from outside to see how the menu reacts.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QLockFile>
#include <QPushButton>
#include <QSqlRecord>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

#include "MenuFixture.h"
#include "core/services/HeadLock.h"
#include "core/services/WebAddresses.h"
#include "core/session/FiscalYear.h"
#include "corescreens/U_head.h"
#include "masters/screens/U_BumonM.h"
#include "platform/db/ChangeStamp.h"
#include "platform/shell/Shell.h"

namespace {

// Every screen name the Menu fixture fakes up front, so any entry that opens them is enabled
// without a real dialog; single tests remove or replace names to change what is registered.
const QStringList kAllScreens = {
    "TBumonM",    "Tkamoku",      "Tanbunsette", "Thead",      "Tkurikoshi",   "Tyosan",
    "TInput3",    "Tinput4",      "Tkikan1B",    "Tmotocyou",  "Tshisanhyou1", "TkikanD",
    "Ttukibetu",  "Tkikan",       "Tkessansyo1", "Tkikan3C",   "Tbumonbetu",   "Tsyohizei",
    "Tsyohizei2", "TdataBackUpB", "TPathRec",    "TShinnendo", "TBumonInOut",  "TReIndex"};

// A started menu with three departments and every screen faked.
class Menu : public MenuFixture {
 protected:
  // The steps run in order: the screens are faked before start() so the entries see them
  // registered, and departments are added only after start() has opened the data set.
  void SetUp() override {
    MenuFixture::SetUp();
    fakeAll(kAllScreens);
    start();
    // A start that asked the program to end leaves nothing to test, so the recorded texts are
    // printed to show why.
    ASSERT_FALSE(ui.endRequested()) << ui.texts().join(u'|').toStdString();
    addDepartments();
    // Per-department voucher numbering shows the department exchange.
    DM().RenbanMode = 1;
    // Recomputes the entries after the numbering mode changed, since start() computed them under
    // the old mode.
    window->updateEntries();
    // Clears what start() and the setup recorded, so each test sees only the screens and messages
    // its own clicks produce.
    opened.clear();
    ui.clear();
  }
};

}  // namespace

TEST_F(MenuFixture, AnEntryWaitsForItsScreensToBeRegistered) {
  start();
  // Input3 needs TInput3, and Motocyou needs both Tmotocyou and its period dialog Tkikan1B; News
  // and Close open no screen and stay enabled.
  for (const char* name : {"TInput3", "Tkikan1B", "Tmotocyou"}) core::screens().remove(name);
  window->updateEntries();
  EXPECT_FALSE(button(app::Entry::Input3)->isEnabled());
  EXPECT_FALSE(button(app::Entry::Motocyou)->isEnabled());
  EXPECT_TRUE(button(app::Entry::News)->isEnabled());
  EXPECT_TRUE(button(app::Entry::Close)->isEnabled());
  fake(QStringLiteral("TInput3"));
  fake(QStringLiteral("Tmotocyou"));  // its period dialog is still missing
  window->updateEntries();
  EXPECT_TRUE(button(app::Entry::Input3)->isEnabled());
  // Motocyou stays disabled while its period dialog is missing, so an entry is enabled only when
  // every screen it opens is registered.
  EXPECT_FALSE(button(app::Entry::Motocyou)->isEnabled());
  fake(QStringLiteral("Tkikan1B"));
  window->updateEntries();
  EXPECT_TRUE(button(app::Entry::Motocyou)->isEnabled());

  // What the program registers of the screens built so far.
  restart();
  // After the restart these names come from the program's own registrations, not from fakes made
  // in this test.
  for (const char* name :
       {"TDataPath", "TPathRec", "TLockFm", "TReIndex", "Tkikan1B", "TBumonM", "Tshisanhyou1",
        "Thead", "TdataBackUpB", "Tsyohizei", "Tsyohizei2", "Tanbunsette", "TBumonInOut"})
    EXPECT_TRUE(core::screens().has(QString::fromLatin1(name))) << name;
  // Every entry has its named button on its tab.
  for (const app::MenuEntry& e : app::menuEntries()) {
    // Each entry's button is found by its object name, must show the entry's caption and must sit
    // inside the tab page whose index is the entry's tab value.
    auto* b = window->findChild<TLibBtBtn*>(e.objectName);
    ASSERT_TRUE(b) << e.objectName.toStdString();
    EXPECT_EQ(b->text(), e.caption);
    EXPECT_TRUE(window->PageControl1->widget(int(e.tab))->isAncestorOf(b));
  }
}

TEST_F(MenuFixture, AViewOnlyLoginDisablesEveryEntryThatWritesOrStartsAProgram) {
  fakeAll(kAllScreens);
  password = QStringLiteral("00000");  // the default view-only password
  start();
  // Logging in with that password sets the view-only flag to 1.
  ASSERT_EQ(DM().ViewOnly, 1);
  // The sixteen captions of the entries that write data or start another program.
  const QSet<QString> disabled = {"振替仕訳入力",
                                  "現金・預金入力",
                                  "会計期首",
                                  "繰越金設定",
                                  "予算設定",
                                  "新年度更新処理",
                                  "バックアップコピー",
                                  "部門別データの入力・出力",
                                  "部門登録",
                                  "勘定科目設定",
                                  "自動按分比設定",
                                  "破損ファイルの修復",
                                  "データロック",
                                  "バージョンアップ",
                                  "リモートメンテナンス",
                                  "会計の登録＆変更"};
  // Matched by caption: each entry must be enabled exactly when its caption is missing from the
  // set.
  for (const app::MenuEntry& e : app::menuEntries())
    EXPECT_EQ(button(e.id)->isEnabled(), !disabled.contains(e.caption)) << e.caption.toStdString();
  // Changing the data folder stays possible in view-only mode.
  EXPECT_TRUE(button(app::Entry::DataPath)->isEnabled());

  restart();  // the full password opens everything again
  // The password is read when the program starts, so it takes effect only at the next restart.
  password = QStringLiteral("5174");
  restart();
  for (const app::MenuEntry& e : app::menuEntries())
    EXPECT_TRUE(button(e.id)->isEnabled()) << e.caption.toStdString();
}

TEST_F(Menu, TheBreakdownIsOnlyForSummaryDepartments) {
  // Row 1 is not a summary department, so the breakdown is refused with a message and nothing
  // opens.
  ASSERT_TRUE(window->locateDepartment(1));
  click(app::Entry::Bumonbetu);
  EXPECT_EQ(
      ui.texts(),
      QStringList{QStringLiteral("ここは集計部門ではありませんので内訳表は選択できません。")});
  EXPECT_TRUE(opened.isEmpty());

  ASSERT_TRUE(window->locateDepartment(0));
  click(app::Entry::Bumonbetu);
  // From a summary department the entry runs the merge dialog, then the period dialog Tkikan3C,
  // then the breakdown, and leaves department 0 current.
  EXPECT_EQ(opened, (QStringList{"Theigou", "Tkikan3C", "Tbumonbetu"}));
  EXPECT_EQ(DM().CurBumonCode, 0);

  // Cancelling the merge dialog ends the entry without a message.
  opened.clear();
  ui.clear();
  // A merge result of 1 is the cancel case: the entry stops after the merge dialog.
  mergeResult = 1;
  click(app::Entry::Bumonbetu);
  EXPECT_EQ(opened, QStringList{"Theigou"});
  EXPECT_TRUE(ui.texts().isEmpty());
}

// PM3 picks the screen: 0 opens Tsyohizei, while 1 and 2 both open Tsyohizei2; the merge dialog
// always comes first.
TEST_F(Menu, TaxEntryOpensTheScreenOfTheDataSetsMethod) {
  for (const auto& [pm3, screen] :
       {std::pair{0, "Tsyohizei"}, std::pair{1, "Tsyohizei2"}, std::pair{2, "Tsyohizei2"}}) {
    DM().writeMHead({{QStringLiteral("PM3"), pm3}});
    // Rereads the head settings after the write, so the entry sees the new PM3.
    DM().ConstInitil();
    opened.clear();
    click(app::Entry::Syohizei);
    EXPECT_EQ(opened, (QStringList{"Theigou", QString::fromLatin1(screen)})) << pm3;
  }
}

TEST_F(Menu, TaxEntryNeedsOnlyTheScreenOfTheDataSetsMethod) {
  // With Tsyohizei2 gone, PM3 0 still enables the entry and PM3 1 disables it, so only the screen
  // of the current method counts.
  core::screens().remove(QStringLiteral("Tsyohizei2"));
  for (const auto& [pm3, enabled] : {std::pair{0, true}, std::pair{1, false}}) {
    DM().writeMHead({{QStringLiteral("PM3"), pm3}});
    DM().ConstInitil();
    window->updateEntries();
    EXPECT_EQ(button(app::Entry::Syohizei)->isEnabled(), enabled) << pm3;
  }
}

TEST_F(Menu, ReportsStopWhenThePeriodDialogIsCancelled) {
  struct Case {
    app::Entry entry;
    const char* period;
    const char* screen;
  };
  const Case cases[] = {{app::Entry::Motocyou, "Tkikan1B", "Tmotocyou"},
                        {app::Entry::Shisanhyou, "Tkikan1B", "Tshisanhyou1"},
                        {app::Entry::Tukibetu, "TkikanD", "Ttukibetu"},
                        {app::Entry::Kessansyo, "Tkikan", "Tkessansyo1"}};
  ASSERT_TRUE(window->locateDepartment(0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    // Result 2 is the cancelled run, which stops after the period dialog; result 1 is the
    // completed run, which opens the report too.
    for (int result : {2, 1}) {
      // The fake dialog sets SeiriMode to 2 as a real run would, so the check below can tell
      // whether the entry resets it afterwards.
      fake(QString::fromLatin1(c.period), [&] {
        DM().SeiriMode = 2;  // a run sets its options
        return result;
      });
      opened.clear();
      periodRequests.clear();
      // The working folder is moved elsewhere first, so the check after a run proves the entry
      // moves it back to the program folder.
      QDir::setCurrent(folders.root());
      click(c.entry);
      const QStringList expected = result == 2 ? QStringList{"Theigou", c.period}
                                               : QStringList{"Theigou", c.period, c.screen};
      EXPECT_EQ(opened, expected);
      // The ledger's period dialog is told it runs for the ledger.
      if (QLatin1String(c.period) == QLatin1String("Tkikan1B")) {
        // Tkikan1B serves both the ledger and the trial balance; its request marks ledger only
        // when the Motocyou entry asked.
        EXPECT_EQ(periodRequests,
                  QList<core::PeriodRequest>{{.ledger = c.entry == app::Entry::Motocyou}});
      }
      if (result == 1) {
        EXPECT_EQ(QDir::current(), QDir(folders.programDir()));
        // Only the ledger and the trial balance reset SeiriMode to 0 after their run; the other
        // reports keep the 2 the dialog set.
        const bool resetsSeiri =
            c.entry == app::Entry::Motocyou || c.entry == app::Entry::Shisanhyou;
        EXPECT_EQ(DM().SeiriMode, resetsSeiri ? 0 : 2);
      }
    }
  }
}

// A report screen opens on the scope of the run its period dialog handed
// back: the department checked and the period run.
TEST_F(Menu, ReportsOpenOnTheScopeTheirPeriodDialogRan) {
  struct Case {
    app::Entry entry;
    const char* period;
    const char* screen;
  };
  const Case cases[] = {{app::Entry::Motocyou, "Tkikan1B", "Tmotocyou"},
                        {app::Entry::Shisanhyou, "Tkikan1B", "Tshisanhyou1"},
                        {app::Entry::Tukibetu, "TkikanD", "Ttukibetu"},
                        {app::Entry::Kessansyo, "Tkikan", "Tkessansyo1"},
                        {app::Entry::Bumonbetu, "Tkikan3C", "Tbumonbetu"}};
  ASSERT_TRUE(window->locateDepartment(0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    // Both screens are faked with their default result, so each period dialog counts as run and
    // the report opens.
    fake(QString::fromLatin1(c.period));
    fake(QString::fromLatin1(c.screen));
    opened.clear();
    reportRequests.clear();
    click(c.entry);
    // Only the last two names are compared, since a merge dialog may open before the period
    // dialog.
    EXPECT_EQ(opened.mid(opened.size() - 2), (QStringList{c.period, c.screen}));
    ASSERT_EQ(reportRequests.size(), 1);
    // Exactly one request reaches the report, carrying department 0, the one checked, and the
    // period from kRunFrom to kRunTo.
    EXPECT_EQ(reportRequests[0].scope.department.code, 0);
    EXPECT_EQ(reportRequests[0].scope.from, kRunFrom);
    EXPECT_EQ(reportRequests[0].scope.to, kRunTo);
  }
}

TEST_F(Menu, EntryOfVouchersNeedsAnInputDepartment) {
  // Row 0 is a summary department, so voucher entry is refused with a message.
  ASSERT_TRUE(window->locateDepartment(0));
  click(app::Entry::Input3);
  EXPECT_EQ(ui.texts(),
            QStringList{QStringLiteral("ここは入力部門ではないので、選択できません。")});
  EXPECT_TRUE(opened.isEmpty());

  ASSERT_TRUE(window->locateDepartment(2));
  click(app::Entry::Input3);
  click(app::Entry::Input4);
  EXPECT_EQ(opened, (QStringList{"TInput3", "Tinput4"}));
  // Two voucher screens open but one new-entry request for department 2 is recorded, and
  // department 2 becomes current.
  EXPECT_EQ(voucherRequests, QList{core::VoucherRequest::newEntry(2)});
  EXPECT_EQ(DM().CurBumonCode, 2);
}

TEST_F(Menu, SettingsScreensAreRefusedWhileAnotherUserHoldsTheDataSet) {
  // Takes the data set's head.lock from outside, as another user's program would.
  QLockFile other(core::HeadLock::fileName(db::folderOf(db::AAA)));
  other.setStaleLockTime(0);
  ASSERT_TRUE(other.tryLock(0));
  // Each of the four settings entries gets the same refusal while the lock is held elsewhere.
  for (app::Entry e :
       {app::Entry::Kamoku, app::Entry::Anbunsette, app::Entry::Head, app::Entry::Yosan}) {
    ui.clear();
    click(e);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("他のユーザーが編集中なので実行できません。")})
        << app::menuEntry(e).objectName.toStdString();
  }
  EXPECT_TRUE(opened.isEmpty());
  // Released so that the menu can take the lock itself below.
  other.unlock();

  // While the screen is open, the data set is held.
  bool heldWhileOpen = false;
  // While the fake screen is open it tries a second lock; failing proves the menu holds the lock
  // for as long as its screen is open.
  fake(QStringLiteral("Tkamoku"), [&] {
    core::HeadLock second(db::folderOf(db::AAA));
    heldWhileOpen = !second.tryLock();
    return 1;
  });
  click(app::Entry::Kamoku);
  EXPECT_TRUE(heldWhileOpen);
  // Locking succeeds once the screen has closed, so the menu released the lock.
  core::HeadLock after(db::folderOf(db::AAA));
  EXPECT_TRUE(after.tryLock());
}

// A head.lock that nothing on this machine holds: one left by a program that
// ended here is taken over silently; an empty one, an unreadable one and one
// from another machine make the refusal ask whether to take it over (No keeps
// it and opens nothing, Yes takes it).
TEST_F(Menu, ALeftOverSettingsLockIsTakenOverOrOfferedForTakingOver) {
  struct Case {
    const char* name;
    QByteArray content;  // the lock file as left behind
    bool asks;
  };
  const QByteArray host = QSysInfo::machineHostName().toUtf8();
  // The first case names this application and this machine's host; the last names another host.
  const Case cases[] = {
      {"ended here",
       "999999999\n" + QCoreApplication::applicationName().toUtf8() + "\n" + host + "\n", false},
      {"empty", "", true},
      {"unreadable", "\xff\xfe\x00garbage", true},
      {"another machine", "4242\nzebQ3P7\nother-pc-of-the-union\n", true},
  };
  const QString lockFile = core::HeadLock::fileName(db::folderOf(db::AAA));
  const QString question = QStringLiteral("他のユーザーが編集中なので実行できません。");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes the case's content over the lock file, truncating whatever an earlier pass left
    // there.
    const auto leave = [&] {
      QFile f(lockFile);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.content);
    };
    // A missing file reads back as a marker that matches none of the case contents.
    const auto readBack = [&] {
      QFile f(lockFile);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    // For cases that ask, No is tried first: one warning question defaulting to No, nothing
    // opened, and the lock file left byte for byte as it was.
    if (c.asks) {
      leave();
      ui.clear();
      opened.clear();
      ui.answer(core::Answer::No);
      click(app::Entry::Kamoku);
      ASSERT_EQ(ui.messages().size(), 1);
      EXPECT_EQ(ui.messages()[0].kind, ShownMessage::Question);
      EXPECT_EQ(ui.messages()[0].icon, core::QuestionIcon::Warning);
      EXPECT_EQ(ui.messages()[0].defaultButton, core::Answer::No);
      EXPECT_TRUE(ui.lastText().startsWith(question)) << ui.lastText().toStdString();
      EXPECT_TRUE(ui.lastText().endsWith(QStringLiteral("ロックを引き継ぎますか。")));
      EXPECT_TRUE(opened.isEmpty());
      EXPECT_EQ(readBack(), c.content);
    }
    leave();
    ui.clear();
    opened.clear();
    // Only the asking cases get Yes; the case from this machine must open with no message at all.
    if (c.asks) ui.answer(core::Answer::Yes);
    click(app::Entry::Kamoku);
    EXPECT_EQ(ui.messages().size(), c.asks ? 1 : 0);
    EXPECT_EQ(opened, QStringList{QStringLiteral("Tkamoku")});
    // Released when the screen closed.
    core::HeadLock after(db::folderOf(db::AAA));
    EXPECT_TRUE(after.tryLock());
  }
}

TEST_F(Menu, AfterAFolderChangeThePrintHeadCoversTheWholeFiscalYear) {
  struct Case {
    QDate start, end;
  };
  // The year ends the day before the same date a year later: 2023-03-01 gives 2024-02-29, and
  // 2024-02-29 gives 2025-02-28.
  const Case cases[] = {{QDate(2023, 4, 1), QDate(2024, 3, 31)},
                        {QDate(2023, 3, 1), QDate(2024, 2, 29)},  // leap year
                        {QDate(2024, 2, 29), QDate(2025, 2, 28)}};
  for (const Case& c : cases) {
    EXPECT_EQ(core::fiscalYearEnd(c.start), c.end) << c.start.toString().toStdString();
    for (app::Entry e : {app::Entry::DataPath, app::Entry::PathRec}) {
      // The head dates are set to unrelated values before each click, so the expected period can
      // only come from the entry rewriting them.
      DM().writeMHead({{QStringLiteral("会計期首"), c.start}});
      DM().writeDS_head({{QStringLiteral("自期日"), QDate(2000, 1, 1)},
                         {QStringLiteral("至期日"), QDate(2000, 1, 2)}});
      click(e);
      const QSqlRecord head = DM().DS_head();
      EXPECT_EQ(head.value(QStringLiteral("自期日")).toDate(), c.start);
      EXPECT_EQ(head.value(QStringLiteral("至期日")).toDate(), c.end);
    }
  }
}

TEST_F(Menu, DepartmentRegisterMakesTheFirstRowCurrent) {
  ASSERT_TRUE(window->locateDepartment(2));
  for (int setUp : {0, 1}) {
    opened.clear();
    // Result 1 means the register was set up, and then the chart editor opens after it; 0 opens
    // nothing more.
    fake(QStringLiteral("TBumonM"), [setUp] { return setUp; });
    click(app::Entry::BumonM);
    EXPECT_EQ(opened, (setUp ? QStringList{"TBumonM", "Tkamoku"} : QStringList{"TBumonM"}));
    // Either way, department 0 becomes both the table row and the current department, with "0" as
    // its string.
    EXPECT_EQ(DM().BumonTBCode, 0);
    EXPECT_EQ(DM().CurBumonCode, 0);
    EXPECT_EQ(DM().CurBumonStr, QStringLiteral("0"));
  }
}

// The real register on a new data set: "実　行" sets it up, the menu opens the
// chart editor and lists the departments.
TEST_F(MenuFixture, SettingUpANewDataSetListsItsDepartmentsAndOpensTheChartEditor) {
  fakeAll(kAllScreens);
  start();
  ASSERT_FALSE(ui.endRequested()) << ui.texts().join(u'|').toStdString();
  // Replaces the fake with the real register, run as a modal dialog on the menu's parent.
  core::screens().add(QStringLiteral("TBumonM"), [this](QWidget* parent) {
    opened << QStringLiteral("TBumonM");
    TBumonM screen(parent);
    // Fires once exec() runs its event loop: names department 1 and sets its flags in the table,
    // then presses the register's button.
    QTimer::singleShot(0, &screen, [&screen] {
      db::exec(db::AAA, "UPDATE BUMON SET Bumonmei = '一般会計', F1 = 1, F4 = 1 WHERE code = 1");
      screen.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    });
    return screen.exec();
  });
  opened.clear();
  ui.clear();
  ui.answer(core::Answer::Yes);  // the template chart
  click(app::Entry::BumonM);
  EXPECT_EQ(opened, (QStringList{"TBumonM", "Tkamoku"}));
  // More than 50 accounts shows the template chart was copied in after the Yes answer.
  EXPECT_GT(db::scalar(db::AAA, "SELECT count(*) FROM kamoku").toInt(), 50);
  QAbstractItemModel* list = window->BumonGrid->model();
  // The list is reloaded with two rows, and its first row, department 0, becomes current.
  ASSERT_EQ(list->rowCount(), 2);
  EXPECT_EQ(window->firstDepartment(), 0);
  EXPECT_EQ(DM().CurBumonCode, 0);
}

TEST_F(Menu, TheLockedDataSetShowsItsDateAndHidesTheLockEntry) {
  // The fake lock screen writes a lock row with its date, as a completed run would.
  fake(QStringLiteral("TLockFm"), [] {
    db::exec(db::AAA, QStringLiteral(R"(INSERT INTO "LockF" ("Fkey", "Fdate") VALUES (?, ?))"),
             {9271, QDate(2024, 5, 31)});
    return 1;
  });
  window->updateEntries();
  click(app::Entry::DataLock);
  EXPECT_EQ(DM().DataLock, 1);
  EXPECT_TRUE(shownOnTab(window->LabelLock));
  // The lock date is shown as year/month/day under the lock notice, and the lock entry itself is
  // hidden.
  EXPECT_EQ(window->LabelLock->text(),
            QStringLiteral("このデータはロックされています。\nロック期日：2024/05/31"));
  EXPECT_FALSE(shownOnTab(button(app::Entry::DataLock)));
}

TEST_F(Menu, TabsCheckTheDepartmentWithoutTheMergeDialog) {
  // Tab 2 checks the department without the merge dialog; with per-department numbering the
  // department exchange entry is shown.
  window->PageControl1->setCurrentIndex(2);
  EXPECT_EQ(DM().CurBumonCode, 0);
  EXPECT_TRUE(shownOnTab(button(app::Entry::BumonInOut)));
  DM().RenbanMode = 0;
  // With numbering off, switching tabs hides the exchange entry, so visibility is recomputed on
  // each tab change.
  window->PageControl1->setCurrentIndex(0);
  EXPECT_FALSE(shownOnTab(button(app::Entry::BumonInOut)));

  // The main tab goes back to the row the list was left on.
  window->PageControl1->setCurrentIndex(1);
  ASSERT_TRUE(window->locateDepartment(2));
  // Records row 2 as the row the list was left on; the later move to row 1 must not replace it.
  window->menu().departmentsLeft(2);
  ASSERT_TRUE(window->locateDepartment(1));
  window->PageControl1->setCurrentIndex(0);
  window->PageControl1->setCurrentIndex(1);
  // Coming back to the main tab reselects the recorded row 2, not row 1 where the cursor was.
  EXPECT_EQ(DM().BumonTBCode, 2);
}

TEST_F(Menu, ClickingAnInputDepartmentChoosesItForSummation) {
  db::exec(db::AAA, QStringLiteral(R"(UPDATE "BUMON" SET "F11" = 0)"));
  // Clicking input department 1 marks it for summation with F11 = 1; clicking department 0 leaves
  // its F11 at 0.
  window->menu().departmentClicked(1);
  window->menu().departmentClicked(0);
  EXPECT_EQ(DM().bumonRow(1)->value(QStringLiteral("F11")).toInt(), 1);
  EXPECT_EQ(DM().bumonRow(0)->value(QStringLiteral("F11")).toInt(), 0);
  // Clicked again, it is not written again.
  const db::ChangeStamp marked = db::changeStamp(db::AAA);
  window->menu().departmentClicked(1);
  EXPECT_EQ(db::changeStamp(db::AAA), marked);
}

namespace {

// Downloads and program starts as the test sets them up; nothing leaves the machine.
class FakeShell : public shell::Backend {
 public:
  // Installs itself as the shell backend and removes itself on destruction, so its effect ends
  // with the test that made it.
  FakeShell() { shell::setBackend(this); }
  ~FakeShell() override { shell::setBackend(nullptr); }
  bool openUrl(const QUrl& url) override {
    opened << url;
    return opens;
  }
  bool startProgram(const QString& program, const QStringList& arguments, const QString&) override {
    started << program;
    lastArguments = arguments;
    return startSucceeds;
  }
  bool download(const QUrl& url, const QString& fileName, const shell::DownloadLimits&) override {
    // Writes a fixed body; a .sha256 address gets the hex SHA-256 of that body unless
    // publishedDigest is set, so a test can publish a wrong digest.
    const QByteArray body = "MZ program";
    QByteArray content = body;
    if (url.path().endsWith(QLatin1String(".sha256")))
      content = publishedDigest.isNull()
                    ? QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()
                    : publishedDigest;
    // With downloads off the call fails before any file is written.
    if (!downloads) return false;
    QFile f(fileName);
    // Succeeds only when the file opens and all its bytes are written.
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
  }
  bool opens = true;
  bool downloads = true;
  bool startSucceeds = true;
  QByteArray publishedDigest;  // null: the body's own digest
  QList<QUrl> opened;
  QStringList started;
  QStringList lastArguments;
};

}  // namespace

TEST_F(Menu, VersionUpStartsOnlyAVerifiedUpdaterAndThenEnds) {
  const QString failed = QStringLiteral("バージョンアップが正常に出来ませんでした。");
  FakeShell shell;
  // A failed download ends in the failure message; nothing starts and the program goes on.
  shell.downloads = false;
  ui.answer(core::Answer::Yes);
  click(app::Entry::VersionUp);
  EXPECT_EQ(ui.lastText(), failed);
  EXPECT_TRUE(shell.started.isEmpty());
  EXPECT_FALSE(ui.endRequested());

  shell.downloads = true;
  // A digest of 64 'a' characters does not match the body, so the updater is refused just like a
  // failed download.
  shell.publishedDigest = QByteArray(64, 'a');  // not the file's digest
  ui.answer(core::Answer::Yes);
  click(app::Entry::VersionUp);
  EXPECT_EQ(ui.lastText(), failed);
  EXPECT_TRUE(shell.started.isEmpty());
  EXPECT_FALSE(ui.endRequested());

  // Answering No starts nothing.
  ui.answer(core::Answer::No);
  click(app::Entry::VersionUp);
  EXPECT_TRUE(shell.started.isEmpty());

  // A null digest makes the published digest match the file, so the updater starts once with the
  // new executable's path and an empty argument.
  shell.publishedDigest = QByteArray();
  ui.answer(core::Answer::Yes);
  click(app::Entry::VersionUp);
  ASSERT_EQ(shell.started.size(), 1);
  EXPECT_EQ(shell.lastArguments, (QStringList{core::newExecutable(), QString()}));
  EXPECT_TRUE(ui.endRequested());
  EXPECT_FALSE(window->isVisible());
  // The question was asked once for each of the four clicks.
  EXPECT_EQ(ui.texts().count(QStringLiteral("バージョンアップを実行しますか。")), 4);
}

TEST_F(Menu, RemoteMaintenanceReportsEachFailure) {
  FakeShell shell;
  // A failed download and a failed start each get their own message, and the program goes on after
  // both.
  shell.downloads = false;
  ui.answer(core::Answer::Yes);
  click(app::Entry::Remote);
  EXPECT_EQ(ui.lastText(), QStringLiteral("メンテナンスツールが正常に出来ませんでした。"));
  EXPECT_TRUE(shell.started.isEmpty());

  shell.downloads = true;
  shell.startSucceeds = false;
  ui.answer(core::Answer::Yes);
  click(app::Entry::Remote);
  EXPECT_EQ(ui.lastText(), QStringLiteral("リモートメンテナンスが出来ませんでした。"));
  EXPECT_EQ(shell.lastArguments, QStringList{});
  EXPECT_FALSE(ui.endRequested());
}

TEST_F(Menu, WebPagesOpenInTheBrowserAndTheHomePageEndsTheProgram) {
  FakeShell shell;
  // The news page opens without ending the program.
  click(app::Entry::News);
  EXPECT_EQ(shell.opened, QList<QUrl>{QUrl(core::newsPage())});
  EXPECT_FALSE(ui.endRequested());

  // Cancelling the home page question opens nothing.
  ui.answer(core::Answer::Cancel);
  click(app::Entry::HomePage);
  EXPECT_EQ(shell.opened.size(), 1);
  EXPECT_FALSE(ui.endRequested());

  ASSERT_TRUE(window->locateDepartment(1));
  // Makes department 1 current, so the end of the program can be seen storing it.
  click(app::Entry::Input4);  // department 1 becomes current
  ui.answer(core::Answer::Yes);
  click(app::Entry::HomePage);
  EXPECT_EQ(shell.opened.last(), QUrl(core::homePage()));
  EXPECT_TRUE(ui.endRequested());
  // Ending through the home page stores the current department, 1, in PM12.
  EXPECT_EQ(DM().HeadM().value(QStringLiteral("PM12")).toInt(), 1);
}

// Without a browser the menu says so, with the address; the program goes on.
TEST_F(Menu, AWebPageThatCannotBeOpenedSaysSoWithItsAddress) {
  FakeShell shell;
  // The browser refuses, so each page is still attempted but the message gives its address for
  // opening by hand.
  shell.opens = false;
  click(app::Entry::News);
  EXPECT_EQ(ui.lastText(),
            QStringLiteral("ページを開けませんでした。\n次のアドレスを開いてください。\n") +
                core::newsPage());
  ui.answer(core::Answer::Yes);
  click(app::Entry::HomePage);
  EXPECT_EQ(shell.opened.size(), 2);
  EXPECT_EQ(ui.lastText(),
            QStringLiteral("ページを開けませんでした。\n次のアドレスを開いてください。\n") +
                core::homePage());
  // A home page that did not open does not end the program.
  EXPECT_FALSE(ui.endRequested());
}

TEST_F(Menu, RepairAsksFirst) {
  // No opens nothing; Yes opens the repair screen and reloads the department list, still three
  // rows.
  ui.answer(core::Answer::No);
  click(app::Entry::Repair);
  EXPECT_TRUE(opened.isEmpty());
  ui.answer(core::Answer::Yes);
  click(app::Entry::Repair);
  EXPECT_EQ(opened, QStringList{"TReIndex"});
  EXPECT_EQ(window->BumonGrid->model()->rowCount(), 3);
}

TEST_F(Menu, SettingsOfASummaryDepartmentSkipTheMergeDialog) {
  ASSERT_TRUE(window->locateDepartment(0));
  // Switching tabs checks department 0, a summary department, so the carry-over screen opens with
  // no merge dialog.
  window->PageControl1->setCurrentIndex(0);
  window->PageControl1->setCurrentIndex(2);
  click(app::Entry::Kurikoshi);
  EXPECT_EQ(opened, QStringList{"Tkurikoshi"});
  EXPECT_EQ(mergeShown, 0);

  // A refused check leaves the merge dialog to the next report.
  DM().BumonPassF = 1;  // no department password matches the login text
  opened.clear();
  click(app::Entry::Yosan);
  EXPECT_EQ(ui.lastText(), QStringLiteral("権限がないので、選択できません。"));
  EXPECT_TRUE(opened.isEmpty());
  DM().BumonPassF = 0;
  // The period dialog is cancelled so the trial balance stops; the merge dialog shown once proves
  // the refused check earlier did not use it up.
  fake(QStringLiteral("Tkikan1B"), [] { return 2; });
  click(app::Entry::Shisanhyou);
  EXPECT_EQ(mergeShown, 1);
}

TEST_F(Menu, ARefusedCheckOnASettingsTabGoesBackToTheMenu) {
  DM().BumonPassF = 1;
  // A refused check sends the view back to tab 1 rather than staying on the settings tab.
  window->PageControl1->setCurrentIndex(2);
  EXPECT_EQ(window->PageControl1->currentIndex(), 1);

  // With only the total row, the settings tab is where departments are made.
  db::exec(db::AAA, QStringLiteral(R"(DELETE FROM "BUMON" WHERE "code" > 0)"));
  window->reloadDepartments();
  window->PageControl1->setCurrentIndex(2);
  EXPECT_EQ(window->PageControl1->currentIndex(), 0);
  EXPECT_EQ(ui.texts().count(QStringLiteral("権限がないので、選択できません。")), 2);
}

TEST_F(MenuFixture, TheSettingsEntryOpensTheSettingsScreenAndShowsTheOrganisationAfterwards) {
  start();
  DM().writeHeadM({{QStringLiteral("法人名"), QStringLiteral("改名した組合")}});
  bool shown = false;
  // Runs once the real settings screen is modal: checks the head lock is held, sets the start of
  // the year to 2024-04-01 and presses the screen's button.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<Thead*>(QApplication::activeModalWidget());
    ASSERT_TRUE(form);
    shown = true;
    core::HeadLock other(db::folderOf(db::AAA));
    EXPECT_FALSE(other.tryLock());  // held while the screen is open
    form->DBDateEdit1->setDate(QDate(2024, 4, 1));
    form->Button3->click();
  });
  click(app::Entry::Head);
  EXPECT_TRUE(shown);
  // After closing, the menu shows the organisation name written before the screen opened, and the
  // head's end date follows the new start: 2025-03-31.
  EXPECT_EQ(window->L1->text(), QStringLiteral("改名した組合"));
  EXPECT_EQ(DM().DS_head().value(QStringLiteral("至期日")).toDate(), QDate(2025, 3, 31));
}

TEST_F(MenuFixture, TheTaxEntryOpensTheSimplifiedScreenForTaxMethodTwo) {
  start();
  addDepartments();
  // The merge dialog is faked, but the tax screen is the real one.
  fake(QStringLiteral("Theigou"), [] { return 0; });  // the department check, run
  DM().writeMHead({{QStringLiteral("PM3"), 2}});
  DM().ConstInitil();
  window->updateEntries();
  QString shown;
  QTimer closer;  // ends with the test, whatever happens
  closer.setSingleShot(true);
  // Records the name of whatever modal widget is up and closes it, so the test goes on even if an
  // unexpected screen opened.
  QObject::connect(&closer, &QTimer::timeout, [&shown] {
    if (QWidget* screen = QApplication::activeModalWidget()) {
      shown = screen->objectName();
      screen->close();
    }
  });
  closer.start(0);
  click(app::Entry::Syohizei);
  EXPECT_EQ(shown, QStringLiteral("Tsyohizei2")) << ui.texts().join(u'|').toStdString();
}
