/*
 * Builds the journal day book's option dialog from a declarative description, then loads the
 * period, the saved options and the current department the first time it shows. Each department
 * picked in the list goes through changeDepartment: an accepted one records the mode, the code and
 * whether the apportion option is offered, and a refused one puts the list back on MemoCBInd.
 * settingUp_ marks list changes made by the code itself, so they skip that check. execute checks
 * the dates and the last accepted department, then hands a Request to the day book print, and done
 * saves the options unless the login is view-only.
 */
#include "vouchers/screens/U_Input3Pform2.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlRecord>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/session/TDM.h"
#include "vouchers/print/DayBookTexts.h"
#include "vouchers/print/VoucherPrintTexts.h"
#include "vouchers/screens/PeriodSpins.h"
#include "vouchers/screens/VoucherFormDepartmentCheck.h"
#include "widgets/RadioGroup.h"

using namespace vouchers;

namespace {

namespace texts = vouchers::daybook::texts;
namespace po = widgets::printform;

// The form: its parts in tab order and where they go. The form makes its
// department list and period itself.
po::Description description(TInput3Pform2& f, QWidget* department, QWidget* period) {
  const widgets::form::ButtonLook look{.minHeight = 34, .autoDefault = std::nullopt};
  // The layout refers to parts by object name, so "GroupBoxBumon" here must match the name the
  // constructor gives the department box. The left column gets weight 3 and the right weight 2, so
  // it takes about three fifths of the width.
  return {
      .name = "Input3Pform2",
      .title = texts::kCaption,
      .parts =
          {po::Options{"RadioGroup1", texts::kPageBreak, texts::kPageBreaks}.into(f.RadioGroup1),
           po::Options{"RadioGroup2", texts::kDepartmentName, texts::kYesNo}.into(f.RadioGroup2),
           po::Options{"RadioGroup3", texts::kPageNumbers, texts::kYesNo}.into(f.RadioGroup3),
           po::Options{"RadioGroup4", texts::kApportion, texts::kApportions}.into(f.RadioGroup4),
           po::Options{"RadioGroup5", texts::kNumberPrint, texts::kYesNo}.into(f.RadioGroup5),
           po::Options{"RadioGroup6", texts::kUnsettled, texts::kUnsettledChoices}.into(
               f.RadioGroup6),
           po::Options{"RadioGroup7", texts::kAdjusting, texts::kAdjustingChoices}.into(
               f.RadioGroup7),
           po::Own{department}, po::Own{period},
           po::Button{"BitBtn1", texts::kRun, look}.into(f.BitBtn1),
           po::Button{"BitBtn2", "閉じる", look}.into(f.BitBtn2)},
      .layout = po::column(
          {po::row({po::weighted(po::column({"GroupBoxBumon", "GroupBox1", "RadioGroup4",
                                             "RadioGroup6", "RadioGroup7", po::stretch()}),
                                 3),
                    po::weighted(po::column({"RadioGroup1", "RadioGroup2", "RadioGroup3",
                                             "RadioGroup5", po::stretch()}),
                                 2)}),
           po::row({po::stretch(), "BitBtn1", "BitBtn2"})}),
      // "自動按分" comes and goes with the department and keeps its place.
      .keepPlaces = {"RadioGroup4"}};
}

}  // namespace

TInput3Pform2::TInput3Pform2(QWidget* parent) : PrintOptionsForm(parent) {
  ComboBox1 = new QComboBox;
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setMinimumWidth(200);
  auto* departmentBox = new QGroupBox(texts::kDepartments);
  // This name is how the layout description finds the box, so renaming it drops the box from the
  // layout.
  departmentBox->setObjectName(QStringLiteral("GroupBoxBumon"));
  (new QHBoxLayout(departmentBox))->addWidget(ComboBox1);

  // The six spins are year, month and day of the start and then of the end; the SpinEdit members
  // only alias them under the header's names.
  period_ = vouchers::periodSpins(QStringLiteral("集計期間"));
  SpinEdit1 = period_.spins[0];
  SpinEdit2 = period_.spins[1];
  SpinEdit3 = period_.spins[2];
  SpinEdit4 = period_.spins[3];
  SpinEdit5 = period_.spins[4];
  SpinEdit6 = period_.spins[5];

  // build creates RadioGroup1..7 and both buttons through into(), so nothing below may use them
  // before this call.
  build(description(*this, departmentBox, period_.box));
  BitBtn1->setDefault(true);
  // Stays hidden until an accepted department offers apportioning.
  RadioGroup4->setVisible(false);

  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!settingUp_) departmentChanged(index);
  });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { execute(); });
  // Closing goes through done, which saves the options.
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
}

