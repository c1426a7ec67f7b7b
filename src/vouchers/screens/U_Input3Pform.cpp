/*
 * Builds the voucher print dialog: layout and display options, a department list, a date or
 * voucher-number range, and Run and Close buttons. The constructor makes the department box,
 * ranges, check box and help link, and build() lays them out with the radio groups from
 * description(). The first showing loads the stored dates, options and department list. Each
 * department choice goes through the department check. execute() validates and hands a request to
 * the printing, and done() stores the dates and options. settingUp_ silences the department box
 * while the code moves it, MemoCBInd keeps the last accepted entry, and departmentAccepted_ gates
 * printing.
 */
#include "vouchers/screens/U_Input3Pform.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlRecord>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/services/WebAddresses.h"
#include "core/session/TDM.h"
#include "vouchers/print/VoucherPages.h"
#include "vouchers/print/VoucherPrintTexts.h"
#include "vouchers/screens/PeriodSpins.h"
#include "vouchers/screens/VoucherFormDepartmentCheck.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibEdit.h"
#include "widgets/LibMail.h"
#include "widgets/RadioGroup.h"

using namespace vouchers;

namespace {

namespace texts = vouchers::voucherpages::texts;
namespace po = widgets::printform;

// The two number-range boxes get object names and a 90-pixel minimum width; the constructor places
// them inside GroupBox2 itself.
TLibEdit* rangeBox(const QString& name) {
  auto* e = new TLibEdit;
  e->setObjectName(name);
  e->setMinimumWidth(90);
  return e;
}

// The form: its parts in tab order and where they go. The form makes its
// department list, date range, number range, check box and help link itself.
po::Description description(TInput3Pform& f, QWidget* department, QWidget* dates, QWidget* numbers,
                            QWidget* check, QWidget* help) {
  const QStringList yesNo = po::yesNo();
  const QStringList withOrNot = {QStringLiteral("あり"), QStringLiteral("なし")};
  const widgets::form::ButtonLook look{.minHeight = 34, .autoDefault = std::nullopt};
  // The layout names parts by object name, so "GroupBoxBumon", "GroupBox1", "GroupBox2",
  // "CheckBox1" and "HelpPanel" must match the names the constructor's widgets carry.
  return {
      .name = "Input3Pform",
      .title = texts::kCaption,
      .parts = {po::Options{"RadioGroup1", "選　　　　択", texts::kLayouts}.into(f.RadioGroup1),
                // The two-way options side by side, so that the form keeps
                // within a 720-pixel screen.
                po::Options{"RadioGroup2", "整列順", {"日付順", "伝票番号順"}, 2}.into(
                    f.RadioGroup2),
                po::Options{"RadioGroup3", "相手方表示", {"摘要名上段", "摘要名下段"}, 2}.into(
                    f.RadioGroup3),
                po::Options{"RadioGroup4", "摘要欄の部門名表示", withOrNot, 2}.into(f.RadioGroup4),
                po::Options{"RadioGroup5", "伝票番号の印刷", yesNo, 2}.into(f.RadioGroup5),
                po::Options{"RadioGroup6", "領収書表示", withOrNot, 2}.into(f.RadioGroup6),
                po::Options{"RadioGroup7", "入金・出金・振替別表示", {"なし", "あり"}, 2}.into(
                    f.RadioGroup7),
                po::Options{"RadioGroup8", "自動按分表示", yesNo, 2}.into(f.RadioGroup8),
                po::Options{"RadioGroup9", "法人名の表示", yesNo, 2}.into(f.RadioGroup9),
                po::Own{department}, po::Own{dates}, po::Own{numbers}, po::Own{check},
                po::Own{help}, po::Button{"BitBtn1", texts::kRun, look}.into(f.BitBtn1),
                po::Button{"BitBtn2", "閉じる", look}.into(f.BitBtn2)},
      .layout = po::column(
          {po::row(
               {po::weighted(po::column({"GroupBoxBumon", "RadioGroup2",
                                         // The date and number ranges share one place.
                                         po::grid({po::cell(0, 0, "GroupBox1"),
                                                   po::cell(0, 0, "GroupBox2")}),
                                         "RadioGroup1", po::stretch()}),
                             3),
                po::weighted(po::column({"RadioGroup7", "RadioGroup8", "RadioGroup4", "RadioGroup5",
                                         "RadioGroup9", "RadioGroup6", "RadioGroup3", "CheckBox1",
                                         po::stretch(), "HelpPanel"}),
                             2)}),
           po::row({po::stretch(), "BitBtn1", "BitBtn2"})}),
      // The options that come and go with the order, the layout and the
      // department keep their places.
      .keepPlaces = {"GroupBox1", "GroupBox2", "RadioGroup3", "RadioGroup6", "RadioGroup7",
                     "RadioGroup8", "CheckBox1"}};
}

}  // namespace

