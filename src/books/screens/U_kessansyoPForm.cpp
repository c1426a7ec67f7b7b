/*
 * Builds the print options dialog for the financial statements from a declarative description that
 * binds each part to a member, places it in a row of columns and grids, and names the parts whose
 * space is kept when hidden. The constructor loads the saved options into the controls and starts
 * on the balance sheet; the statements screen then calls setStatement with its active tab.
 * applyStatement shows only the options and print buttons that the chosen statement offers. A
 * print button gathers options(), adds the data set and scope, and calls sp::run. Every close goes
 * through done, which stores the options unless the login is view-only.
 */
#include "books/screens/U_kessansyoPForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/services/SilentAbort.h"
#include "core/session/TDM.h"
#include "widgets/RadioGroup.h"

namespace form = widgets::form;
namespace po = widgets::printform;

using namespace books;

namespace sp = books::statementsprint;

namespace {

// The form: its parts in tab order and where they go.
po::Description description(TkessansyoPForm& f) {
  // The shared choice lists are reused by several groups below.
  const QStringList printOrNot = po::printOrNot();
  const QStringList yesNo = po::yesNo();
  // The buttons of the form: Enter presses the default one as Qt decides.
  const form::ButtonLook look{.minHeight = 30, .autoDefault = std::nullopt};
  // The line spacing, font size and left margin boxes share this two-character, 48-pixel look; the
  // start page box allows four characters.
  const form::BoxLook twoDigits{.maxLength = 2, .maxWidth = 48};
  // The parts list binds each control to its member through into, and keepPlaces names the parts
  // that applyStatement may hide without the layout closing up around them.
  return {
      .name = "kessansyoPForm",
      .title = "決算書の印刷",
      .parts = {po::Options{"RadioGroup1", "０円の科目", printOrNot}.into(f.RadioGroup1),
                po::Options{"RadioGroup2", "印刷範囲", po::accountRanges()}.into(f.RadioGroup2),
                po::Options{"RadioGroup3", "大科目の0円", printOrNot}.into(f.RadioGroup3),
                po::Options{"RadioGroup4", "大科目の網掛け", yesNo}.into(f.RadioGroup4),
                po::Options{"RadioGroup5", "０円の表示", yesNo}.into(f.RadioGroup5),
                po::Options{"RadioGroup6", "", sp::statementItems()}.into(f.RadioGroup6),
                po::Options{"RadioGroup7", "ページ数の印刷", {"す　る", "しない"}}.into(
                    f.RadioGroup7),
                po::Options{"RadioGroup8", "法人名の表示", yesNo}.into(f.RadioGroup8),
                po::Options{"RadioGroup9", "部門名の表示", yesNo}.into(f.RadioGroup9),
                po::Options{"RadioGroup10", "打出し日の表示", yesNo}.into(f.RadioGroup10),
                po::Number{"Edit3", {.maxLength = 4, .maxWidth = 48}}.into(f.Edit3),
                po::Number{"Edit1", twoDigits}.into(f.Edit1),
                po::Number{"Edit2", twoDigits}.into(f.Edit2),
                po::Number{"Edit4", twoDigits}.into(f.Edit4),
                po::Button{"Button1", "印  刷  A", look}.into(f.Button1),
                po::Button{"Button2", "印 刷 Ｂ", look}.into(f.Button2),
                po::Text{"補助科目での集計", "LabelB"},
                po::Button{"Button3", "印 刷Ｃ", look,
                           "支払資金科目（現預金等）を相手に仕訳を行った仕訳については\n"
                           "摘要名による金額集計が表示できます。"}
                    .into(f.Button3),
                po::Text{"摘要名による集計", "LabelC"},
                po::Button{"Button4", "印  刷  A2", look}.into(f.Button4),
                po::Button{"BitBtn1", "閉じる", look}.into(f.BitBtn1)},
      .layout = po::row(
          {po::column({"RadioGroup6", "RadioGroup1", "RadioGroup3", "RadioGroup5", po::stretch()}),
           po::column({"RadioGroup2", "RadioGroup4", "RadioGroup7", po::stretch()}),
           po::column({po::grid({po::cell(0, 0, po::text("開始ページ番号")),
                                 po::cell(0, 1, "Edit3"), po::cell(1, 0, po::text("行間隔　　　")),
                                 po::cell(1, 1, "Edit1"), po::cell(1, 2, po::text("(標準　5mm)")),
                                 po::cell(2, 0, po::text("フォントサイズ")),
                                 po::cell(2, 1, "Edit2"), po::cell(2, 2, po::text("(標準　9)")),
                                 po::cell(3, 0, po::text("左余白  mm   (標準 20)")),
                                 po::cell(3, 1, "Edit4")},
                                {{3, 1}}),
                       "RadioGroup8", "RadioGroup9", "RadioGroup10", po::stretch()}),
           po::grid({po::cell(0, 0, "Button1"), po::cell(1, 0, "Button2"), po::cell(1, 1, "LabelB"),
                     po::cell(2, 0, "Button3"), po::cell(2, 1, "LabelC"), po::cell(3, 0, "Button4"),
                     po::cell(4, 0, "BitBtn1")},
                    {}, {{5, 1}})}),
      .size = {860, 370},  // wide enough for the "(標準　5mm)" hint beside its box
      // The options and buttons a statement does not offer keep their places.
      .keepPlaces = {"RadioGroup1", "RadioGroup3", "RadioGroup5", "RadioGroup2", "RadioGroup4",
                     "Button2", "Button3", "Button4", "LabelB", "LabelC"}};
}

}  // namespace

