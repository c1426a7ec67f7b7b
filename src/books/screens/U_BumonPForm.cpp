#include "books/screens/U_BumonPForm.h"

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

TBumonPForm::TBumonPForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BumonPForm"));
  setWindowTitle(QStringLiteral("内訳表の印刷"));
  resize(715, 500);

  const QStringList printOrNot = {QStringLiteral("印刷する"), QStringLiteral("印刷しない")};
  const QStringList yesNo = {QStringLiteral("する"), QStringLiteral("しない")};
  QStringList titles;
  for (int slot : {7, 8, 11, 14}) titles << (hasDM() ? DM().SyohyoMei[size_t(slot)] : QString());
  RadioGroup1 = new widgets::RadioGroup(QStringLiteral("RadioGroup1"), QString(), titles, this);
  RadioGroup2 = new widgets::RadioGroup(QStringLiteral("RadioGroup2"), QStringLiteral("０円の科目"),
                                        printOrNot, this);
  RadioGroup3 = new widgets::RadioGroup(
      QStringLiteral("RadioGroup3"), QStringLiteral("印刷範囲"),
      {QStringLiteral("全ての科目"), QStringLiteral("小科目は表示しない"),
       QStringLiteral("準大科目以上を表示"), QStringLiteral("大科目以上を表示")},
      this);
  RadioGroup4 = new widgets::RadioGroup(QStringLiteral("RadioGroup4"),
                                        QStringLiteral("大科目の0円"), printOrNot, this);
  RadioGroup5 = new widgets::RadioGroup(QStringLiteral("RadioGroup5"), QStringLiteral("０円の表示"),
                                        yesNo, this, 2);
  RadioGroup6 = new widgets::RadioGroup(
      QStringLiteral("RadioGroup6"), QString(),
      {QStringLiteral("カラー表示する"), QStringLiteral("カラー表示しない")}, this);
  RadioGroup6->setVisible(false);
  RadioGroup7 = new widgets::RadioGroup(QStringLiteral("RadioGroup7"), QString(),
                                        {QStringLiteral("縦置"), QStringLiteral("横置")}, this, 2);
  RadioGroup8 =
      new widgets::RadioGroup(QStringLiteral("RadioGroup8"), QString(),
                              {QStringLiteral("A4用紙"), QStringLiteral("A3用紙")}, this, 2);
  RadioGroup9 =
      new widgets::RadioGroup(QStringLiteral("RadioGroup9"), QString(),
                              {QStringLiteral("指定しない"), QStringLiteral("任意指定")}, this, 2);
  RadioGroup10 =
      new widgets::RadioGroup(QStringLiteral("RadioGroup10"), QStringLiteral("表示部門"),
                              {QStringLiteral("すべて表示"), QStringLiteral("第３階層以上"),
                               QStringLiteral("第２階層以上"), QStringLiteral("第１階層のみ")},
                              this);
  RadioGroup11 =
      new widgets::RadioGroup(QStringLiteral("RadioGroup11"), QStringLiteral("ページ数の印刷"),
                              {QStringLiteral("す　る"), QStringLiteral("しない")}, this, 2);
  RadioGroup12 = new widgets::RadioGroup(QStringLiteral("RadioGroup12"),
                                         QStringLiteral("大科目の網掛"), yesNo, this, 2);

  Edit1 = form::numberBox(QStringLiteral("Edit1"), {.maxLength = 2, .maxWidth = 40});
  Edit2 = form::numberBox(QStringLiteral("Edit2"), {.maxLength = 2, .maxWidth = 40});
  Edit3 = form::numberBox(QStringLiteral("Edit3"), {.maxLength = 2, .maxWidth = 40});
  Edit4 = form::numberBox(QStringLiteral("Edit4"), {.maxLength = 2, .maxWidth = 40});
  Edit5 = form::numberBox(QStringLiteral("Edit5"), {.maxLength = 4, .maxWidth = 60});
  Edit3->setVisible(false);
  Edit5->setText(QStringLiteral("1"));
  auto* sizes = new QGridLayout;
  sizes->addWidget(new QLabel(QStringLiteral("行間隔　　　\n(標準　5mm)")), 0, 0);
  sizes->addWidget(Edit1, 0, 1);
  sizes->addWidget(new QLabel(QStringLiteral("フォントサイズ\n(標準　9)")), 1, 0);
  sizes->addWidget(Edit2, 1, 1);
  sizes->addWidget(new QLabel(QStringLiteral("左余白  mm")), 2, 0);
  sizes->addWidget(Edit4, 2, 1);
  auto* width = new QLabel(QStringLiteral("横幅"));
  width->setVisible(false);
  sizes->addWidget(width, 3, 0);
  sizes->addWidget(Edit3, 3, 1);
  sizes->setColumnStretch(2, 1);
  auto* pages = new QHBoxLayout;
  pages->addWidget(new QLabel(QStringLiteral("開始ページ番号")));
  pages->addWidget(Edit5);
  pages->addStretch();

  Button1 = form::button(QStringLiteral("Button1"), QStringLiteral("印　　　刷"), nullptr,
                         {.minHeight = 40, .autoDefault = std::nullopt});
  Button2 = form::button(QStringLiteral("Button2"), QStringLiteral("印刷\n部門数が多い場合"),
                         nullptr, {.minHeight = 40, .autoDefault = std::nullopt});
  BitBtn1 = form::button(QStringLiteral("BitBtn1"), QStringLiteral("閉じる"), nullptr,
                         {.minHeight = 32, .autoDefault = std::nullopt});

  auto* left = new QVBoxLayout;
  left->addWidget(RadioGroup1);
  left->addWidget(RadioGroup9);
  left->addWidget(RadioGroup10);
  left->addStretch();
  auto* middle = new QVBoxLayout;
  middle->addWidget(RadioGroup2);
  middle->addWidget(RadioGroup4);
  middle->addWidget(RadioGroup5);
  middle->addWidget(RadioGroup3);
  middle->addWidget(RadioGroup12);
  middle->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(RadioGroup8);
  right->addWidget(RadioGroup7);
  right->addLayout(sizes);
  right->addWidget(RadioGroup11);
  right->addLayout(pages);
  right->addStretch();
  right->addWidget(Button1);
  right->addWidget(Button2);
  right->addWidget(BitBtn1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(middle);
  layout->addLayout(right);

  widgets::showWithSecondItem(RadioGroup2, RadioGroup4);
  widgets::showWithSecondItem(RadioGroup9, RadioGroup10);
  connect(RadioGroup1, &widgets::RadioGroup::itemIndexChanged, this,
          [this] { RadioGroup9->setVisible(true); });
  connect(Button1, &QPushButton::clicked, this, &TBumonPForm::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TBumonPForm::Button2Click);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  RadioGroup1->setItemIndex(0);
  RadioGroup9->setItemIndex(0);
  RadioGroup10->setItemIndex(0);
  RadioGroup11->setItemIndex(0);
  RadioGroup12->setItemIndex(0);
  RadioGroup10->setVisible(false);
  // The options that come and go keep their places: the buttons stay put.
  widgets::keepPlaces({RadioGroup9});
  core::runHandler([this] {
    const books::breakdownprint::Options o = books::breakdownprint::loadOptions();
    RadioGroup2->setItemIndex(o.zeroRows);
    RadioGroup3->setItemIndex(o.range);
    RadioGroup4->setItemIndex(o.largeZero);
    RadioGroup5->setItemIndex(o.zeroDisplay);
    RadioGroup7->setItemIndex(o.orientation);
    RadioGroup8->setItemIndex(o.paper);
    Edit1->setText(o.spacing);
    Edit2->setText(o.fontSize);
    Edit3->setText(o.width);
    Edit4->setText(o.margin);
    RadioGroup4->setVisible(o.zeroRows == 1);
  });
  // The department colours are off at every opening.
  RadioGroup6->setItemIndex(1);
}

