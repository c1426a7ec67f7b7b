#pragma once
// Tmain: the main menu window. Three tabs of menu entries (PageControl1), the
// department list whose current row is the department of every action, the
// organisation name, the data folder and the lock. The steps of the start-up
// and of every entry are MainMenu's; this window shows them.

#include <QHash>
#include <QMainWindow>
#include <memory>

#include "app/MainMenu.h"

class QLabel;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class TLibBtBtn;

class Tmain : public QMainWindow, public app::MenuView {
  Q_OBJECT
 public:
  explicit Tmain(QWidget* parent = nullptr);
  ~Tmain() override;

  app::MainMenu& menu() { return *menu_; }
  // The long-lived modules, created after the window.
  void setModules(app::MenuModules modules) { menu_->setModules(modules); }

  // The start-up (normally run by the first activation).
  void runStartup() { menu_->runStartup(); }

  // The entry's button.
  TLibBtBtn* button(app::Entry entry) const { return buttons_.value(int(entry)); }

  QLabel* Banner;
  QLabel* L1;
  QLabel* L3;
  QLabel* LabelPath;
  QLabel* LabelLock;
  QTabWidget* PageControl1;
  QTableView* BumonGrid;

  // ---- MenuView ----
  QWidget* screenParent() override { return this; }
  int currentTab() const override;
  void setCurrentTab(app::MenuTab tab) override;
  void focusDepartments() override;
  void reloadDepartments() override;
  void releaseDepartments() override;
  bool locateDepartment(int code) override;
  std::optional<int> firstDepartment() const override;
  void showHoujinMei(const QString& name) override;
  void showUpdateDate(const QString& text) override;
  void showDataPath(const QString& caption) override;
  void showLock(bool locked, const QString& text) override;
  void updateEntries() override;
  void closeWindow() override { close(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildTab(app::MenuTab tab);
  std::optional<int> codeAt(int row) const;
  std::optional<int> currentCode() const;
  void currentRowChanged();

  std::unique_ptr<app::MainMenu> menu_;
  QStandardItemModel* bumonModel_;
  QHash<int, TLibBtBtn*> buttons_;
  QHash<int, QWidget*> hints_;
  QWidget* bumonInOutPanel_ = nullptr;
  bool shown_ = false;
  bool closed_ = false;
};
