#include "books/screens/U_kessansyoPForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "books/screens/ListParts.h"
#include "core/SilentAbort.h"
#include "widgets/FormBuilder.h"
#include "widgets/PrintParts.h"
#include "widgets/RadioGroup.h"

namespace form = widgets::form;

using namespace books;

namespace {

// The buttons of the form: Enter presses the default one as Qt decides.
const form::ButtonLook kButtonLook{.minHeight = 30, .autoDefault = std::nullopt};

}  // namespace

namespace sp = books::statementsprint;

TkessansyoPForm::TkessansyoPForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("kessansyoPForm"));
  setWindowTitle(QStringLiteral("決算書の印刷"));

  const QStringList printOrNot = {QStringLiteral("印刷する"), QStringLiteral("印刷しない")};
  const QStringList yesNo = {QStringLiteral("する"), QStringLiteral("しない")};
  const auto group = [this](int n, const QString& title, const QStringList& items) {
    return new widgets::RadioGroup(QStringLiteral("RadioGroup%1").arg(n), title, items, this);
  };
  RadioGroup1 = group(1, QStringLiteral("０円の科目"), printOrNot);
  RadioGroup2 = group(2, QStringLiteral("印刷範囲"),
                      {QStringLiteral("全ての科目"), QStringLiteral("小科目は表示しない"),
                       QStringLiteral("準大科目以上を表示"), QStringLiteral("大科目以上を表示")});
  RadioGroup3 = group(3, QStringLiteral("大科目の0円"), printOrNot);
  RadioGroup4 = group(4, QStringLiteral("大科目の網掛け"), yesNo);
  RadioGroup5 = group(5, QStringLiteral("０円の表示"), yesNo);
  RadioGroup6 = group(6, QString(), sp::statementItems());
  RadioGroup7 = group(7, QStringLiteral("ページ数の印刷"),
                      {QStringLiteral("す　る"), QStringLiteral("しない")});
  RadioGroup8 = group(8, QStringLiteral("法人名の表示"), yesNo);
  RadioGroup9 = group(9, QStringLiteral("部門名の表示"), yesNo);
  RadioGroup10 = group(10, QStringLiteral("打出し日の表示"), yesNo);

  Edit1 = form::numberBox(QStringLiteral("Edit1"), {.maxLength = 2, .maxWidth = 48});
  Edit2 = form::numberBox(QStringLiteral("Edit2"), {.maxLength = 2, .maxWidth = 48});
  Edit3 = form::numberBox(QStringLiteral("Edit3"), {.maxLength = 4, .maxWidth = 48});
  Edit4 = form::numberBox(QStringLiteral("Edit4"), {.maxLength = 2, .maxWidth = 48});
  auto* boxes = new QGridLayout;
  boxes->addWidget(new QLabel(QStringLiteral("開始ページ番号")), 0, 0);
  boxes->addWidget(Edit3, 0, 1);
  boxes->addWidget(new QLabel(QStringLiteral("行間隔　　　")), 1, 0);
  boxes->addWidget(Edit1, 1, 1);
  boxes->addWidget(new QLabel(QStringLiteral("(標準　5mm)")), 1, 2);
  boxes->addWidget(new QLabel(QStringLiteral("フォントサイズ")), 2, 0);
  boxes->addWidget(Edit2, 2, 1);
  boxes->addWidget(new QLabel(QStringLiteral("(標準　9)")), 2, 2);
  boxes->addWidget(new QLabel(QStringLiteral("左余白  mm   (標準 20)")), 3, 0);
  boxes->addWidget(Edit4, 3, 1);
  boxes->setColumnStretch(3, 1);

  Button1 =
      form::button(QStringLiteral("Button1"), QStringLiteral("印  刷  A"), nullptr, kButtonLook);
  Button2 =
      form::button(QStringLiteral("Button2"), QStringLiteral("印 刷 Ｂ"), nullptr, kButtonLook);
  Button3 =
      form::button(QStringLiteral("Button3"), QStringLiteral("印 刷Ｃ"), nullptr, kButtonLook);
  Button3->setToolTip(
      QStringLiteral("支払資金科目（現預金等）を相手に仕訳を行った仕訳については\n"
                     "摘要名による金額集計が表示できます。"));
  Button4 =
      form::button(QStringLiteral("Button4"), QStringLiteral("印  刷  A2"), nullptr, kButtonLook);
  BitBtn1 = form::button(QStringLiteral("BitBtn1"), QStringLiteral("閉じる"), nullptr, kButtonLook);
  auto* labelB = new QLabel(QStringLiteral("補助科目での集計"));
  labelB->setObjectName(QStringLiteral("LabelB"));
  auto* labelC = new QLabel(QStringLiteral("摘要名による集計"));
  labelC->setObjectName(QStringLiteral("LabelC"));
  auto* buttons = new QGridLayout;
  buttons->addWidget(Button1, 0, 0);
  buttons->addWidget(Button2, 1, 0);
  buttons->addWidget(labelB, 1, 1);
  buttons->addWidget(Button3, 2, 0);
  buttons->addWidget(labelC, 2, 1);
  buttons->addWidget(Button4, 3, 0);
  buttons->addWidget(BitBtn1, 4, 0);
  buttons->setRowStretch(5, 1);

  auto* column1 = new QVBoxLayout;
  column1->addWidget(RadioGroup6);
  column1->addWidget(RadioGroup1);
  column1->addWidget(RadioGroup3);
  column1->addWidget(RadioGroup5);
  column1->addStretch();
  auto* column2 = new QVBoxLayout;
  column2->addWidget(RadioGroup2);
  column2->addWidget(RadioGroup4);
  column2->addWidget(RadioGroup7);
  column2->addStretch();
  auto* column3 = new QVBoxLayout;
  column3->addLayout(boxes);
  column3->addWidget(RadioGroup8);
  column3->addWidget(RadioGroup9);
  column3->addWidget(RadioGroup10);
  column3->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(column1);
  layout->addLayout(column2);
  layout->addLayout(column3);
  layout->addLayout(buttons);
  resize(860, 370);  // wide enough for the "(標準　5mm)" hint beside its box
  // The options and buttons a statement does not offer keep their places.
  widgets::keepPlaces({RadioGroup1, RadioGroup3, RadioGroup5, RadioGroup2, RadioGroup4, Button2,
                       Button3, Button4, labelB, labelC});

  connect(RadioGroup6, &widgets::RadioGroup::itemIndexChanged, this,
          [this](int index) { applyStatement(index); });
  connect(Button1, &QPushButton::clicked, this, [this] { print(sp::PrintA); });
  connect(Button2, &QPushButton::clicked, this, [this] { print(sp::PrintB); });
  connect(Button3, &QPushButton::clicked, this, [this] { print(sp::PrintC); });
  connect(Button4, &QPushButton::clicked, this, [this] { print(sp::PrintA2); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  sp::Options o;
  core::runHandler([&o] { o = sp::loadOptions(); });
  RadioGroup1->setItemIndex(o.zeroRows);
  RadioGroup2->setItemIndex(o.range);
  RadioGroup3->setItemIndex(o.largeZero);
  RadioGroup4->setItemIndex(o.shading);
  RadioGroup5->setItemIndex(o.zeroDisplay);
  RadioGroup7->setItemIndex(o.pageNumbers);
  RadioGroup8->setItemIndex(o.showOrganisation);
  RadioGroup9->setItemIndex(o.showDepartment);
  RadioGroup10->setItemIndex(o.showDate);
  Edit1->setText(o.spacing);
  Edit2->setText(o.fontSize);
  Edit3->setText(o.startPage);
  Edit4->setText(o.leftMargin);
  RadioGroup6->setItemIndex(sp::BalanceSheet);
  applyStatement(sp::BalanceSheet);
}

void TkessansyoPForm::setStatement(int index) {
  RadioGroup6->setItemIndex(index);
  applyStatement(index);
}

void TkessansyoPForm::applyStatement(int index) {
  const bool chart = index == sp::BalanceSheet || index == sp::IncomeStatement;
  for (widgets::RadioGroup* g : {RadioGroup1, RadioGroup3, RadioGroup5, RadioGroup2, RadioGroup4})
    g->setVisible(chart);
  Button2->setVisible(sp::offers(index, sp::PrintB));
  Button3->setVisible(sp::offers(index, sp::PrintC));
  Button4->setVisible(sp::offers(index, sp::PrintA2));
  findChild<QLabel*>(QStringLiteral("LabelB"))->setVisible(Button2->isVisibleTo(this));
  findChild<QLabel*>(QStringLiteral("LabelC"))->setVisible(Button3->isVisibleTo(this));
}

sp::Options TkessansyoPForm::options() const {
  sp::Options o;
  o.statement = RadioGroup6->itemIndex();
  o.zeroRows = RadioGroup1->itemIndex();
  o.range = RadioGroup2->itemIndex();
  o.largeZero = RadioGroup3->itemIndex();
  o.shading = RadioGroup4->itemIndex();
  o.zeroDisplay = RadioGroup5->itemIndex();
  o.pageNumbers = RadioGroup7->itemIndex();
  o.showOrganisation = RadioGroup8->itemIndex();
  o.showDepartment = RadioGroup9->itemIndex();
  o.showDate = RadioGroup10->itemIndex();
  o.spacing = Edit1->text();
  o.fontSize = Edit2->text();
  o.startPage = Edit3->text();
  o.leftMargin = Edit4->text();
  return o;
}

void TkessansyoPForm::print(sp::Layout layout) {
  const sp::Options o = options();
  if (!sp::offers(o.statement, layout)) return;
  const bool detail = layout == sp::PrintB || layout == sp::PrintC;
  if (detail) Button3->setEnabled(false);
  core::runHandler([&] { sp::run(layout, o, this); });
  if (detail) Button3->setEnabled(true);
}

void TkessansyoPForm::done(int result) {
  core::runHandler([this] { sp::saveOptions(options()); });
  QDialog::done(result);
}