void TBumonPForm::setReport(int report) { RadioGroup1->setItemIndex(report); }

books::breakdownprint::Options TBumonPForm::options() const {
  books::breakdownprint::Options o;
  o.report = RadioGroup1->itemIndex();
  o.zeroRows = RadioGroup2->itemIndex();
  o.range = RadioGroup3->itemIndex();
  o.largeZero = RadioGroup4->itemIndex();
  o.zeroDisplay = RadioGroup5->itemIndex();
  o.colour = RadioGroup6->itemIndex();
  o.orientation = RadioGroup7->itemIndex();
  o.paper = RadioGroup8->itemIndex();
  o.spacing = Edit1->text();
  o.fontSize = Edit2->text();
  o.width = Edit3->text();
  o.margin = Edit4->text();
  o.levelMode = RadioGroup9->itemIndex();
  o.levels = RadioGroup10->itemIndex();
  o.pageNumbers = RadioGroup11->itemIndex();
  o.startPage = Edit5->text();
  o.shading = RadioGroup12->itemIndex();
  return o;
}

books::breakdownprint::Options TBumonPForm::printOptions() {
  books::breakdownprint::Options o = options();
  // "指定しない": the level choice follows the reported department's first level.
  const std::vector<books::breakdownprint::Column> money = books::breakdownprint::moneyColumns();
  o.levels = books::breakdownprint::levelChoice(o, money.empty() ? 0 : money.front().level);
  RadioGroup10->setItemIndex(o.levels);
  return o;
}

void TBumonPForm::Button1Click() {
  core::runHandler([this] { books::breakdownprint::runList(printOptions(), this); });
}

void TBumonPForm::Button2Click() {
  core::runHandler([this] { books::breakdownprint::runCrossTab(printOptions(), this); });
}

void TBumonPForm::done(int result) {
  core::runHandler([this] { books::breakdownprint::saveOptions(options()); });
  QDialog::done(result);
}
