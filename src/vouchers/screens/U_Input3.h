#pragma once
// TInput3: the voucher entry screen ("伝票入力"). A thin screen over
// VoucherEntry: the top band, the four tabs (entry, "仕訳一覧表", "仕訳検索",
// "仕訳点検"), the entry tab's head panel, the line panels and the totals.
// Writing goes through a VoucherWriter; the list, search and check tabs are
// panels of their own (JournalTabs.h).

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

#include "core/services/ScreenRequests.h"
#include "vouchers/VoucherEntry.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTimer;
class QToolButton;
namespace vouchers {
class EntryKeyFlow;
}

namespace vouchers {
class VoucherLinePanel;
}

namespace vouchers {
class VoucherWriter;
}

namespace vouchers {
class JournalListPanel;
}

namespace vouchers {
class JournalSearchPanel;
}

namespace vouchers {
class JournalCheckPanel;
}

class TInput3 : public QDialog {
  Q_OBJECT
 public:
  // Opens on the request's department (made current) in its mode: a new
  // voucher, or the stored voucher of its number for correction.
  explicit TInput3(const core::VoucherRequest& request, QWidget* parent = nullptr);
  ~TInput3() override;

  vouchers::VoucherEntry& entry() { return entry_; }
  // The number of the voucher the entry tab shows when it is next entered:
  // the request's voucher, then the line last touched on the list, search or
  // check tab; empty for none (the list's last voucher).
  const QString& voucherToOpen() const { return voucherToOpen_; }
  // The writer behind "書込（F7)" (replaces the default one).
  void setWriter(std::unique_ptr<vouchers::VoucherWriter> writer);

  // Set-up and activation; false when the journal cannot be read (the screen
  // then closes). exec() runs it.
  bool setUp();
  int exec() override;

  // Loads the screen from the mode and the voucher list; refreshes the tax
  // labels of the current line; the three totals.
  void DataGet();
  void DataGet2();
  void TotalsRefresh();
  // The save question before an action: true when the action may go on.
  bool SaveAsk();
  // The write action ("書込（F7)", F7).
  void BitBtn6CliCk();

  // The screen's department changes (the department box, or a tab showing
  // another department's voucher): the department check runs; false and the
  // old department kept when it refuses.
  bool changeDepartment(int code);