// A request for one voucher switches on single-voucher printing; FormShow() then forces number
// order and that number, and execute() checks the login's right to it.
TInput3Pform::TInput3Pform(const core::VoucherPrintRequest& request, QWidget* parent)
    : PrintOptionsForm(parent) {
  if (!request.single.isEmpty()) {
    TanpyoF = true;
    TanpyoNo = request.single;
  }

  ComboBox1 = new QComboBox;
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setMinimumWidth(200);
  // Named "GroupBoxBumon" to match its place in the layout's left column.
  auto* departmentBox = new QGroupBox(QStringLiteral("会計部門の選択"));
  departmentBox->setObjectName(QStringLiteral("GroupBoxBumon"));
  (new QHBoxLayout(departmentBox))->addWidget(ComboBox1);

  // The six spins are kept in period_; setDates(), fromDate() and toDate() all go through it, not
  // the SpinEdit members.
  period_ = vouchers::periodSpins(QStringLiteral("期間範囲"));
  GroupBox1 = period_.box;
  SpinEdit1 = period_.spins[0];
  SpinEdit2 = period_.spins[1];
  SpinEdit3 = period_.spins[2];
  SpinEdit4 = period_.spins[3];
  SpinEdit5 = period_.spins[4];
  SpinEdit6 = period_.spins[5];

  GroupBox2 = new QGroupBox(QStringLiteral("伝票番号範囲"));
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  LibEdit1 = rangeBox(QStringLiteral("LibEdit1"));
  LibEdit2 = rangeBox(QStringLiteral("LibEdit2"));
  auto* numbers = new QHBoxLayout(GroupBox2);
  numbers->addWidget(LibEdit1);
  numbers->addWidget(widgets::form::caption(QStringLiteral("～")));
  numbers->addWidget(LibEdit2);
  numbers->addStretch();

  CheckBox1 =
      widgets::form::checkBox(QStringLiteral("CheckBox1"), QStringLiteral("伺い日付を空白にする"));
  HelpPanel = widgets::form::label(QStringLiteral("HelpPanel"),
                                   QStringLiteral("<a href=\"#\">仕訳印刷について</a>"));
  HelpPanel->setTextFormat(Qt::RichText);

  // The radio groups and buttons are handed to into() and are used only after this call.
  build(description(*this, departmentBox, GroupBox1, GroupBox2, CheckBox1, HelpPanel));
  BitBtn1->setDefault(true);
  // The forms by kind, with the budget and the payment request come with
  // their own templates; until then their layouts cannot be chosen.
  for (int layout = 0; layout < vouchers::voucherpages::kLayoutCount; ++layout)
    if (!vouchers::voucherprint::hasTemplate(layout))
      if (auto* b = RadioGroup1->findChild<QAbstractButton*>(
              QStringLiteral("RadioGroup1_%1").arg(layout)))
        b->setEnabled(false);

  connect(RadioGroup1, &widgets::RadioGroup::itemIndexChanged, this, [this] { applyVisibility(); });
  connect(RadioGroup2, &widgets::RadioGroup::itemIndexChanged, this, [this] { applyVisibility(); });
  // While settingUp_ is set, index changes made by code skip the department check; only the user's
  // choices run it here.
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!settingUp_) departmentChanged(index);
  });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { execute(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
  connect(HelpPanel, &QLabel::linkActivated, this,
          [] { widgets::openHelp(core::site() + QStringLiteral("manual/denpyou_insatu.html")); });
  // First pass from the groups' initial indices; FormShow() runs it again after loading the stored
  // options.
  applyVisibility();
}

void TInput3Pform::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // shown_ makes the loading run on the first showing only, so a later re-show keeps what the user
  // changed.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TInput3Pform::FormShow() {
  core::runHandler([this] {
    TDM& dm = DM();
    const QSqlRecord head = dm.DS_head();
    setDates(head.value(QStringLiteral("自期日")).toDate(),
             head.value(QStringLiteral("至期日")).toDate());
    const vouchers::voucherprint::Options o = vouchers::voucherprint::loadOptions();
    // A stored layout whose template is missing falls back to layout 0, matching the buttons
    // disabled in the constructor.
    RadioGroup1->setItemIndex(vouchers::voucherprint::hasTemplate(o.layout) ? o.layout : 0);
    RadioGroup2->setItemIndex(o.order);
    RadioGroup3->setItemIndex(o.counterpart);
    RadioGroup4->setItemIndex(o.departmentName);
    RadioGroup5->setItemIndex(o.numberPrint);
    RadioGroup6->setItemIndex(o.receipt);
    RadioGroup7->setItemIndex(o.kinds);
    RadioGroup8->setItemIndex(o.apportion);
    // The corporate-name option always starts at its first entry, whatever was stored.
    RadioGroup9->setItemIndex(0);
    LibEdit1->setText(o.fromNo);
    LibEdit2->setText(o.toNo);
    // E.g. single voucher "120": order becomes 1, both range boxes read "120", and
    // applyVisibility() shows the number range instead of the dates.
    if (TanpyoF) {
      RadioGroup2->setItemIndex(1);
      LibEdit1->setText(TanpyoNo);
      LibEdit2->setText(TanpyoNo);
    }
    // The current department's entry, applied as a choice of the list.
    settingUp_ = true;
    // The list is filled with the signal silenced, then the check runs once explicitly on the
    // returned index.
    MemoCBInd = vouchers::voucherprint::fillDepartmentList(*ComboBox1, DM().CurBumonCode);
    settingUp_ = false;
    departmentChanged(MemoCBInd);
    applyVisibility();
  });
}

