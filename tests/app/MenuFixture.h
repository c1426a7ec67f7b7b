#pragma once
// The main window over a temporary program folder (holding the executable's
// file), with its long-lived modules, the scripted UI service, a scripted
// login and fake screens registered by name.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QStringList>
#include <QTabWidget>
#include <QTableView>
#include <functional>
#include <memory>

#include "aggregation/BreakdownRun.h"
#include "app/LongLivedModules.h"
#include "app/U_main.h"
#include "core/services/PasswordHash.h"
#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/TDM.h"
#include "corescreens/U_PassChk.h"
#include "platform/db/Db.h"
#include "support/QtPrint.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"
#include "widgets/LibBtBtn.h"

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    core::PasswordHash::setIterations(500);
    previousDir_ = QDir::currentPath();
    QDir::setCurrent(folders.programDir());
    QFile exe(programFile(app::MainMenu::executableFileName()));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
  }

  void TearDown() override {
    shutDown();
    for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
    QDir::setCurrent(previousDir_);
  }

  QString programFile(const QString& name) const { return folders.programDir() + name; }

  // The program's start: the window, the modules, the fakes, the start-up.
  void start() {
    createWindow();
    window->runStartup();
  }

  void createWindow() {
    window = std::make_unique<Tmain>();
    modules = std::make_unique<app::LongLivedModules>(*window);
    modules->passChk().askPassword = [this](bool) {
      ++passwordAsked;
      return password;
    };
    modules->passChk().askHoujinMei = [this] {
      ++houjinMeiAsked;
      DM().writeHeadM({{QStringLiteral("法人名"), houjinMei}});
      DM().HoujinMei = houjinMei;
    };
    // The merge dialog of summary departments: counted, left as mergeResult says.
    core::screens().add(QStringLiteral("Theigou"), [this](QWidget*) {
      ++mergeShown;
      opened << QStringLiteral("Theigou");
      return mergeResult;
    });
    // The data-folder dialog stores the folder it was given.
    fake(QStringLiteral("TDataPath"), [this] {
      if (!nextDataPath.isNull()) DM().writeHeadM({{QStringLiteral("PathName1"), nextDataPath}});
      return 1;
    });
    for (const auto& add : fakes_) add();
    window->updateEntries();
  }

  // Closes the window (as the user would) and lets the modules go.
  void shutDown() {
    if (window && window->isVisible()) window->close();
    modules.reset();
    window.reset();
  }

  // The window closed and opened again: the next program run.
  void restart() {
    if (window) window->close();
    modules.reset();
    window.reset();
    for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
    start();
  }

  // A fake screen: records its name (and the entry screen's request) and
  // returns result() (1 by default). A fake period dialog hands back the
  // current department's scope for the period kRunFrom … kRunTo unless closed
  // without running (2); a fake report screen records the request it takes.
  void fake(
      const QString& name, std::function<int()> result = [] { return 1; }) {
    std::function<void()> add = [this, name, result] {
      core::screens().add(name, [this, name, result](QWidget*) {
        opened << name;
        return result();
      });
    };
    const auto ran = [](int r, std::optional<core::Scope>& scope) {
      if (r != 2) {
        scope = DM().scope();
        scope->from = kRunFrom;
        scope->to = kRunTo;
      }
      return r;
    };
    if (name == QLatin1String("Tkikan1B"))
      add = [this, name, result, ran] {
        core::screens().addReturning<core::PeriodRequest, core::Scope>(
            name, [this, name, result, ran](const core::PeriodRequest& request,
                                            std::optional<core::Scope>& scope, QWidget*) {
              opened << name;
              periodRequests << request;
              return ran(result(), scope);
            });
      };
    if (name == QLatin1String("Tkikan3C"))
      add = [this, name, result, ran] {
        core::screens().addReturning<aggregation::BreakdownRun>(
            name,
            [this, name, result, ran](std::optional<aggregation::BreakdownRun>& run, QWidget*) {
              opened << name;
              std::optional<core::Scope> scope;
              const int r = ran(result(), scope);
              if (scope) run = aggregation::BreakdownRun{*scope, {}};
              return r;
            });
      };
    if (QStringList{"Tkikan", "TkikanD"}.contains(name))
      add = [this, name, result, ran] {
        core::screens().addReturning<core::Scope>(
            name, [this, name, result, ran](std::optional<core::Scope>& scope, QWidget*) {
              opened << name;
              return ran(result(), scope);
            });
      };
    if (name == QLatin1String("Tbumonbetu"))
      add = [this, name, result] {
        core::screens().add<aggregation::BreakdownRun>(
            name, [this, name, result](const aggregation::BreakdownRun& run, QWidget*) {
              opened << name;
              reportRequests << core::ReportRequest{run.scope};
              return result();
            });
      };
    if (QStringList{"Tmotocyou", "Tshisanhyou1", "Ttukibetu", "Tkessansyo1"}.contains(name))
      add = [this, name, result] {
        core::screens().add<core::ReportRequest>(
            name, [this, name, result](const core::ReportRequest& request, QWidget*) {
              opened << name;
              reportRequests << request;
              return result();
            });
      };
    if (name == QLatin1String("TInput3"))
      add = [this, name, result] {
        core::screens().add<core::VoucherRequest>(
            name, [this, name, result](const core::VoucherRequest& request, QWidget*) {
              opened << name;
              voucherRequests << request;
              return result();
            });
      };
    fakes_.push_back(add);
    add();
  }
  void fakeAll(const QStringList& names) {
    for (const QString& n : names) fake(n);
    if (window) window->updateEntries();
  }

  TLibBtBtn* button(app::Entry e) const { return window->button(e); }
  // Shown on its tab (whichever tab is current).
  static bool shownOnTab(QWidget* w) {
    QWidget* page = w;
    while (page->parentWidget() && !qobject_cast<QStackedWidget*>(page->parentWidget()))
      page = page->parentWidget();
    return w->isVisibleTo(page);
  }
  void click(app::Entry e) {
    ASSERT_TRUE(button(e)->isEnabled()) << app::menuEntry(e).objectName.toStdString();
    button(e)->click();
  }

  // BUMON rows: (code, name, F1).
  void addDepartment(int code, const QString& name, int f1) {
    db::exec(db::AAA,
             QStringLiteral(R"(INSERT INTO "BUMON" ("code", "Bumonmei", "F1") VALUES (?, ?, ?))"),
             {code, name, f1});
  }
  void addDepartments() {
    addDepartment(0, QStringLiteral("合　計"), 0);
    addDepartment(1, QStringLiteral("一般会計"), 1);
    addDepartment(2, QStringLiteral("共済会計"), 1);
    window->reloadDepartments();
  }

  TestFolders folders;
  ScriptedUi ui;
  std::unique_ptr<Tmain> window;
  std::unique_ptr<app::LongLivedModules> modules;
  QString password = QStringLiteral("5174");
  QString houjinMei = QStringLiteral("ぬらぽて労働組合");
  QString nextDataPath = QStringLiteral("2024/");
  int mergeResult = 0;  // Theigou's HeigouC: 1 = cancelled
  int mergeShown = 0;
  int passwordAsked = 0;
  int houjinMeiAsked = 0;
  QStringList opened;
  QList<core::VoucherRequest> voucherRequests;     // the entry screen's, in order
  QList<core::ReportRequest> reportRequests;       // the report screens' requests
  static inline const QDate kRunFrom{2024, 5, 1};  // the fake period dialogs' run
  static inline const QDate kRunTo{2024, 9, 30};
  QList<core::PeriodRequest> periodRequests;  // the ledger's and trial balance's period dialog's

 private:
  QString previousDir_;
  std::vector<std::function<void()>> fakes_;  // the fakes' registrations
};
