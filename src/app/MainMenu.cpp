#include "app/MainMenu.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlRecord>
#include <QTimer>
#include <algorithm>

#include "aggregation/BreakdownRun.h"
#include "core/services/Download.h"
#include "core/services/HeadLock.h"
#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/services/WebAddresses.h"
#include "core/session/DataSetOpen.h"
#include "core/session/FiscalYear.h"
#include "core/session/OpeningCheck.h"
#include "core/session/TDM.h"
#include "core/session/UnfinishedYear.h"
#include "core/storage/DataFolder.h"
#include "core/storage/TableMaker.h"
#include "core/storage/TemplateCharts.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/HM_HeadM.h"
#include "corescreens/U_PassChk.h"
#include "platform/db/Db.h"
#include "vouchers/VoucherEntry.h"
#include "widgets/LibMail.h"

namespace app {

namespace {

namespace bumon = core::tables::aaa::BUMON;
namespace headm = core::tables::hm::HeadM;

const QString kEditionCode = QStringLiteral("zebQ3P7");

// Runs a function when the scope ends, on every path.
template <typename F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : f_(std::move(f)) {}
  ~ScopeExit() { f_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F f_;
};

int intOf(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

// The start-up's database failures end the program after their message.
[[noreturn]] void failAndEnd(const QString& message) {
  core::ui().error(message);
  core::endProgram();
}

}  // namespace

MainMenu::MainMenu(MenuView& view, MenuModules modules)
    : view_(view), modules_(modules), libMail_(new TLibMail) {}

MainMenu::~MainMenu() {
  core::setFullCheckListener({});
  delete libMail_;
}

// ---- texts and small rules ----

QString MainMenu::executableFileName() {
#ifdef Q_OS_WIN
  return kEditionCode + QStringLiteral(".exe");
#else
  return kEditionCode;
#endif
}

QString MainMenu::executableNameMessage() {
  return QStringLiteral("実行プログラムのファイル名が変更されているために実行できません。\n") +
         QStringLiteral("ファイル名を　") + executableFileName() +
         QStringLiteral(" に戻して実行してください。");
}

bool MainMenu::executablePresent(const QString& folder) {
  return QFileInfo(QDir(folder).filePath(executableFileName())).isFile();
}

QString MainMenu::updateDateText() { return QStringLiteral("最新更新日2023年07月27日"); }

// ---- activation and start-up ----

void MainMenu::FormActivate() {
  if (!firstActivation_) return;
  firstActivation_ = false;
  runStartup();
}

void MainMenu::runStartup() {
  firstActivation_ = false;
  core::runHandler([this] { startup(); });
  if (core::ui().endRequested()) {
    instanceLock_.reset();
    view_.closeWindow();
  }
}

void MainMenu::startup() {
  TDM& dm = DM();
  dm.EditionCode = kEditionCode;

  // One running program per program folder: two would share the work file.
  instanceLock_ =
      std::make_unique<core::InstanceLock>(QDir(dm.HomeDir).filePath(QStringLiteral("WKData")));
  if (!instanceLock_->acquire(core::InstanceLock::alreadyRunningText(dm.HomeDir),
                              core::InstanceLock::seemsRunningText(dm.HomeDir)))
    core::endProgram();
  // A program that ended without letting go of the lock may have left its
  // files half written: the data set opened next is checked in full.
  // So is one whose full check, started after such an end, did not pass
  // before the program ended.
  dm.FullFileCheck = instanceLock_->wasLeftBehind() ||
                     core::fullCheckOwed(QDir(dm.HomeDir).filePath(QStringLiteral("WKData")));

  // A program.db that is empty, damaged or not ours is never set up afresh.
  if (!dm.programFileRefusal().isEmpty()) failAndEnd(dm.programFileRefusal());

  // The program-folder tables exist before the login reads HeadM.
  try {
    TMakeTable::MkheadM();
  } catch (const db::DbError&) {
    failAndEnd(core::DataSetOpener::unexpectedErrorText());
  }

  // The data folder's files are checked while the login waits for the password.
  core::DataSetOpener(dm).checkAhead();

  // Login.
  bool admitted = false;
  try {
    admitted = modules_.passChk->StartInt();
  } catch (const db::DbError&) {
    failAndEnd(core::DataSetOpener::unexpectedErrorText());
  }
  if (!admitted) core::endProgram();
  // ViewOnly, the login key and HoujinMei are set.

  view_.showUpdateDate(updateDateText());

  if (!executablePresent(dm.HomeDir)) {
    core::ui().information(executableNameMessage());
    core::endProgram();
  }

  // Every date text of the program is written "yyyy/MM/dd" already; there is
  // no process-wide format to set.

  // What a new-year roll-over cut short left behind goes before any folder is opened.
  core::clearAtStart(dm.HomeDir);

  QSqlRecord headM;
  try {
    headM = dm.HeadM();
  } catch (const db::DbError&) {
    failAndEnd(core::DataSetOpener::unexpectedErrorText());
  }
  dm.BumonPassF = intOf(headM.value(headm::PM8.name()));
  const QVariant pm12 = headM.value(headm::PM12.name());
  remembered_ = pm12.isNull() ? std::nullopt : std::optional<int>(pm12.toInt());
  view_.showHoujinMei(dm.HoujinMei);
  dm.DataPathName = headM.value(headm::PathName1.name()).toString();

  bool dataPathDialogRan = false;
  if (dm.DataPathName.isEmpty() || !QFileInfo(core::resolve(dm.HomeDir, dm.DataPathName)).isDir()) {
    dataPathDialogRan = true;
    view_.setCurrentTab(MenuTab::Settings);
    openScreen(QStringLiteral("TDataPath"));
    // The dialog stores the folder in HeadM; left without one, there is no
    // data set to open.
    dm.DataPathName = dm.HeadM().value(headm::PathName1.name()).toString();
    if (dm.DataPathName.isEmpty()) core::endProgram();
  }

  // The template charts new data sets are set up from; a chart that cannot be
  // made now is reported when a set-up needs it.
  core::TemplateCharts::ensure(dm.HomeDir);
  // A data file found damaged by its full check after the opening is refused
  // as an opening refuses it.
  core::setFullCheckListener(
      [this](const core::FullCheckVerdict& verdict) { takeVerdict(verdict); });
  openChosenDataSet();
  started_ = true;
  view_.updateEntries();
  view_.setCurrentTab(dataPathDialogRan ? MenuTab::Settings : MenuTab::Main);
  PageControl1Change();
}

void MainMenu::openChosenDataSet() {
  view_.releaseDepartments();
  core::OpenedDataSet shown;
  for (;;) {
    try {
      shown = core::DataSetOpener(DM()).open();
      break;
    } catch (const core::DataFolderRefused&) {
      // As for any folder refused: the data-folder dialog, or the end.
      view_.setCurrentTab(MenuTab::Settings);
      if (openScreen(QStringLiteral("TDataPath")).value_or(0) != 1 || !takeChosenDataFolder())
        core::endProgram();
    }
  }
  dataSetOpen_ = true;
  locked_ = shown.locked;
  view_.showDataPath(shown.caption);
  view_.showLock(shown.locked, shown.lockText);
  view_.reloadDepartments();
  if (remembered_) view_.locateDepartment(*remembered_);
  if (view_.currentTab() == int(MenuTab::Main)) view_.focusDepartments();
  view_.updateEntries();
  // While the menu waits for the treasurer, the entry screen's voucher list is
  // read ahead, once the menu is shown; not beside a full check of the file,
  // which would slow both.
  QTimer::singleShot(0, [] {
    if (!hasDM() || !db::isOpen(db::AAA) || core::fullCheckPending()) return;
    try {
      vouchers::VoucherEntry::readAhead(*DM().dataSet(), std::max(0, DM().CurBumonCode));
    } catch (const db::DbError&) {
      // The entry screen reads its list itself.
    }
  });
}

void MainMenu::takeVerdict(const core::FullCheckVerdict& verdict) {
  if (verdict.check.verdict == core::Verdict::Sound) {
    if (hasDM()) DM().FullFileCheck = false;
    return;
  }
  refuseDamaged(verdict);
}

void MainMenu::refuseDamaged(const core::FullCheckVerdict& verdict) {
  core::runHandler([&] {
    dataSetOpen_ = false;
    view_.releaseDepartments();
    db::closeConnection(db::AAA);
    core::ui().error(core::refusalText(verdict.check, verdict.file, false));
    // As for any folder refused: the data-folder dialog, or the end.
    view_.setCurrentTab(MenuTab::Settings);
    if (openScreen(QStringLiteral("TDataPath")).value_or(0) != 1 || !takeChosenDataFolder())
      core::endProgram();
    openChosenDataSet();
  });
  if (core::ui().endRequested()) {
    instanceLock_.reset();
    view_.closeWindow();
  }
}

// ---- tabs, list and close ----

void MainMenu::PageControl1Change() {
  if (!dataSetOpen_) return;
  core::runHandler([this] {
    view_.updateEntries();
    const int tab = view_.currentTab();
    if (tab == int(MenuTab::Settings) || tab == int(MenuTab::Auxiliary)) {
      if (!departmentCheckWithoutMerge()) {
        if (DM().countBumon() <= 1) {
          view_.setCurrentTab(MenuTab::Settings);
        } else {
          view_.setCurrentTab(MenuTab::Main);
          view_.focusDepartments();
        }
      }
    } else {
      view_.reloadDepartments();
      bool ok = false;
      const int code = lastGridCode_.toInt(&ok);
      if (ok) view_.locateDepartment(code);
      view_.focusDepartments();
    }
  });
}

void MainMenu::FormClose() {
  // A full check of the data file still under way is stopped (no thread goes
  // on reading the file while the program ends); it stays owed to the next
  // start.
  core::setFullCheckListener({});
  core::dropFullCheck();
  vouchers::VoucherEntry::dropKept();
  if (!hasDM() || !db::isOpen(db::HM)) return;
  // A view-only login leaves the remembered department as it found it.
  if (DM().ViewOnly != 0) return;
  const QString current = DM().CurBumonStr;
  bool ok = false;
  const int code = current.toInt(&ok);
  try {
    DM().writeHeadM({{headm::PM12.name(), ok ? QVariant(code) : QVariant()}});
  } catch (const db::DbError&) {
    // Nothing can be reported while the program ends.
  }
}

void MainMenu::departmentClicked(int code) {
  // A view-only login marks nothing: the click only moves the list.
  if (!dataSetOpen_ || !DM().access().mayWrite()) return;
  core::runHandler([code] {
    // A department already marked is not written again: a click writes
    // nothing where nothing changes (what was read of the data set stands).
    db::exec(db::AAA,
             QStringLiteral("UPDATE %1 SET %2 = 1 WHERE %3 = ? AND %4 = 1 AND %2 IS NOT 1")
                 .arg(bumon::kTable.sql(), bumon::F11.sql(), bumon::code.sql(), bumon::F1.sql()),
             {code});
  });
}

void MainMenu::departmentsLeft(int code) { lastGridCode_ = QString::number(code); }

// ---- entries ----

bool MainMenu::isEnabled(const MenuEntry& entry) const {
  if (entry.id == Entry::Close) return true;
  if (!started_) return false;
  if (entry.viewOnlyDisabled && DM().ViewOnly == 1) return false;
  // The tax entry needs only the screen of the data set's method.
  if (entry.id == Entry::Syohizei)
    return core::screens().has(DM().ZeiMode == 0 ? QStringLiteral("Tsyohizei")
                                                 : QStringLiteral("Tsyohizei2"));
  return core::screens().hasAll(entry.screens);
}

bool MainMenu::isVisible(const MenuEntry& entry) const {
  if (entry.id == Entry::DataLock) return !locked_;
  if (entry.id == Entry::BumonInOut) return hasDM() && DM().RenbanMode != 0;
  return true;
}

void MainMenu::run(Entry entry) {
  if (!isEnabled(menuEntry(entry))) return;
  // Every entry but the close begins once the data file's full check, if one
  // is under way, has its verdict: none works on a file still being checked.
  if (entry != Entry::Close) {
    if (const std::optional<core::FullCheckVerdict> verdict = core::takeFullCheck()) {
      takeVerdict(*verdict);
      if (verdict->check.verdict != core::Verdict::Sound) return;
    }
  }
  core::runHandler([this, entry] {
    switch (entry) {
      case Entry::DataPath:
        return DataPathClick();
      case Entry::BumonM:
        return BumonMClick();
      case Entry::Kamoku:
        return KamokuClick();
      case Entry::Anbunsette:
        return AnbunsetteClick();
      case Entry::Head:
        return HeadClick();
      case Entry::Kurikoshi:
        return KurikoshiClick();
      case Entry::Yosan:
        return YosanClick();
      case Entry::DataLock:
        return DataLockClick();
      case Entry::Input3:
        return Input3Click();
      case Entry::Input4:
        return Input4Click();
      case Entry::Motocyou:
        return MotocyouClick();
      case Entry::Shisanhyou:
        return ShisanhyouClick();
      case Entry::Tukibetu:
        return TukibetuClick();
      case Entry::Kessansyo:
        return KessansyoClick();
      case Entry::Bumonbetu:
        return BumonbetuClick();
      case Entry::Syohizei:
        return SyohizeiClick();
      case Entry::BackUp:
        return BackUpClick();
      case Entry::PathRec:
        return PathRecClick();
      case Entry::News:
        return NewsClick();
      case Entry::HomePage:
        return HomePageClick();
      case Entry::VersionUp:
        return VersionUpClick();
      case Entry::Remote:
        return RemoteClick();
      case Entry::Close:
        return view_.closeWindow();
      case Entry::Shinnendo:
        return ShinnendoClick();
      case Entry::BumonInOut:
        return BumonInOutClick();
      case Entry::Repair:
        return RepairClick();
    }
  });
  if (core::ui().endRequested()) {
    view_.closeWindow();
    return;
  }
  view_.updateEntries();
}

std::optional<int> MainMenu::openScreen(const QString& name) {
  return core::screens().open(name, view_.screenParent());
}

// TDM.BumonChk on the list's current row.
bool MainMenu::departmentCheck(bool inputOnly) { return DM().BumonChk(inputOnly); }

bool MainMenu::departmentCheckWithoutMerge() {
  return DM().BumonChk(false, {.withoutMergeDialog = true});
}

void MainMenu::restoreCurrentDirectory() { QDir::setCurrent(DM().HomeDir); }

void MainMenu::setWholeFiscalYear() { core::printHeadToWholeFiscalYear(); }

void MainMenu::withHeadLock(const std::function<void()>& body) {
  core::HeadLock lock(db::folderOf(db::AAA));
  if (!lock.acquire(core::HeadLock::inUseText())) return;
  body();
}

void MainMenu::report(const QString& periodDialog, const QString& screen) {
  if (!departmentCheck(false)) return;
  const std::optional<core::Scope> scope =
      core::screens().take<core::Scope>(periodDialog, view_.screenParent());
  if (!scope) return;
  core::screens().open(screen, core::ReportRequest{*scope}, view_.screenParent());
}

bool MainMenu::takeChosenDataFolder() {
  const QString chosen = DM().HeadM().value(headm::PathName1.name()).toString();
  // Left without a folder: the open data set stays as it is rather than the
  // program folder being opened as one.
  if (chosen.isEmpty()) return false;
  DM().DataPathName = chosen;
  return true;
}

void MainMenu::DataPathClick() {
  openScreen(QStringLiteral("TDataPath"));
  if (!takeChosenDataFolder()) return;
  openChosenDataSet();
  setWholeFiscalYear();
  if (DM().countBumon() <= 1)
    core::ui().information(QStringLiteral("初期設定メニューの部門登録を行ってください。"));
}

void MainMenu::BumonMClick() {
  if (openScreen(QStringLiteral("TBumonM")).value_or(0) == 1) {
    openChosenDataSet();
    openScreen(QStringLiteral("Tkamoku"));
  }
  view_.reloadDepartments();
  if (const std::optional<int> first = view_.firstDepartment()) {
    view_.locateDepartment(*first);
    DM().CurBumonCode = *first;
    DM().CurBumonStr = QString::number(*first);
  }
}

void MainMenu::KamokuClick() {
  withHeadLock([this] { openScreen(QStringLiteral("Tkamoku")); });
}

void MainMenu::AnbunsetteClick() {
  withHeadLock([this] { openScreen(QStringLiteral("Tanbunsette")); });
}

void MainMenu::HeadClick() {
  withHeadLock([this] {
    openScreen(QStringLiteral("Thead"));
    view_.showHoujinMei(DM().HoujinMei);
  });
}

void MainMenu::KurikoshiClick() {
  if (!departmentCheckWithoutMerge()) return;
  openScreen(QStringLiteral("Tkurikoshi"));
  restoreCurrentDirectory();
}

void MainMenu::YosanClick() {
  withHeadLock([this] {
    if (!departmentCheckWithoutMerge()) return;
    openScreen(QStringLiteral("Tyosan"));
    restoreCurrentDirectory();
  });
}

void MainMenu::DataLockClick() {
  openScreen(QStringLiteral("TLockFm"));
  openChosenDataSet();
}

void MainMenu::Input3Click() {
  ScopeExit focus([this] { view_.focusDepartments(); });
  if (!departmentCheck(true)) return;
  core::screens().open(QStringLiteral("TInput3"), core::VoucherRequest::newEntry(DM().CurBumonCode),
                       view_.screenParent());
  restoreCurrentDirectory();
}

void MainMenu::Input4Click() {
  ScopeExit focus([this] { view_.focusDepartments(); });
  if (!departmentCheck(true)) return;
  openScreen(QStringLiteral("Tinput4"));
}

void MainMenu::MotocyouClick() {
  ScopeExit focus([this] { view_.focusDepartments(); });
  if (!departmentCheck(false)) return;
  const std::optional<core::Scope> scope = core::screens().take<core::Scope>(
      QStringLiteral("Tkikan1B"), core::PeriodRequest{.ledger = true}, view_.screenParent());
  if (!scope) return;
  core::screens().open(QStringLiteral("Tmotocyou"), core::ReportRequest{*scope},
                       view_.screenParent());
  DM().SeiriMode = 0;
  restoreCurrentDirectory();
}

void MainMenu::ShisanhyouClick() {
  ScopeExit focus([this] { view_.focusDepartments(); });
  if (!departmentCheck(false)) return;
  const std::optional<core::Scope> scope = core::screens().take<core::Scope>(
      QStringLiteral("Tkikan1B"), core::PeriodRequest{}, view_.screenParent());
  if (!scope) return;
  core::screens().open(QStringLiteral("Tshisanhyou1"), core::ReportRequest{*scope},
                       view_.screenParent());
  DM().SeiriMode = 0;
  restoreCurrentDirectory();
}

void MainMenu::TukibetuClick() {
  ScopeExit focus([this] { view_.focusDepartments(); });
  report(QStringLiteral("TkikanD"), QStringLiteral("Ttukibetu"));
  restoreCurrentDirectory();
}

void MainMenu::KessansyoClick() {
  ScopeExit focus([this] { view_.focusDepartments(); });
  report(QStringLiteral("Tkikan"), QStringLiteral("Tkessansyo1"));
  restoreCurrentDirectory();
}

void MainMenu::BumonbetuClick() {
  ScopeExit focus([this] { view_.focusDepartments(); });
  const std::optional<QSqlRecord> row = DM().bumonRow(DM().BumonTBCode);
  if (row && intOf(row->value(bumon::F1.name())) == 1) {
    core::ui().information(
        QStringLiteral("ここは集計部門ではありませんので内訳表は選択できません。"));
    return;
  }
  // The breakdown's period dialog hands back the columns of its table with
  // the scope.
  if (!departmentCheck(false)) return;
  const std::optional<aggregation::BreakdownRun> run =
      core::screens().take<aggregation::BreakdownRun>(QStringLiteral("Tkikan3C"),
                                                      view_.screenParent());
  if (!run) return;
  core::screens().open(QStringLiteral("Tbumonbetu"), *run, view_.screenParent());
  restoreCurrentDirectory();
}

void MainMenu::SyohizeiClick() {
  ScopeExit focus([this] { view_.focusDepartments(); });
  if (!departmentCheck(false)) return;
  openScreen(DM().ZeiMode == 0 ? QStringLiteral("Tsyohizei") : QStringLiteral("Tsyohizei2"));
}

void MainMenu::BackUpClick() { openScreen(QStringLiteral("TdataBackUpB")); }

void MainMenu::PathRecClick() {
  ScopeExit focus([this] { view_.focusDepartments(); });
  openScreen(QStringLiteral("TPathRec"));
  if (!takeChosenDataFolder()) return;
  openChosenDataSet();
  setWholeFiscalYear();
}

void MainMenu::NewsClick() { widgets::openWebPage(core::newsPage()); }

void MainMenu::HomePageClick() {
  if (!core::confirmed(
          core::ui().ask({QStringLiteral("インターネットへ接続　最新情報の確認が出来ます。"),
                          core::QuestionIcon::Warning, core::Buttons::YesCancel})))
    return;
  // A page that did not open leaves the program running, its address shown.
  if (widgets::openWebPage(core::homePage())) core::endProgram();
}

void MainMenu::VersionUpClick() {
  if (!core::confirmed(core::ui().ask({QStringLiteral("バージョンアップを実行しますか。"),
                                       core::QuestionIcon::Information, core::Buttons::YesNo})))
    return;
#ifdef Q_OS_WIN
  const QString updater = QStringLiteral("dload.exe");
#else
  const QString updater = QStringLiteral("dload");
#endif
  const QString failed = QStringLiteral("バージョンアップが正常に出来ませんでした。");
  if (core::DownloadAndStart(core::updater(), QDir(DM().HomeDir).filePath(updater),
                             {core::newExecutable(), QString()}, failed, failed))
    core::endProgram();
}

void MainMenu::RemoteClick() {
  if (!core::confirmed(
          core::ui().ask({QStringLiteral("リモートメンテナンスが出来ます。\n"
                                         "①　セキュリティーの警告が出たら”許可”を選んでください。\n"
                                         "②　使用中のIDとパスワードを連絡してください。"),
                          core::QuestionIcon::Information, core::Buttons::YesNo})))
    return;
#ifdef Q_OS_WIN
  const QString program = QStringLiteral("TeamViewerQS.exe");
#else
  const QString program = QStringLiteral("TeamViewerQS");
#endif
  core::DownloadAndStart(core::remoteSupport(), QDir(DM().HomeDir).filePath(program), {},
                         QStringLiteral("メンテナンスツールが正常に出来ませんでした。"),
                         QStringLiteral("リモートメンテナンスが出来ませんでした。"));
}

void MainMenu::ShinnendoClick() {
  openScreen(QStringLiteral("TShinnendo"));
  openChosenDataSet();
}

void MainMenu::BumonInOutClick() { openScreen(QStringLiteral("TBumonInOut")); }

void MainMenu::RepairClick() {
  if (!core::confirmed(core::ui().ask(
          {QStringLiteral("現在、把握しているデータファイルの破損で修復可能な作業を実行します。\n"
                          "この処理を行う前に必ずデータフォルダのバックアップを取ってから実行して"
                          "ください。\n"
                          "この処理でも復旧しない場合は、障害が生じる前にバックアップをしたデータ"
                          "ファイルで復旧させてください。\n"
                          "この処理を実行する場合は 【はい】 中断する場合は 【いいえ】 "
                          "を選んでください。    "),
           core::QuestionIcon::Warning, core::Buttons::YesNo})))
    return;
  view_.releaseDepartments();
  ScopeExit reload([this] { view_.reloadDepartments(); });
  openScreen(QStringLiteral("TReIndex"));
}

}  // namespace app
