#include "vouchers/screens/U_Input3Pform.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "core/SilentAbort.h"
#include "core/TDM.h"
#include "core/Ui.h"
#include "core/WebAddresses.h"
#include "vouchers/print/PeriodSpins.h"
#include "vouchers/print/VoucherFormDepartment.h"
#include "vouchers/print/VoucherPages.h"
#include "vouchers/print/VoucherPrintTexts.h"
#include "widgets/LibEdit.h"
#include "widgets/LibMail.h"
#include "widgets/PrintParts.h"
#include "widgets/RadioGroup.h"

using namespace vouchers;

namespace {

namespace texts = vouchers::voucherpages::texts;

TLibEdit* rangeBox(const QString& name) {
  auto* e = new TLibEdit;
  e->setObjectName(name);
  e->setMinimumWidth(90);
  return e;
}

QString g_single;  // presetSingle's voucher

}  // namespace

void TInput3Pform::presetSingle(const QString& number) { g_single = number; }

TInput3Pform::TInput3Pform(QWidget* parent) : QDialog(parent) {
  if (!g_single.isEmpty()) {
    TanpyoF = true;
    TanpyoNo = g_single;
  }
  setObjectName(QStringLiteral("Input3Pform"));
  setWindowTitle(texts::kCaption);

  ComboBox1 = new QComboBox;
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setMinimumWidth(200);
  auto* departmentBox = new QGroupBox(QStringLiteral("会計部門の選択"));
  departmentBox->setObjectName(QStringLiteral("GroupBoxBumon"));
  (new QHBoxLayout(departmentBox))->addWidget(ComboBox1);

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
  numbers->addWidget(new QLabel(QStringLiteral("～")));
  numbers->addWidget(LibEdit2);
  numbers->addStretch();

  const QStringList yesNo = {QStringLiteral("する"), QStringLiteral("しない")};
  const QStringList withOrNot = {QStringLiteral("あり"), QStringLiteral("なし")};
  RadioGroup1 = new widgets::RadioGroup(QStringLiteral("RadioGroup1"),
                                        QStringLiteral("選　　　　択"), texts::kLayouts, this);
  RadioGroup2 =
      new widgets::RadioGroup(QStringLiteral("RadioGroup2"), QStringLiteral("整列順"),
                              {QStringLiteral("日付順"), QStringLiteral("伝票番号順")}, this);
  RadioGroup3 =
      new widgets::RadioGroup(QStringLiteral("RadioGroup3"), QStringLiteral("相手方表示"),
                              {QStringLiteral("摘要名上段"), QStringLiteral("摘要名下段")}, this);
  RadioGroup4 = new widgets::RadioGroup(QStringLiteral("RadioGroup4"),
                                        QStringLiteral("摘要欄の部門名表示"), withOrNot, this);
  RadioGroup5 = new widgets::RadioGroup(QStringLiteral("RadioGroup5"),
                                        QStringLiteral("伝票番号の印刷"), yesNo, this);
  RadioGroup6 = new widgets::RadioGroup(QStringLiteral("RadioGroup6"), QStringLiteral("領収書表示"),
                                        withOrNot, this);
  RadioGroup7 = new widgets::RadioGroup(QStringLiteral("RadioGroup7"),
                                        QStringLiteral("入金・出金・振替別表示"),
                                        {QStringLiteral("なし"), QStringLiteral("あり")}, this);
  RadioGroup8 = new widgets::RadioGroup(QStringLiteral("RadioGroup8"),
                                        QStringLiteral("自動按分表示"), yesNo, this);
  RadioGroup9 = new widgets::RadioGroup(QStringLiteral("RadioGroup9"),
                                        QStringLiteral("法人名の表示"), yesNo, this);
  CheckBox1 = new QCheckBox(QStringLiteral("伺い日付を空白にする"));
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  // The forms by kind, with the budget and the payment request come with
  // their own templates; until then their layouts cannot be chosen.
  for (int layout = 0; layout < vouchers::voucherpages::kLayoutCount; ++layout)
    if (!vouchers::voucherprint::hasTemplate(layout))
      if (auto* b = RadioGroup1->findChild<QAbstractButton*>(
              QStringLiteral("RadioGroup1_%1").arg(layout)))
        b->setEnabled(false);

  BitBtn1 = new QPushButton(texts::kRun);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setMinimumHeight(34);
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("閉じる"));
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setMinimumHeight(34);
  HelpPanel = new QLabel(QStringLiteral("<a href=\"#\">仕訳印刷について</a>"));
  HelpPanel->setObjectName(QStringLiteral("HelpPanel"));
  HelpPanel->setTextFormat(Qt::RichText);

  // The options that come and go with the order, the layout and the
  // department keep their places; the date and number ranges share one.
  widgets::keepPlaces(
      {GroupBox1, GroupBox2, RadioGroup3, RadioGroup6, RadioGroup7, RadioGroup8, CheckBox1});
  auto* range = new QGridLayout;
  range->addWidget(GroupBox1, 0, 0);
  range->addWidget(GroupBox2, 0, 0);
  auto* left = new QVBoxLayout;
  left->addWidget(departmentBox);
  left->addWidget(RadioGroup2);
  left->addLayout(range);
  left->addWidget(RadioGroup1);
  left->addStretch();
  auto* right = new QVBoxLayout;
  for (QWidget* w :
       std::initializer_list<QWidget*>{RadioGroup7, RadioGroup8, RadioGroup4, RadioGroup5,
                                       RadioGroup9, RadioGroup6, RadioGroup3, CheckBox1})
    right->addWidget(w);
  right->addStretch();
  right->addWidget(HelpPanel);
  auto* options = new QHBoxLayout;
  options->addLayout(left, 3);
  options->addLayout(right, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(options);
  layout->addLayout(buttons);

  connect(RadioGroup1, &widgets::RadioGroup::itemIndexChanged, this, [this] { applyVisibility(); });
  connect(RadioGroup2, &widgets::RadioGroup::itemIndexChanged, this, [this] { applyVisibility(); });
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!settingUp_) departmentChanged(index);
  });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { execute(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
  connect(HelpPanel, &QLabel::linkActivated, this,
          [] { widgets::openHelp(core::site() + QStringLiteral("manual/denpyou_insatu.html")); });
  applyVisibility();
}

void TInput3Pform::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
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
    RadioGroup1->setItemIndex(vouchers::voucherprint::hasTemplate(o.layout) ? o.layout : 0);
    RadioGroup2->setItemIndex(o.order);
    RadioGroup3->setItemIndex(o.counterpart);
    RadioGroup4->setItemIndex(o.departmentName);
    RadioGroup5->setItemIndex(o.numberPrint);
    RadioGroup6->setItemIndex(o.receipt);
    RadioGroup7->setItemIndex(o.kinds);
    RadioGroup8->setItemIndex(o.apportion);
    RadioGroup9->setItemIndex(0);
    LibEdit1->setText(o.fromNo);
    LibEdit2->setText(o.toNo);
    if (TanpyoF) {
      RadioGroup2->setItemIndex(1);
      LibEdit1->setText(TanpyoNo);
      LibEdit2->setText(TanpyoNo);
    }
    // The current department's entry, applied as a choice of the list.
    settingUp_ = true;
    MemoCBInd = vouchers::voucherprint::fillDepartmentList(*ComboBox1);
    settingUp_ = false;
    departmentChanged(MemoCBInd);
    applyVisibility();
  });
}

