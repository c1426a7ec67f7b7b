/*
 * Sets up the budget-statement print form and sends its two print buttons to budgetprint::run for
 * department bId_. The statement choice in RadioGroup3 decides what Button1 prints and whether
 * Button2 is shown. statementClick has to run after every change of that choice; the constructor,
 * the itemIndexChanged connection and setStatement each see to it.
 */
#include "masters/screens/U_yosanPForm.h"

#include <QPushButton>

#include "core/services/SilentAbort.h"
#include "core/session/TDM.h"
#include "widgets/PrintParts.h"
#include "widgets/RadioGroup.h"

using namespace masters;

namespace po = widgets::printform;

TyosanPForm::TyosanPForm(int bId, QWidget* parent)
    : BudgetPrintForm(masters::budgetprint::kStatementRegistId, parent), bId_(bId) {
  setUp({.name = "yosanPForm",
         .title = "予算書印刷",
         .remarksName = "RadioGroup6",
         .choice =
             po::Options{"RadioGroup3", "", {"当年度予算書", "次年度予算書"}, 2}.into(RadioGroup3),
         .buttons = {po::Button{"Button1", "印　刷　Ａ"}.into(Button1),
                     po::Button{"Button2", "印　刷　Ｂ"}.into(Button2),
                     po::Button{"BitBtn1", "閉じる"}.into(BitBtn1)},
         .size = {770, 350}});

  // "印　刷　Ｂ" comes and goes with the statement and keeps its place.
  widgets::keepPlaces({Button2});
  connect(RadioGroup3, &widgets::RadioGroup::itemIndexChanged, this, &TyosanPForm::statementClick);
  connect(Button1, &QPushButton::clicked, this, [this] {
    // Index 1 is "次年度予算書"; any other index prints this year's statement.
    print(RadioGroup3->itemIndex() == 1 ? masters::budgetprint::NextYear
                                        : masters::budgetprint::ThisYear);
  });
  connect(Button2, &QPushButton::clicked, this, [this] { print(masters::budgetprint::Revisions); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  // Sets Button2's visibility for the initial choice before the form is first shown.
  statementClick();
}

void TyosanPForm::setStatement(int index) {
  RadioGroup3->setItemIndex(index);
  // Button2 is refreshed here as well, so the opener's preset takes effect whether or not
  // setItemIndex emits itemIndexChanged.
  statementClick();
}

void TyosanPForm::statementClick() { Button2->setVisible(RadioGroup3->itemIndex() == 0); }

void TyosanPForm::print(masters::budgetprint::Statement s) {
  // "印　刷　Ｂ" is this year's only, whatever the buttons show.
  if (s == masters::budgetprint::Revisions && RadioGroup3->itemIndex() != 0) return;
  // The form's options are read once, before the print runs; revision 1 is passed for every
  // statement this form prints.
  const masters::budgetprint::Options o = options();
  core::runHandler(
      [&] { masters::budgetprint::run(*DM().dataSet(), DM().scope(), s, o, bId_, 1, this); });
}
