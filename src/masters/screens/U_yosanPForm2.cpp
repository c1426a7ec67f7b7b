#include "masters/screens/U_yosanPForm2.h"

#include <QPushButton>

#include "core/SilentAbort.h"
#include "widgets/RadioGroup.h"

using namespace masters;

TyosanPForm2::TyosanPForm2(int bId, QWidget* parent)
    : BudgetPrintForm(
          masters::budgetprint::kRevisedRegistId,
          {.name = "yosanPForm2",
           .title = "補正予算書",
           .remarksName = "RadioGroup9",
           .choice = {"RadioGroup3",
                      "選　　択",
                      {"１次補正予算書", "２次補正予算書", "３次補正予算書", "４次補正予算書"},
                      2},
           .buttons = {{"Button1", "実　　行"}, {"BitBtn1", "キャンセル"}},
           .size = {717, 380}},
          parent),
      bId_(bId) {
  RadioGroup3 = group("RadioGroup3");
  Button1 = button("Button1");
  BitBtn1 = button("BitBtn1");
  connect(Button1, &QPushButton::clicked, this, &TyosanPForm2::print);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TyosanPForm2::print() {
  const masters::budgetprint::Options o = options();
  const int revision = RadioGroup3->itemIndex() + 1;
  core::runHandler(
      [&] { masters::budgetprint::run(masters::budgetprint::Revised, o, bId_, revision, this); });
}
