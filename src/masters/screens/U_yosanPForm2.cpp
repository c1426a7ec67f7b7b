#include "masters/screens/U_yosanPForm2.h"

#include <QPushButton>

#include "core/SilentAbort.h"
#include "widgets/RadioGroup.h"

using namespace masters;

TyosanPForm2::TyosanPForm2(int bId, QWidget* parent)
    : BudgetPrintForm(masters::budgetprint::kRevisedRegistId, QStringLiteral("RadioGroup9"),
                      parent),
      bId_(bId) {
  setObjectName(QStringLiteral("yosanPForm2"));
  setWindowTitle(QStringLiteral("補正予算書"));
  RadioGroup3 =
      new widgets::RadioGroup(QStringLiteral("RadioGroup3"), QStringLiteral("選　　択"),
                              {QStringLiteral("１次補正予算書"), QStringLiteral("２次補正予算書"),
                               QStringLiteral("３次補正予算書"), QStringLiteral("４次補正予算書")},
                              this, 2);
  addChoice(RadioGroup3);

  Button1 = addButton("Button1", QStringLiteral("実　　行"));
  BitBtn1 = addButton("BitBtn1", QStringLiteral("キャンセル"));
  connect(Button1, &QPushButton::clicked, this, &TyosanPForm2::print);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  resize(717, 380);
}

void TyosanPForm2::print() {
  const masters::budgetprint::Options o = options();
  const int revision = RadioGroup3->itemIndex() + 1;
  core::runHandler(
      [&] { masters::budgetprint::run(masters::budgetprint::Revised, o, bId_, revision, this); });
}
