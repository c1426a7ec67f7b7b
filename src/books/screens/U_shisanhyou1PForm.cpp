#include "books/screens/U_shisanhyou1PForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "books/print/TrialBalancePrint.h"
#include "books/screens/ListParts.h"
#include "core/SilentAbort.h"
#include "widgets/FormBuilder.h"
#include "widgets/PrintParts.h"
#include "widgets/RadioGroup.h"

namespace form = widgets::form;

using namespace books;

namespace {

// The buttons of the form: Enter presses the default one as Qt decides.
const form::ButtonLook kButtonLook{.minHeight = 32, .autoDefault = std::nullopt};

}  // namespace

Tshisanhyou1PForm::Tshisanhyou1PForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("shisanhyou1PForm"));
  setWindowTitle(QStringLiteral("試算表の印刷"));

  const QStringList printOrNot = {QStringLiteral("印刷する"), QStringLiteral("印刷しない")};
  const QStringList yesNo = {QStringLiteral("する"), QStringLiteral("しない")};
  RadioGroup1 = new widgets::RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("０円の科目"),
                                        printOrNot, this);
  RadioGroup2 = new widgets::RadioGroup(
      QStringLiteral("RadioGroup2"), QStringLiteral("印刷範囲"),
      {QStringLiteral("全ての科目"), QStringLiteral("小科目は表示しない"),
       QStringLiteral("準大科目以上を表示"), QStringLiteral("大科目以上を表示")},
      this);
  RadioGroup3 = new widgets::RadioGroup(QStringLiteral("RadioGroup3"),
                                        QStringLiteral("大科目の0円"), printOrNot, this);
  RadioGroup4 = new widgets::RadioGroup(QStringLiteral("RadioGroup4"),
                                        QStringLiteral("大科目の網掛け"), yesNo, this);
  RadioGroup5 = new widgets::RadioGroup(QStringLiteral("RadioGroup5"),
                                        QStringLiteral("０円表示(印刷Aのみ)"), yesNo, this);
  RadioGroup6 =
      new widgets::RadioGroup(QStringLiteral("RadioGroup6"), QString(),
                              {books::trialbalanceprint::statementItem(books::BalanceSheet),
                               books::trialbalanceprint::statementItem(books::IncomeStatement)},
                              this);

  Edit1 = form::numberBox(QStringLiteral("Edit1"), {.maxLength = 2, .maxWidth = 40});
  Edit2 = form::numberBox(QStringLiteral("Edit2"), {.maxLength = 2, .maxWidth = 40});
  auto* sizes = new QGridLayout;
  sizes->addWidget(new QLabel(QStringLiteral("行間隔")), 0, 0);
  sizes->addWidget(Edit1, 0, 1);
  sizes->addWidget(new QLabel(QStringLiteral("mm")), 0, 2);
  sizes->addWidget(new QLabel(QStringLiteral("(標準　5)")), 0, 3);
  sizes->addWidget(new QLabel(QStringLiteral("フォントサイズ")), 1, 0);
  sizes->addWidget(Edit2, 1, 1);
  sizes->addWidget(new QLabel(QStringLiteral("(標準　9)")), 1, 3);
  sizes->setColumnStretch(4, 1);

  Button1 =
      form::button(QStringLiteral("Button1"), QStringLiteral("印　刷　Ａ"), nullptr, kButtonLook);
  Button2 =
      form::button(QStringLiteral("Button2"), QStringLiteral("印　刷　Ｂ"), nullptr, kButtonLook);
  Button2->setToolTip(QStringLiteral("補助科目での金額集計が出来ます。"));
  Button3 =
      form::button(QStringLiteral("Button3"), QStringLiteral("印　刷　C"), nullptr, kButtonLook);
  Button3->setToolTip(QStringLiteral("摘要名での金額集計が出来ます。"));
  BitBtn1 = form::button(QStringLiteral("BitBtn1"), QStringLiteral("閉じる"), nullptr, kButtonLook);

  auto* buttons = new QGridLayout;
  buttons->addWidget(Button1, 0, 0);
  buttons->addWidget(Button2, 1, 0);
  buttons->addWidget(new QLabel(QStringLiteral("補助科目での金額集計")), 1, 1);
  buttons->addWidget(Button3, 2, 0);
  buttons->addWidget(new QLabel(QStringLiteral("摘要名での金額集計")), 2, 1);
  buttons->addWidget(BitBtn1, 3, 0);
  buttons->setColumnStretch(2, 1);

  auto* left = new QVBoxLayout;
  left->addWidget(RadioGroup6);
  left->addWidget(RadioGroup1);
  left->addWidget(RadioGroup3);
  left->addWidget(RadioGroup2);
  auto* right = new QVBoxLayout;
  right->addWidget(RadioGroup4);
  right->addWidget(RadioGroup5);
  right->addLayout(sizes);
  right->addStretch();
  auto* options = new QHBoxLayout;
  options->addLayout(left);
  options->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(options);
  layout->addLayout(buttons);

  // "大科目の0円" comes and goes with "０円の科目" and keeps its place.
  widgets::showWithSecondItem(RadioGroup1, RadioGroup3);
  connect(Button1, &QPushButton::clicked, this,
          [this] { print(books::trialbalanceprint::PrintA); });
  connect(Button2, &QPushButton::clicked, this,
          [this] { print(books::trialbalanceprint::PrintB); });
  connect(Button3, &QPushButton::clicked, this,
          [this] { print(books::trialbalanceprint::PrintC); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  loadOptions();
}

void Tshisanhyou1PForm::setStatement(int index) { RadioGroup6->setItemIndex(index); }

void Tshisanhyou1PForm::loadOptions() {
  core::runHandler([this] {
    const books::trialbalanceprint::Options o = books::trialbalanceprint::loadOptions();
    RadioGroup1->setItemIndex(o.zeroRows);
    RadioGroup2->setItemIndex(o.range);
    RadioGroup3->setItemIndex(o.largeZero);
    RadioGroup4->setItemIndex(o.shading);
    RadioGroup5->setItemIndex(o.zeroDisplay);
    Edit1->setText(o.spacing);
    Edit2->setText(o.fontSize);
    RadioGroup3->setVisible(o.zeroRows == 1);
  });
}

void Tshisanhyou1PForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  RadioGroup3->setVisible(RadioGroup1->itemIndex() == 1);
}

books::trialbalanceprint::Options Tshisanhyou1PForm::options() const {
  books::trialbalanceprint::Options o;
  o.zeroRows = RadioGroup1->itemIndex();
  o.range = RadioGroup2->itemIndex();
  o.largeZero = RadioGroup3->itemIndex();
  o.shading = RadioGroup4->itemIndex();
  o.zeroDisplay = RadioGroup5->itemIndex();
  o.spacing = Edit1->text();
  o.fontSize = Edit2->text();
  o.statement = RadioGroup6->itemIndex() == 1 ? books::IncomeStatement : books::BalanceSheet;
  return o;
}

void Tshisanhyou1PForm::print(int layout) {
  const books::trialbalanceprint::Options o = options();
  core::runHandler(
      [&] { books::trialbalanceprint::run(books::trialbalanceprint::Layout(layout), o, this); });
}

void Tshisanhyou1PForm::done(int result) {
  core::runHandler([this] { books::trialbalanceprint::saveOptions(options()); });
  QDialog::done(result);
}
