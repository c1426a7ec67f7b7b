#include "books/screens/U_tukibetuPForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "books/screens/ListParts.h"
#include "core/SilentAbort.h"
#include "core/TDM.h"
#include "widgets/FormBuilder.h"
#include "widgets/PrintParts.h"
#include "widgets/RadioGroup.h"

namespace form = widgets::form;

using namespace books;

TtukibetuPForm::TtukibetuPForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("tukibetuPForm"));
  setWindowTitle(QStringLiteral("月別集計の印刷"));
  resize(714, 386);

  const QStringList printOrNot = {QStringLiteral("印刷する"), QStringLiteral("印刷しない")};
  const QStringList yesNo = {QStringLiteral("する"), QStringLiteral("しない")};
  RadioGroup3 = new widgets::RadioGroup(
      QStringLiteral("RadioGroup3"), QString(),
      {books::monthlyprint::statementCaption(0), books::monthlyprint::statementCaption(1),
       books::monthlyprint::statementCaption(2)},
      this);
  RadioGroup1 = new widgets::RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("０円の科目"),
                                        printOrNot, this);
  RadioGroup7 = new widgets::RadioGroup(QStringLiteral("RadioGroup7"),
                                        QStringLiteral("大科目の0円"), printOrNot, this);
  RadioGroup8 = new widgets::RadioGroup(QStringLiteral("RadioGroup8"), QStringLiteral("０円の表示"),
                                        yesNo, this);
  RadioGroup4 = new widgets::RadioGroup(QStringLiteral("RadioGroup4"),
                                        QStringLiteral("大科目の網掛け"), yesNo, this);
  RadioGroup2 = new widgets::RadioGroup(
      QStringLiteral("RadioGroup2"), QStringLiteral("印刷範囲"),
      {QStringLiteral("全ての科目"), QStringLiteral("小科目は表示しない"),
       QStringLiteral("準大科目以上を表示"), QStringLiteral("大科目以上を表示")},
      this);
  RadioGroup5 =
      new widgets::RadioGroup(QStringLiteral("RadioGroup5"), QString(),
                              {QStringLiteral("A4用紙"), QStringLiteral("A3用紙")}, this, 2);
  RadioGroup6 = new widgets::RadioGroup(QStringLiteral("RadioGroup6"), QString(),
                                        {QStringLiteral("縦置"), QStringLiteral("横置")}, this, 2);
  RadioGroup9 =
      new widgets::RadioGroup(QStringLiteral("RadioGroup9"), QString(),
                              {QStringLiteral("月別増減"), QStringLiteral("月別累計")}, this, 2);
  RadioGroup9->setVisible(false);

  Edit1 = form::numberBox(QStringLiteral("Edit1"), {.maxLength = 2, .maxWidth = 40});
  Edit2 = form::numberBox(QStringLiteral("Edit2"), {.maxLength = 2, .maxWidth = 40});
  Edit3 = form::numberBox(QStringLiteral("Edit3"), {.maxLength = 2, .maxWidth = 40});
  Edit4 = form::numberBox(QStringLiteral("Edit4"), {.maxLength = 2, .maxWidth = 40});
  Edit3->setVisible(false);
  auto* sizes = new QGridLayout;
  sizes->addWidget(new QLabel(QStringLiteral("行間隔")), 0, 0);
  sizes->addWidget(Edit1, 0, 1);
  sizes->addWidget(new QLabel(QStringLiteral("(標準　5mm)")), 0, 2);
  sizes->addWidget(new QLabel(QStringLiteral("フォントサイズ")), 1, 0);
  sizes->addWidget(Edit2, 1, 1);
  sizes->addWidget(new QLabel(QStringLiteral("(標準　8)")), 1, 2);
  sizes->addWidget(new QLabel(QStringLiteral("左余白  mm")), 2, 0);
  sizes->addWidget(Edit4, 2, 1);
  sizes->setColumnStretch(3, 1);

  Button2 = form::button(QStringLiteral("Button2"), QStringLiteral("印　　刷"), nullptr,
                         {.minHeight = 32, .autoDefault = std::nullopt});
  BitBtn1 = form::button(QStringLiteral("BitBtn1"), QStringLiteral("閉じる"), nullptr,
                         {.minHeight = 32, .autoDefault = std::nullopt});

  auto* left = new QVBoxLayout;
  left->addWidget(RadioGroup3);
  left->addWidget(RadioGroup1);
  left->addWidget(RadioGroup7);
  left->addWidget(RadioGroup8);
  left->addStretch();
  auto* middle = new QVBoxLayout;
  middle->addWidget(RadioGroup4);
  middle->addWidget(RadioGroup2);
  middle->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(RadioGroup5);
  right->addWidget(RadioGroup6);
  right->addLayout(sizes);
  right->addStretch();
  right->addWidget(Button2);
  right->addWidget(BitBtn1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(middle);
  layout->addLayout(right);

  // "大科目の0円" comes and goes with "０円の科目" and keeps its place.
  widgets::showWithSecondItem(RadioGroup1, RadioGroup7);
  connect(Button2, &QPushButton::clicked, this, &TtukibetuPForm::Button2Click);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  core::runHandler([this] {
    const books::monthlyprint::Options o = books::monthlyprint::loadOptions();
    RadioGroup1->setItemIndex(o.zeroRows);
    RadioGroup7->setItemIndex(o.largeZero);
    RadioGroup8->setItemIndex(o.zeroDisplay);
    RadioGroup4->setItemIndex(o.shading);
    RadioGroup2->setItemIndex(o.range);
    RadioGroup5->setItemIndex(o.paper);
    RadioGroup6->setItemIndex(o.orientation);
    Edit1->setText(o.spacing);
    Edit2->setText(o.fontSize);
    Edit3->setText(o.width);
    Edit4->setText(o.margin);
    RadioGroup7->setVisible(o.zeroRows == 1);
  });
}

void TtukibetuPForm::setMode(int mode) { RadioGroup9->setItemIndex(mode); }

void TtukibetuPForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  RadioGroup3->setItemTexts({books::monthlyprint::statementCaption(0),
                             books::monthlyprint::statementCaption(1),
                             books::monthlyprint::statementCaption(2)});
  RadioGroup3->setItemIndex(RG3);
  RadioGroup7->setVisible(RadioGroup1->itemIndex() == 1);
}

books::monthlyprint::Options TtukibetuPForm::options() const {
  books::monthlyprint::Options o;
  o.statement = RadioGroup3->itemIndex();
  o.mode = RadioGroup9->itemIndex();
  o.zeroRows = RadioGroup1->itemIndex();
  o.largeZero = RadioGroup7->itemIndex();
  o.zeroDisplay = RadioGroup8->itemIndex();
  o.shading = RadioGroup4->itemIndex();
  o.range = RadioGroup2->itemIndex();
  o.paper = RadioGroup5->itemIndex();
  o.orientation = RadioGroup6->itemIndex();
  o.spacing = Edit1->text();
  o.fontSize = Edit2->text();
  o.width = Edit3->text();
  o.margin = Edit4->text();
  return o;
}

void TtukibetuPForm::Button2Click() {
  RG3 = RadioGroup3->itemIndex();
  const books::monthlyprint::Options o = options();
  core::runHandler([&] { books::monthlyprint::run(o, this); });
}

void TtukibetuPForm::done(int result) {
  core::runHandler([this] { books::monthlyprint::saveOptions(options()); });
  QDialog::done(result);
}
