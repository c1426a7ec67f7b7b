// The list, search and check tabs of the entry screen: the panels and what
// they may do to the entry tab.

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "vouchers/screens/JournalTabs.h"
#include "vouchers/screens/U_Input3.h"

using namespace vouchers;

void TInput3::buildJournalTabs() {
  JournalTabHost host;
  host.entryDate = [this] { return boxDate(year_->text(), month_->text(), day_->text()); };
  host.setEntryDate = [this](const QDate& date) {
    if (!date.isValid()) return;
    year_->setText(QString::number(date.year()));
    month_->setText(QString::number(date.month()));
    day_->setText(QString::number(date.day()));
  };
  host.touch = [this](int sno, int department) {
    voucherToOpen_ = sno > 0 ? QString::number(sno) : QString();
    const int i = bumonBox_->findData(department);
    if (i < 0) return;
    const QSignalBlocker block(bumonBox_);
    bumonBox_->setCurrentIndex(i);
  };
  host.forgetVoucher = [this] { voucherToOpen_.clear(); };
  host.openEntry = [this] { tabs_->setCurrentWidget(entryTab_); };
  host.changeDepartment = [this](int code) { return changeDepartment(code); };
  host.department = [this] { return entry_.department(); };

  const auto place = [this](const char* name, QWidget* panel) {
    QWidget* page = tabs_->findChild<QWidget*>(QLatin1String(name));
    page->layout()->setContentsMargins(0, 0, 0, 0);
    page->layout()->addWidget(panel);
  };
  listPanel_ = new JournalListPanel(host);
  searchPanel_ = new JournalSearchPanel(host);
  checkPanel_ = new JournalCheckPanel(host);
  place("TabList", listPanel_);
  place("TabSearch", searchPanel_);
  place("TabCheck", checkPanel_);
}

void TInput3::journalTabChanged(int index) {
  // Leaving the search: its pending corrections are offered for writing, and
  // forgotten once the tab has changed.
  if (tabs_->widget(journalTab_) == searchPanel_->parentWidget()) {
    searchPanel_->confirm();
    searchPanel_->clearPending();
  }
  journalTab_ = index;
  QWidget* page = tabs_->widget(index);
  if (page == listPanel_->parentWidget())
    listPanel_->enter();
  else if (page == searchPanel_->parentWidget())
    searchPanel_->enter();
  // The journal's tabs leave the entry in correction mode.
  if (page != entryTab_) entry_.setNewEntry(false);
}