void TInput3Pform::departmentChanged(int index) {
  // An index of -1 (an empty or cleared list) does nothing.
  if (index < 0) return;
  // The apportion option is hidden first, so it stays hidden if the check fails or finds no
  // department.
  RadioGroup8->setVisible(false);
  apportionOffered_ = false;
  vouchers::voucherprint::DepartmentChange change;
  const bool done = core::runHandler([&] {
    change = vouchers::voucherprint::changeDepartment(ComboBox1->itemData(index).toInt());
  });
  // On a failed handler or an unknown department, departmentAccepted_, mode_ and department_ keep
  // their earlier values.
  if (!done || !change.found) return;
  RadioGroup8->setVisible(change.offerApportion);
  // The mode and department are taken from DM() after the check, and execute() prints with these
  // saved values.
  if (change.accepted) {
    apportionOffered_ = change.offerApportion;
    departmentText_ = change.departmentText;
    MemoCBInd = index;
    departmentAccepted_ = true;
    mode_ = DM().BumonMode;
    department_ = DM().CurBumonCode;
    return;
  }
  // Refused: back to the entry shown before, as it was.
  settingUp_ = true;
  // Restored under settingUp_ so going back does not run the check again.
  ComboBox1->setCurrentIndex(MemoCBInd);
  settingUp_ = false;
  const int previous = ComboBox1->itemData(MemoCBInd).toInt();
  // E.g. a previous entry with code 0, or BumonMode 0, shows the apportion option again.
  RadioGroup8->setVisible(previous <= 0 || DM().BumonMode == 0);
  // isVisibleTo(this) gives the option's own visibility even while the dialog itself is still
  // hidden.
  apportionOffered_ = RadioGroup8->isVisibleTo(this);
}

