#include "masters/screens/U_yosanPForm.h"

#include <QPushButton>

#include "core/SilentAbort.h"
#include "widgets/PrintParts.h"
#include "widgets/RadioGroup.h"

using namespace masters;

TyosanPForm::TyosanPForm(int bId, QWidget* parent)
    : BudgetPrintForm(masters::budgetprint::kStatementRegistId, QStringLiteral("RadioGroup6"),
                      parent),
      bId_(bId) {
  setObjectName(QStringLiteral("yosanPForm"));
  setWindowTitle(QStringLiteral("予算書印刷"));
  RadioGroup3 = new widgets::RadioGroup(
      QStringLiteral("RadioGroup3"), QString(),
      {QStringLiteral("当年度予算書"), QStringLiteral("次年度予算書")}, this, 2);
  addChoice(RadioGroup3);

  Button1 = addButton("Button1", QStringLiteral("印　刷　Ａ"));
  Button2 = addButton("Button2", QStringLiteral("印　刷　Ｂ"));
  BitBtn1 = addButton("BitBtn1", QStringLiteral("閉じる"));

  // "印　刷　Ｂ" comes and goes with the statement and keeps its place.
  widgets::keepPlaces({Button2});
  connect(RadioGroup3, &widgets::RadioGroup::itemIndexChanged, this, &TyosanPForm::statementClick);
  connect(Button1, &QPushButton::clicked, this, [this] {
    print(RadioGroup3->itemIndex() == 1 ? masters::budgetprint::NextYear
                                        : masters::budgetprint::ThisYear);
  });
  connect(Button2, &QPushButton::clicked, this, [this] { print(masters::budgetprint::Revisions); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  statementClick();
  resize(770, 350);
}

void TyosanPForm::setStatement(int index) {
  RadioGroup3->setItemIndex(index);
  statementClick();
}

void TyosanPForm::statementClick() { Button2->setVisible(RadioGroup3->itemIndex() == 0); }

void TyosanPForm::print(masters::budgetprint::Statement s) {
  // "印　刷　Ｂ" is this year's only, whatever the buttons show.
  if (s == masters::budgetprint::Revisions && RadioGroup3->itemIndex() != 0) return;
  const masters::budgetprint::Options o = options();
  core::runHandler([&] { masters::budgetprint::run(s, o, bId_, 1, this); });
}