void TInput3Pform::departmentChanged(int index) {
  if (index < 0) return;
  RadioGroup8->setVisible(false);
  apportionOffered_ = false;
  vouchers::voucherprint::DepartmentChange change;
  const bool done = core::runHandler([&] {
    change = vouchers::voucherprint::changeDepartment(ComboBox1->itemData(index).toInt());
  });
  if (!done || !change.found) return;
  RadioGroup8->setVisible(change.offerApportion);
  if (change.accepted) {
    apportionOffered_ = change.offerApportion;
    departmentText_ = change.departmentText;
    MemoCBInd = index;
    return;
  }
  // Refused: back to the entry shown before, as it was.
  settingUp_ = true;
  ComboBox1->setCurrentIndex(MemoCBInd);
  settingUp_ = false;
  const int previous = ComboBox1->itemData(MemoCBInd).toInt();
  RadioGroup8->setVisible(previous <= 0 || DM().BumonMode == 0);
  apportionOffered_ = RadioGroup8->isVisibleTo(this);
}

void TInput3Pform::applyVisibility() {
  const int layout = RadioGroup1->itemIndex();
  const bool byNumber = RadioGroup2->itemIndex() == 1;
  GroupBox1->setVisible(!byNumber);
  GroupBox2->setVisible(byNumber);
  RadioGroup3->setVisible(layout == vouchers::voucherpages::ByKind);
  RadioGroup6->setVisible(layout == vouchers::voucherpages::A4Twenty);
  RadioGroup7->setVisible(layout >= 0 && layout <= vouchers::voucherpages::A5One);
  CheckBox1->setVisible(layout == vouchers::voucherpages::Request);
}

void TInput3Pform::setDates(const QDate& from, const QDate& to) { period_.set(from, to); }

QDate TInput3Pform::fromDate() const { return period_.from(); }
QDate TInput3Pform::toDate() const { return period_.to(); }

vouchers::voucherprint::Options TInput3Pform::options() const {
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
    if (!fromDate().isValid() || !toDate().isValid()) {
      core::ui().error(texts::kBadDate);
      return;
    }
    vouchers::voucherprint::Request request;
    request.options = options();
    request.from = fromDate();
    request.to = toDate();
    request.mode = DM().BumonMode;
    request.department = DM().CurBumonCode;
    request.departmentText = departmentText_;
    request.apportionOffered = apportionOffered_;
    vouchers::voucherprint::run(request, this);
  });
}

void TInput3Pform::done(int result) {
  core::runHandler([this] {
    if (fromDate().isValid() && toDate().isValid())
      DM().writeDS_head(
          {{QStringLiteral("自期日"), fromDate()}, {QStringLiteral("至期日"), toDate()}});
    else
      core::ui().error(texts::kBadDate);
  });
  core::runHandler([this] { vouchers::voucherprint::saveOptions(options()); });
  QDialog::done(result);
}
