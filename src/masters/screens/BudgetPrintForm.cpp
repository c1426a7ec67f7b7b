#include "masters/screens/BudgetPrintForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/SilentAbort.h"
#include "widgets/PrintParts.h"
#include "widgets/RadioGroup.h"

namespace masters {

BudgetPrintForm::BudgetPrintForm(int registId, const QString& remarksName, QWidget* parent)
    : QDialog(parent), registId_(registId) {
  const QStringList printOrNot = {QStringLiteral("印刷する"), QStringLiteral("印刷しない")};
  const QStringList yesNo = {QStringLiteral("する"), QStringLiteral("しない")};
  auto group = [this](const char* name, const QString& title, const QStringList& items) {
    return new widgets::RadioGroup(QLatin1String(name), title, items, this, int(items.size()));
  };
  RadioGroup1 = group("RadioGroup1", QStringLiteral("０円の科目"), printOrNot);
  RadioGroup7 = group("RadioGroup7", QStringLiteral("大科目の0円"), printOrNot);
  RadioGroup2 = new widgets::RadioGroup(
      QStringLiteral("RadioGroup2"), QStringLiteral("印刷範囲"),
      {QStringLiteral("全ての科目"), QStringLiteral("小科目は表示しない"),
       QStringLiteral("準大科目以上を表示"), QStringLiteral("大科目以上を表示")},
      this);
  RadioGroup4 = group("RadioGroup4", QStringLiteral("０円の表示"), yesNo);
  RemarksGroup = new widgets::RadioGroup(remarksName, QStringLiteral("摘要欄の印刷"),
                                         {QStringLiteral("あり"), QStringLiteral("なし")}, this, 2);
  RadioGroup8 = group("RadioGroup8", QStringLiteral("大科目の網掛け"), yesNo);
  RadioGroup12 = group("RadioGroup12", QStringLiteral("法人名の表示"), yesNo);
  RadioGroup13 = group("RadioGroup13", QStringLiteral("部門名の表示"), yesNo);
  RadioGroup14 = group("RadioGroup14", QStringLiteral("打出し日の表示"), yesNo);

  QGridLayout* sizes = widgets::sizeBoxes(Edit1, Edit2);

  grid_ = new QGridLayout;
  grid_->addWidget(RadioGroup1, 1, 0);
  grid_->addWidget(RadioGroup7, 2, 0);
  grid_->addWidget(RadioGroup2, 0, 1, 3, 1);
  grid_->addWidget(RadioGroup4, 0, 2);
  grid_->addWidget(RemarksGroup, 1, 2);
  grid_->addWidget(RadioGroup8, 2, 2);
  grid_->addWidget(RadioGroup12, 0, 3);
  grid_->addWidget(RadioGroup13, 1, 3);
  grid_->addWidget(RadioGroup14, 2, 3);
  grid_->setRowStretch(3, 1);

  buttons_ = new QHBoxLayout;
  auto* bottom = new QHBoxLayout;
  bottom->addLayout(sizes);
  bottom->addStretch(1);
  bottom->addLayout(buttons_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid_, 1);
  layout->addLayout(bottom);

  // "大科目の0円" comes and goes with "０円の科目" and keeps its place.
  widgets::keepPlaces({RadioGroup7});
  connect(RadioGroup1, &widgets::RadioGroup::itemIndexChanged, this,
          &BudgetPrintForm::zeroRowsClick);
  connect(RadioGroup4, &widgets::RadioGroup::itemIndexChanged, this,
          &BudgetPrintForm::zeroRowsClick);

  // FormShow: the options of the Regist row.
  core::runHandler([this] { stored_ = masters::budgetprint::loadOptions(registId_); });
  RadioGroup1->setItemIndex(stored_.zeroRows);
  RadioGroup7->setItemIndex(stored_.largeZero);
  RadioGroup2->setItemIndex(stored_.range);
  RadioGroup4->setItemIndex(stored_.zeroDisplay);
  RemarksGroup->setItemIndex(stored_.remarks);
  RadioGroup8->setItemIndex(stored_.shading);
  RadioGroup12->setItemIndex(stored_.showOrganisation);
  RadioGroup13->setItemIndex(stored_.showDepartment);
  RadioGroup14->setItemIndex(stored_.showDate);
  Edit1->setText(stored_.spacing);
  Edit2->setText(stored_.fontSize);
  zeroRowsClick();
}

void BudgetPrintForm::addChoice(QWidget* choice) { grid_->addWidget(choice, 0, 0); }

QPushButton* BudgetPrintForm::addButton(const char* name, const QString& text) {
  auto* b = new QPushButton(text, this);
  b->setObjectName(QLatin1String(name));
  b->setMinimumHeight(32);
  buttons_->addWidget(b);
  return b;
}

void BudgetPrintForm::zeroRowsClick() { RadioGroup7->setVisible(RadioGroup1->itemIndex() != 0); }

masters::budgetprint::Options BudgetPrintForm::options() const {
  masters::budgetprint::Options o = stored_;
  o.zeroRows = RadioGroup1->itemIndex();
  o.largeZero = RadioGroup7->itemIndex();
  o.range = RadioGroup2->itemIndex();
  o.zeroDisplay = RadioGroup4->itemIndex();
  o.remarks = RemarksGroup->itemIndex();
  o.shading = RadioGroup8->itemIndex();
  o.showOrganisation = RadioGroup12->itemIndex();
  o.showDepartment = RadioGroup13->itemIndex();
  o.showDate = RadioGroup14->itemIndex();
  o.spacing = Edit1->text();
  o.fontSize = Edit2->text();
  return o;
}

void BudgetPrintForm::done(int result) {
  // FormClose: the options back into the Regist row.
  core::runHandler([this] { masters::budgetprint::saveOptions(registId_, options()); });
  QDialog::done(result);
}

}  // namespace masters