void TInput3Pform::applyVisibility() {
  // E.g. number order (index 1) hides the date range and shows the number range; both sit in the
  // same grid cell.
  const int layout = RadioGroup1->itemIndex();
  const bool byNumber = RadioGroup2->itemIndex() == 1;
  GroupBox1->setVisible(!byNumber);
  GroupBox2->setVisible(byNumber);
  RadioGroup3->setVisible(layout == vouchers::voucherpages::ByKind);
  RadioGroup6->setVisible(layout == vouchers::voucherpages::A4Twenty);
  // The by-kind option applies to every layout from 0 through A5One.
  RadioGroup7->setVisible(layout >= 0 && layout <= vouchers::voucherpages::A5One);
  CheckBox1->setVisible(layout == vouchers::voucherpages::Request);
}

void TInput3Pform::setDates(const QDate& from, const QDate& to) { period_.set(from, to); }

QDate TInput3Pform::fromDate() const { return period_.from(); }
QDate TInput3Pform::toDate() const { return period_.to(); }

vouchers::voucherprint::Options TInput3Pform::options() const {
  // The corporate-name choice goes into houjin; the blank-request-date box is read whether it is
  // shown or not.
  vouchers::voucherprint::Options o;
  o.layout = RadioGroup1->itemIndex();
  o.order = RadioGroup2->itemIndex();
  o.counterpart = RadioGroup3->itemIndex();
  o.departmentName = RadioGroup4->itemIndex();
  o.numberPrint = RadioGroup5->itemIndex();
  o.receipt = RadioGroup6->itemIndex();
  o.kinds = RadioGroup7->itemIndex();
  o.apportion = RadioGroup8->itemIndex();
  o.fromNo = LibEdit1->text();
  o.toNo = LibEdit2->text();
  o.houjin = RadioGroup9->itemIndex();
  o.blankRequestDate = CheckBox1->isChecked();
  return o;
}

void TInput3Pform::execute() {
  core::runHandler([this] {
    // The date range is checked first, even for number order, whose range box is hidden.
    if (!fromDate().isValid() || !toDate().isValid()) {
      core::ui().error(texts::kBadDate);
      return;
    }
    // Neither a department the check refused nor, for "単票印刷", a voucher
    // holding a line of a department the login does not open.
    const core::Access access = DM().access();
    // A voucher number that is not numeric gives 0 from toInt() and is checked as voucher 0.
    if (!departmentAccepted_ || (TanpyoF && !access.voucherAllowed(TanpyoNo.trimmed().toInt()))) {
      core::ui().information(core::Access::noRightText());
      return;
    }
    vouchers::voucherprint::Request request;
    request.options = options();
    request.from = fromDate();
    request.to = toDate();
    request.mode = mode_;
    request.department = department_;
    request.departmentText = departmentText_;
    request.apportionOffered = apportionOffered_;
    // Only the report's department name is read from DM() at run time; the rest come from the last
    // accepted department.
    request.reportDepartment = DM().CurBumonName;
    vouchers::voucherprint::run(*DM().dataSet(), request, this);
  });
}

void TInput3Pform::done(int result) {
  core::runHandler([this] {
    // Valid dates are written to the head record; invalid ones only raise the error, and the
    // dialog still closes.
    if (fromDate().isValid() && toDate().isValid())
      DM().writeDS_head(
          {{QStringLiteral("自期日"), fromDate()}, {QStringLiteral("至期日"), toDate()}});
    else
      core::ui().error(texts::kBadDate);
  });
  // A view-only login leaves the program folder's settings as they are.
  if (DM().access().mayWrite())
    core::runHandler([this] { vouchers::voucherprint::saveOptions(options()); });
  // Reached on every path, after the dates and options were stored or skipped.
  QDialog::done(result);
}
