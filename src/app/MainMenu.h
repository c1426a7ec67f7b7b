#pragma once
// The main menu's logic: the start-up on the first activation, the tab-change
// handler, every entry with its steps before and after its screen, and what
// closing the window stores. The window (Tmain) is a MenuView; tests may drive
// this class with a view of their own.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "app/MenuEntries.h"

class QWidget;
class TLibMail;
class TPassChk;
namespace core {
class InstanceLock;
struct FullCheckVerdict;
}  // namespace core

namespace app {

// What the logic needs of the window.
class MenuView {
 public:
  virtual ~MenuView() = default;
  // Parent of the screens the entries open.
  virtual QWidget* screenParent() = 0;
  virtual int currentTab() const = 0;
  // Makes a tab active without running the tab-change handler.
  virtual void setCurrentTab(MenuTab tab) = 0;
  virtual void focusDepartments() = 0;
  // Reads `BUMON` again; the list stays on the same code when it still exists.
  virtual void reloadDepartments() = 0;
  // Lets go of every query on the data and work folders (before they are
  // bound anew or repaired).
  virtual void releaseDepartments() = 0;
  // Puts the list on a department (exact code); false leaves it where it is.
  virtual bool locateDepartment(int code) = 0;
  // The first row of the list (lowest code); nullopt on an empty list.
  virtual std::optional<int> firstDepartment() const = 0;
  virtual void showHoujinMei(const QString& name) = 0;          // L1
  virtual void showUpdateDate(const QString& text) = 0;         // L3
  virtual void showDataPath(const QString& caption) = 0;        // caption and LabelPath
  virtual void showLock(bool locked, const QString& text) = 0;  // LabelLock
  // The enabled and visible state of every entry (MainMenu::isEnabled, isVisible).
  virtual void updateEntries() = 0;
  virtual void closeWindow() = 0;
};

// The long-lived modules the menu uses (created in main, in the start order).
struct MenuModules {
  TPassChk* passChk = nullptr;
};

class MainMenu {
 public:
  explicit MainMenu(MenuView& view, MenuModules modules = {});
  ~MainMenu();
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;

  // The long-lived modules, created after the main window.
  void setModules(MenuModules modules) { modules_ = modules; }

  // ---- events of the window ----

  // The start-up on the first activation; later activations do nothing.
  void FormActivate();
  // The start-up itself (also for tests). Closes the window when the program
  // has to end.
  void runStartup();
  void PageControl1Change();
  // Stores the current department in HeadM.PM12 (NULL when none was chosen).
  void FormClose();
  // The department list: a click on a row, leaving the list.
  void departmentClicked(int code);
  void departmentsLeft(int code);

  // Runs an entry as its button does.
  void run(Entry entry);

  // ---- state ----

  bool isEnabled(const MenuEntry& entry) const;
  bool isVisible(const MenuEntry& entry) const;
  bool started() const { return started_; }
  bool dataSetOpen() const { return dataSetOpen_; }
  // The department remembered at start (HeadM.PM12).
  std::optional<int> rememberedDepartment() const { return remembered_; }
  TLibMail& libMail() { return *libMail_; }

  // The text of the executable-name check and the edition's executable.
  static QString executableFileName();
  static QString executableNameMessage();
  static bool executablePresent(const QString& folder);

  static QString updateDateText();

 private:
  void startup();
  void openChosenDataSet();
  // The verdict of the data file's full check: a sound file is owed no full
  // check any more (FullFileCheck cleared); a damaged one is refused.
  void takeVerdict(const core::FullCheckVerdict& verdict);
  // The data file found damaged by its full check after the opening: refused
  // as an opening refuses it (its message, then the data-folder dialog or the
  // end).
  void refuseDamaged(const core::FullCheckVerdict& verdict);
  // DataPathName := HeadM.PathName1 after a data-folder dialog; false when it is empty.
  bool takeChosenDataFolder();
  bool departmentCheck(bool inputOnly);
  bool departmentCheckWithoutMerge();
  std::optional<int> openScreen(const QString& name);
  void restoreCurrentDirectory();
  void setWholeFiscalYear();
  // chkhead: the settings screens' guard; runs body while the lock is held.
  void withHeadLock(const std::function<void()>& body);
  void report(const QString& periodDialog, const QString& screen);

  void DataPathClick();
  void BumonMClick();
  void KamokuClick();
  void AnbunsetteClick();
  void HeadClick();
  void KurikoshiClick();
  void YosanClick();
  void DataLockClick();
  void Input3Click();
  void Input4Click();
  void MotocyouClick();
  void ShisanhyouClick();
  void TukibetuClick();
  void KessansyoClick();
  void BumonbetuClick();
  void SyohizeiClick();
  void BackUpClick();
  void PathRecClick();
  void NewsClick();
  void HomePageClick();
  void VersionUpClick();
  void RemoteClick();
  void ShinnendoClick();
  void BumonInOutClick();
  void RepairClick();

  MenuView& view_;
  MenuModules modules_;
  TLibMail* libMail_;
  std::unique_ptr<core::InstanceLock> instanceLock_;  // held while the program runs
  bool firstActivation_ = true;
  bool started_ = false;
  bool dataSetOpen_ = false;
  bool locked_ = false;
  std::optional<int> remembered_;
  QString lastGridCode_;
};

}  // namespace app
