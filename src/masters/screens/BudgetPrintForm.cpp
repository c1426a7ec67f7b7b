/*
 * Builds the dialog that the two budget print forms share. setUp lays out the common option groups
 * and the spacing and font size boxes, together with each form's own choice and buttons, and then
 * copies the options loaded from the Regist row into them. options() starts from that loaded copy
 * and overwrites it with every control, so fields that have no control here keep their loaded
 * values. done writes the result back unless the login is view-only. setUp fills the widget
 * members, so it must run before options() or done.
 */
#include "masters/screens/BudgetPrintForm.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/services/SilentAbort.h"
#include "core/session/TDM.h"
#include "widgets/RadioGroup.h"

namespace po = widgets::printform;

namespace masters {

BudgetPrintForm::BudgetPrintForm(int registId, QWidget* parent)
    : PrintOptionsForm(parent), registId_(registId) {}

void BudgetPrintForm::setUp(const Own& own) {
  const QStringList printOrNot = po::printOrNot();
  const QStringList yesNo = po::yesNo();
  // The options of two items side by side.
  const auto pair = [](const char* name, const char* title, const QStringList& items) {
    return po::Options{QString::fromUtf8(name), QString::fromUtf8(title), items, 2};
  };
  // Each part's into names the member it fills, so pointers such as RadioGroup1 are usable only
  // after build below; the quoted object names are what the layout cells refer to.
  std::vector<po::Part> parts = {
      pair("RadioGroup1", "０円の科目", printOrNot).into(RadioGroup1),
      pair("RadioGroup7", "大科目の0円", printOrNot).into(RadioGroup7),
      po::Options{"RadioGroup2", "印刷範囲", po::accountRanges()}.into(RadioGroup2),
      pair("RadioGroup4", "０円の表示", yesNo).into(RadioGroup4),
      po::Options{own.remarksName, "摘要欄の印刷", {"あり", "なし"}, 2}.into(RemarksGroup),
      pair("RadioGroup8", "大科目の網掛け", yesNo).into(RadioGroup8),
      pair("RadioGroup12", "法人名の表示", yesNo).into(RadioGroup12),
      pair("RadioGroup13", "部門名の表示", yesNo).into(RadioGroup13),
      pair("RadioGroup14", "打出し日の表示", yesNo).into(RadioGroup14),
      po::spacingBox().into(Edit1),
      po::fontSizeBox().into(Edit2),
      own.choice};
  // Own buttons are added after the fixed parts and collected into one row, which goes at the
  // right of the size boxes after a stretch.
  po::Layout buttons = po::row({});
  for (po::Button b : own.buttons) {
    // b is a copy, so own keeps its buttons as given; every button here gets a minimum height of
    // 32 and an unset autoDefault, whatever look it came with.
    b.look = {.minHeight = 32, .autoDefault = std::nullopt};
    parts.push_back(b);
    buttons.entries.push_back(b.name);
  }
  // The choice and the groups fill a grid, with RadioGroup2 placed at (0, 1) with a span of 3 by
  // 1; the grid takes weight 1 in the column, and the row of boxes and buttons sits under it.
  build({.name = own.name,
         .title = own.title,
         .parts = parts,
         .layout = po::column(
             {po::weighted(
                  po::grid({po::cell(0, 0, own.choice.name), po::cell(1, 0, "RadioGroup1"),
                            po::cell(2, 0, "RadioGroup7"), po::cell(0, 1, "RadioGroup2", 3, 1),
                            po::cell(0, 2, "RadioGroup4"), po::cell(1, 2, own.remarksName),
                            po::cell(2, 2, "RadioGroup8"), po::cell(0, 3, "RadioGroup12"),
                            po::cell(1, 3, "RadioGroup13"), po::cell(2, 3, "RadioGroup14")},
                           {}, {{3, 1}}),
                  1),
              po::row({po::sizeBoxes(), po::stretch(1), buttons})}),
         .size = own.size,
         // "大科目の0円" comes and goes with "０円の科目" and keeps its place.
         .keepPlaces = {"RadioGroup7"}});

  // Changes to either group re-run zeroRowsClick, though its result depends only on RadioGroup1.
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
  // Called directly so RadioGroup7's visibility matches the loaded zeroRows, whether or not the
  // setItemIndex calls emitted a change.
  zeroRowsClick();
}

// Index 0 hides the group and any other index shows it; for example, zeroRows 1 shows it.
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

// Only ViewOnly == 0 saves; any other value skips saveOptions, and the dialog still closes with
// result.
void BudgetPrintForm::done(int result) {
  // FormClose: the options back into the Regist row.
  // A view-only login stores no setting: the options hold for this print.
  if (DM().ViewOnly == 0)
    core::runHandler([this] { masters::budgetprint::saveOptions(registId_, options()); });
  QDialog::done(result);
}

}  // namespace masters