void TInput3Pform2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show loads; a later show keeps what the user changed.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TInput3Pform2::FormShow() {
  core::runHandler([this] {
    TDM& dm = DM();
    const QSqlRecord head = dm.DS_head();
    // The period starts out as the data set's head dates.
    period_.set(head.value(QStringLiteral("自期日")).toDate(),
                head.value(QStringLiteral("至期日")).toDate());
    const vouchers::daybook::Options o = vouchers::daybook::loadOptions();
    RadioGroup1->setItemIndex(o.pageBreak);
    RadioGroup2->setItemIndex(o.departmentName);
    RadioGroup3->setItemIndex(o.pageNumbers);
    RadioGroup4->setItemIndex(o.apportion);
    // The current department's entry, applied as a choice of the list.
    settingUp_ = true;
    MemoCBInd = vouchers::voucherprint::fillDepartmentList(*ComboBox1, DM().CurBumonCode);
    settingUp_ = false;
    departmentChanged(MemoCBInd);
  });
}

void TInput3Pform2::departmentChanged(int index) {
  // -1 arrives when the list is emptied or has no current item.
  if (index < 0) return;
  const int code = ComboBox1->itemData(index).toInt();
  vouchers::voucherprint::DepartmentChange change;
  const bool done =
      core::runHandler([&] { change = vouchers::voucherprint::changeDepartment(code); });
  // A check that failed or found no department changes nothing, not even the list's shown entry.
  if (!done || !change.found) return;
  if (change.accepted) {
    // "自動按分" (the option) belongs to a summary department or the total,
    // never to the "自動按分" entry.
    apportionOffered_ = change.offerApportion && code >= 0;
    RadioGroup4->setVisible(apportionOffered_);
    MemoCBInd = index;
    departmentAccepted_ = true;
    // The mode and code come from DM as the check left them, not from the list's item data.
    mode_ = DM().BumonMode;
    department_ = DM().CurBumonCode;
    return;
  }
  // A refused choice puts back the last accepted entry; settingUp_ keeps that restore from running
  // the check again.
  settingUp_ = true;
  ComboBox1->setCurrentIndex(MemoCBInd);
  settingUp_ = false;
}

QDate TInput3Pform2::fromDate() const { return period_.from(); }
QDate TInput3Pform2::toDate() const { return period_.to(); }

// Reads each group's current index; execute and done both use this.
vouchers::daybook::Options TInput3Pform2::options() const {
  vouchers::daybook::Options o;
  o.pageBreak = RadioGroup1->itemIndex();
  o.departmentName = RadioGroup2->itemIndex();
  o.pageNumbers = RadioGroup3->itemIndex();
  o.apportion = RadioGroup4->itemIndex();
  o.numberPrint = RadioGroup5->itemIndex();
  o.unsettled = RadioGroup6->itemIndex();
  o.adjusting = RadioGroup7->itemIndex();
  return o;
}

void TInput3Pform2::execute() {
  core::runHandler([this] {
    // An impossible date such as the 30th of February makes the period invalid and stops the
    // print.
    if (!fromDate().isValid() || !toDate().isValid()) {
      core::ui().error(vouchers::voucherpages::texts::kBadDate);
      return;
    }
    // Never a department the check refused.
    if (!departmentAccepted_) {
      core::ui().information(core::Access::noRightText());
      return;
    }
    // The request carries the department state stored by the last accepted check, not the list's
    // current item.
    vouchers::daybook::Request request;
    request.options = options();
    request.from = fromDate();
    request.to = toDate();
    request.mode = mode_;
    request.department = department_;
    request.apportionOffered = apportionOffered_;
    request.reportDepartment = DM().CurBumonName;
    vouchers::daybook::run(*DM().dataSet(), request, this);
  });
}

// Runs on every way of closing, whether through "閉じる" or the window's close.
void TInput3Pform2::done(int result) {
  // A view-only login leaves the program folder's settings as they are.
  if (DM().access().mayWrite())
    core::runHandler([this] { vouchers::daybook::saveOptions(options()); });
  QDialog::done(result);
}