TkessansyoPForm::TkessansyoPForm(const core::Scope& scope, QWidget* parent)
    : PrintOptionsForm(parent), scope_(scope) {
  build(description(*this));

  // Choosing another statement updates which options and buttons are visible.
  connect(RadioGroup6, &widgets::RadioGroup::itemIndexChanged, this,
          [this](int index) { applyStatement(index); });
  // Each print button passes its layout; print itself checks that the current statement offers it.
  connect(Button1, &QPushButton::clicked, this, [this] { print(sp::PrintA); });
  connect(Button2, &QPushButton::clicked, this, [this] { print(sp::PrintB); });
  connect(Button3, &QPushButton::clicked, this, [this] { print(sp::PrintC); });
  connect(Button4, &QPushButton::clicked, this, [this] { print(sp::PrintA2); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  // o is declared outside the handler so that the loaded values can be copied into the controls
  // after the handler returns.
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
  // applyStatement is also called directly, so the visibility is set whether or not
  // itemIndexChanged fires for this index.
  RadioGroup6->setItemIndex(sp::BalanceSheet);
  applyStatement(sp::BalanceSheet);
}

// Takes the statements screen's tab index; the same direct call is made as in the constructor.
void TkessansyoPForm::setStatement(int index) {
  RadioGroup6->setItemIndex(index);
  applyStatement(index);
}

void TkessansyoPForm::applyStatement(int index) {
  // Only the balance sheet and the income statement show the five account-level options; the other
  // statements hide them.
  const bool chart = index == sp::BalanceSheet || index == sp::IncomeStatement;
  for (widgets::RadioGroup* g : {RadioGroup1, RadioGroup3, RadioGroup5, RadioGroup2, RadioGroup4})
    g->setVisible(chart);
  Button2->setVisible(sp::offers(index, sp::PrintB));
  Button3->setVisible(sp::offers(index, sp::PrintC));
  Button4->setVisible(sp::offers(index, sp::PrintA2));
  // isVisibleTo is used instead of isVisible because the form is not shown yet when the
  // constructor runs, and isVisible would then report false for every button.
  label(QStringLiteral("LabelB"))->setVisible(Button2->isVisibleTo(this));
  label(QStringLiteral("LabelC"))->setVisible(Button3->isVisibleTo(this));
}

// Collects the statement choice and the stored settings from the controls. dataSet and scope are
// left as default-constructed here and are filled in by print.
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
  sp::Options o = options();
  // A layout that the chosen statement does not offer prints nothing and reports nothing.
  if (!sp::offers(o.statement, layout)) return;
  // For prints B and C, Button3 is disabled until the run returns.
  const bool detail = layout == sp::PrintB || layout == sp::PrintC;
  if (detail) Button3->setEnabled(false);
  core::runHandler([&] {
    // o is captured by reference, so the data set and scope added here are the ones sp::run
    // receives.
    o.dataSet = *DM().dataSet();
    o.scope = scope_;
    sp::run(layout, o, this);
  });
  if (detail) Button3->setEnabled(true);
}

void TkessansyoPForm::done(int result) {
  // A view-only login stores no setting: the options hold for this print.
  if (DM().ViewOnly == 0) core::runHandler([this] { sp::saveOptions(options()); });
  QDialog::done(result);
}
