#include "masters/screens/U_kurikoshiPForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/SilentAbort.h"
#include "core/TDM.h"
#include "widgets/PrintParts.h"
#include "widgets/RadioGroup.h"

using namespace masters;

TkurikoshiPForm::TkurikoshiPForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("kurikoshiPForm"));
  setWindowTitle(QStringLiteral("kurikoshiPForm"));

  const QStringList printOrNot = {QStringLiteral("印刷する"), QStringLiteral("印刷しない")};
  const QStringList yesNo = {QStringLiteral("する"), QStringLiteral("しない")};
  RadioGroup1 = new widgets::RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("０円の科目"),
                                        printOrNot, this);
  RadioGroup2 =
      new widgets::RadioGroup(QStringLiteral("RadioGroup2"), QStringLiteral("印刷範囲"),
                              {QStringLiteral("すべて印刷"), QStringLiteral("小科目を除く"),
                               QStringLiteral("準大科目以上"), QStringLiteral("大科目以上")},
                              this);
  RadioGroup3 = new widgets::RadioGroup(QStringLiteral("RadioGroup3"),
                                        QStringLiteral("大科目の0円"), printOrNot, this);
  RadioGroup4 = new widgets::RadioGroup(QStringLiteral("RadioGroup4"), QStringLiteral("０円の表示"),
                                        yesNo, this);
  RadioGroup5 = new widgets::RadioGroup(QStringLiteral("RadioGroup5"),
                                        QStringLiteral("大科目の網掛け"), yesNo, this);

  QGridLayout* sizes = widgets::sizeBoxes(Edit1, Edit2);

  Button1 = new QPushButton(QStringLiteral("印　   刷"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setMinimumHeight(32);
  BitBtn1 = new QPushButton(QStringLiteral("閉じる"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setMinimumHeight(32);
  BitBtn1->setAutoDefault(false);

  auto* left = new QVBoxLayout;
  left->addWidget(RadioGroup1);
  left->addWidget(RadioGroup3);
  left->addWidget(RadioGroup2);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(RadioGroup4);
  right->addWidget(RadioGroup5);
  right->addLayout(sizes);
  right->addStretch();
  auto* options = new QHBoxLayout;
  options->addLayout(left);
  options->addLayout(right);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(BitBtn1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(options);
  layout->addLayout(buttons);
  resize(540, 340);

  // "大科目の0円" comes and goes with "０円の科目" and keeps its place.
  widgets::showWithSecondItem(RadioGroup1, RadioGroup3);
  connect(Button1, &QPushButton::clicked, this, &TkurikoshiPForm::print);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  // FormShow: the stored options.
  core::runHandler([this] {
    const masters::kurikoshiprint::Options o = masters::kurikoshiprint::loadOptions();
    RadioGroup1->setItemIndex(o.zeroRows);
    RadioGroup2->setItemIndex(o.range);
    RadioGroup3->setItemIndex(o.largeZero);
    RadioGroup4->setItemIndex(o.zeroDisplay);
    RadioGroup5->setItemIndex(o.shading);
    Edit1->setText(o.spacing);
    Edit2->setText(o.fontSize);
  });
  RadioGroup3->setVisible(RadioGroup1->itemIndex() != 0);
}

masters::kurikoshiprint::Options TkurikoshiPForm::options() const {
  masters::kurikoshiprint::Options o;
  o.zeroRows = RadioGroup1->itemIndex();
  o.range = RadioGroup2->itemIndex();
  o.largeZero = RadioGroup3->itemIndex();
  o.zeroDisplay = RadioGroup4->itemIndex();
  o.shading = RadioGroup5->itemIndex();
  o.spacing = Edit1->text();
  o.fontSize = Edit2->text();
  return o;
}

void TkurikoshiPForm::print() {
  const masters::kurikoshiprint::Options o = options();
  core::runHandler([&] { masters::kurikoshiprint::run(o, DM().CurBumonCode, this); });
}

void TkurikoshiPForm::done(int result) {
  core::runHandler([this] { masters::kurikoshiprint::saveOptions(options()); });
  QDialog::done(result);
}
