#include "masters/screens/U_yosanPForm2.h"

#include <QPushButton>

#include "core/services/SilentAbort.h"
#include "core/session/TDM.h"
#include "widgets/RadioGroup.h"

using namespace masters;

namespace po = widgets::printform;

TyosanPForm2::TyosanPForm2(int bId, QWidget* parent)
    : BudgetPrintForm(masters::budgetprint::kRevisedRegistId, parent), bId_(bId) {
  setUp({.name = "yosanPForm2",
         .title = "補正予算書",
         .remarksName = "RadioGroup9",
         .choice =
             po::Options{"RadioGroup3",
                         "選　　択",
                         {"１次補正予算書", "２次補正予算書", "３次補正予算書", "４次補正予算書"},
                         2}
                 .into(RadioGroup3),
         .buttons = {po::Button{"Button1", "実　　行"}.into(Button1),
                     po::Button{"BitBtn1", "キャンセル"}.into(BitBtn1)},
         .size = {717, 380}});
  connect(Button1, &QPushButton::clicked, this, &TyosanPForm2::print);
  // Cancel rejects here, while the statement form's close button accepts.
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TyosanPForm2::print() {
  const masters::budgetprint::Options o = options();
  // Choice index 0 to 3 becomes revision 1 to 4. For example, "２次補正予算書" at index 1 gives revision
  // 2.
  const int revision = RadioGroup3->itemIndex() + 1;
  core::runHandler([&] {
    masters::budgetprint::run(*DM().dataSet(), DM().scope(), masters::budgetprint::Revised, o, bId_,
                              revision, this);
  });
}