  int currentLine() const { return currentLine_; }
  void setCurrentLine(int lineNo);
  vouchers::VoucherLinePanel* linePanel(int lineNo) const;
  int lineCount() const { return int(lines_.size()); }
  // The keyboard of the entry tab (its lists can be replaced).
  vouchers::EntryKeyFlow& keyFlow() { return *keys_; }
  // The template dialog of the template button; after a template was chosen
  // for a new voucher the lines are rebuilt from the line array.
  void openTemplates();
  // The budget pop-up for a side of a line; budgetPopupOn() tells whether it
  // follows every code Enter ("予算差異等のポップアップ").
  void showBudget(int lineNo, bool debit);
  bool budgetPopupOn() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void buildUi();
  QWidget* buildTopBand();
  // The entry tab and the list, search and check pages.
  QTabWidget* buildTabs();
  // The debit, credit and difference totals under the lines.
  QHBoxLayout* buildTotals();
  // Leaving the entry tab asks about a typed voucher; coming back loads the
  // voucher list of the department the box shows.
  void tabChanged(int index);
  QWidget* buildHead();
  QHBoxLayout* buildNumberRow();
  QHBoxLayout* buildButtonRow();
  void connectHead();
  void buildLines();
  // The Tab order of the entry tab (the lines are built anew by setUp()).
  void setEntryTabOrder();
  void fillDepartments();
  void showMode();
  void showVoucher();
  void showLines();
  // The list's count; where the list is still being read, shown once it is.
  void showCount();
  // The write action without the tab check (also Yes to the save question):
  // true when the voucher was written.
  bool writeShown();
  // The voucher the entry tab shows: the date boxes, the two marks and the
  // line panels.
  vouchers::Voucher shownVoucher() const;
  // A new voucher with anything typed in its lines.
  bool typedNewVoucher() const;
  // Before the screen closes: the save question for a typed new voucher (Yes
  // writes, No drops it, Cancel stays); false when the screen stays.
  bool mayClose();
  void applyLock();
  void lineEdited(int lineNo);
  // The department check and the screen's department, without reloading.
  bool takeDepartment(int code);
  // The focus into a field of a line (when it is shown).
  void focusField(int lineNo, const QString& name);
  // Correction mode on the voucher the step reaches from the list's position,
  // loaded (PageUp, PageDown). navigate() is the navigator's: from a new
  // voucher it ends on the last of the list, then puts the focus in the month box.
  void moveInList(void (vouchers::VoucherEntry::*step)());
  void navigate(void (vouchers::VoucherEntry::*step)());
  void searchNumber();
  // The list's position on the voucher of this number; false where none is
  // listed (after the refusal, for a voucher the login may not use).
  bool locateRequested(const QString& numberText);
  // The login may write (not view-only).
  bool mayWrite() const;
  void newEntry();
  void revert();
  void insertLine();
  void deleteLine();
  void copyVoucher();
  void deleteVoucher();
  // A screen of the top band, opened by `open` when it takes a request.
  using ToolOpener = std::function<void(const QString& screen, QWidget* parent)>;
  void openTool(const QString& screen, bool ask, const ToolOpener& open = {});
  void readDate();
  // The list, search and check tabs (U_Input3Journal.cpp).
  void buildJournalTabs();
  void journalTabChanged(int index);

  vouchers::VoucherEntry entry_;
  std::unique_ptr<vouchers::VoucherWriter> writer_;
  vouchers::EntryKeyFlow* keys_ = nullptr;
  QList<vouchers::VoucherLinePanel*> lines_;
  int currentLine_ = 1;
  bool settingUp_ = false;
  QString voucherToOpen_;

  QTabWidget* tabs_ = nullptr;
  QWidget* entryTab_ = nullptr;
  QWidget* topBand_ = nullptr;
  QList<QPushButton*> navigator_;
  QPushButton* work2_ = nullptr;
  QPushButton* template_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* diary_ = nullptr;
  QPushButton* cyosyo_ = nullptr;
  QLabel* examples_ = nullptr;
  QLabel* mode_ = nullptr;
  QPushButton* close_ = nullptr;

  QComboBox* bumonBox_ = nullptr;
  QCheckBox* seiri_ = nullptr;
  QCheckBox* mikessai_ = nullptr;
  QLineEdit* number_ = nullptr;
  QLineEdit* count_ = nullptr;
  QTimer* countTimer_ = nullptr;
  QPushButton* new_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* tanpyo_ = nullptr;
  QPushButton* write_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* insertLine_ = nullptr;
  QPushButton* deleteLine_ = nullptr;
  QPushButton* revert_ = nullptr;
  QLineEdit* year_ = nullptr;
  QLineEdit* month_ = nullptr;
  QLineEdit* day_ = nullptr;
  QLineEdit* searchNo_ = nullptr;
  QLabel* written_ = nullptr;
  QCheckBox* popup_ = nullptr;
  QCheckBox* small_ = nullptr;
  QWidget* headings_ = nullptr;
  QLabel* deptHeading_ = nullptr;
  QScrollArea* grid_ = nullptr;
  QListWidget* bumonList_ = nullptr;
  QLabel* debit_ = nullptr;
  QLabel* credit_ = nullptr;
  QLabel* difference_ = nullptr;
  vouchers::JournalListPanel* listPanel_ = nullptr;
  vouchers::JournalSearchPanel* searchPanel_ = nullptr;
  vouchers::JournalCheckPanel* checkPanel_ = nullptr;
  int journalTab_ = 0;
};
