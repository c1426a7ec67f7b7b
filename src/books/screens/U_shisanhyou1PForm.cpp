/*
 * Builds the trial balance print-options dialog from a declarative description and ties its three
 * print buttons to prints A, B and C of the scope it was given. The constructor builds the parts,
 * connects the buttons and loads the stored options into the radio groups and edits. options()
 * reads them back into one Options value, which each print and the save on close both use.
 * RadioGroup3 is shown only while RadioGroup1 stands at index 1, set both when the options load
 * and at the first showing. Any close through done() saves the options unless the login is
 * view-only.
 */
#include "books/screens/U_shisanhyou1PForm.h"

#include <QLineEdit>
#include <QPushButton>

#include "books/print/TrialBalancePrint.h"
#include "core/services/SilentAbort.h"
#include "core/session/TDM.h"
#include "widgets/RadioGroup.h"

namespace form = widgets::form;
namespace po = widgets::printform;

using namespace books;

namespace {

// The form: its parts in tab order and where they go.
po::Description description(Tshisanhyou1PForm& f) {
  // When hasDM() is false, the statement labels come from a default-built OpenDataSet, so building
  // the form never calls DM() without one.
  const auto dataSet = hasDM() ? DM().dataSet() : std::make_shared<const core::OpenDataSet>();
  const QStringList printOrNot = po::printOrNot();
  const QStringList yesNo = po::yesNo();
  // The buttons of the form: Enter presses the default one as Qt decides.
  const form::ButtonLook look{.minHeight = 32, .autoDefault = std::nullopt};
  // Both number boxes take at most two characters, enough for the standard 5 mm spacing or font
  // size 9, and are at most 40 wide.
  const form::BoxLook size{.maxLength = 2, .maxWidth = 40};
  return {
      .name = "shisanhyou1PForm",
      .title = "試算表の印刷",
      .parts = {po::Options{"RadioGroup1", "０円の科目", printOrNot}.into(f.RadioGroup1),
                po::Options{"RadioGroup2", "印刷範囲", po::accountRanges()}.into(f.RadioGroup2),
                po::Options{"RadioGroup3", "大科目の0円", printOrNot}.into(f.RadioGroup3),
                po::Options{"RadioGroup4", "大科目の網掛け", yesNo}.into(f.RadioGroup4),
                po::Options{"RadioGroup5", "０円表示(印刷Aのみ)", yesNo}.into(f.RadioGroup5),
                po::Options{
                    "RadioGroup6",
                    "",
                    {books::trialbalanceprint::statementItem(*dataSet, books::BalanceSheet),
                     books::trialbalanceprint::statementItem(*dataSet, books::IncomeStatement)}}
                    .into(f.RadioGroup6),
                po::Number{"Edit1", size}.into(f.Edit1), po::Number{"Edit2", size}.into(f.Edit2),
                po::Button{"Button1", "印　刷　Ａ", look}.into(f.Button1),
                po::Button{"Button2", "印　刷　Ｂ", look, "補助科目での金額集計が出来ます。"}.into(
                    f.Button2),
                po::Button{"Button3", "印　刷　C", look, "摘要名での金額集計が出来ます。"}.into(
                    f.Button3),
                po::Button{"BitBtn1", "閉じる", look}.into(f.BitBtn1)},
      .layout = po::column(
          {po::row({po::column({"RadioGroup6", "RadioGroup1", "RadioGroup3", "RadioGroup2"}),
                    po::column(
                        {"RadioGroup4", "RadioGroup5",
                         po::grid(
                             {po::cell(0, 0, po::text("行間隔")), po::cell(0, 1, "Edit1"),
                              po::cell(0, 2, po::text("mm")), po::cell(0, 3, po::text("(標準　5)")),
                              po::cell(1, 0, po::text("フォントサイズ")), po::cell(1, 1, "Edit2"),
                              po::cell(1, 3, po::text("(標準　9)"))},
                             {{4, 1}}),
                         po::stretch()})}),
           po::grid({po::cell(0, 0, "Button1"), po::cell(1, 0, "Button2"),
                     po::cell(1, 1, po::text("補助科目での金額集計")), po::cell(2, 0, "Button3"),
                     po::cell(2, 1, po::text("摘要名での金額集計")), po::cell(3, 0, "BitBtn1")},
                    {{2, 1}})}),
      // "大科目の0円" comes and goes with "０円の科目" and keeps its place.
      .followers = {{"RadioGroup1", "RadioGroup3"}}};
}

}  // namespace

Tshisanhyou1PForm::Tshisanhyou1PForm(const core::Scope& scope, QWidget* parent)
    : PrintOptionsForm(parent), scope_(scope) {
  // build() creates the widgets and stores them into the members through into(f.X), so every
  // connect and loadOptions() below depend on it running first.
  build(description(*this));

  connect(Button1, &QPushButton::clicked, this,
          [this] { print(books::trialbalanceprint::PrintA); });
  connect(Button2, &QPushButton::clicked, this,
          [this] { print(books::trialbalanceprint::PrintB); });
  connect(Button3, &QPushButton::clicked, this,
          [this] { print(books::trialbalanceprint::PrintC); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  // If loading throws, runHandler deals with it and the widgets keep the state build() gave them.
  loadOptions();
}

// options() turns index 1 into IncomeStatement and any other index into BalanceSheet.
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
    // RadioGroup3 appears only when the stored RadioGroup1 index is 1.
    RadioGroup3->setVisible(o.zeroRows == 1);
  });
}

void Tshisanhyou1PForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first showing applies the rule again from the current RadioGroup1 index; later
  // showings leave visibility to the follower link.
  if (shown_) return;
  shown_ = true;
  RadioGroup3->setVisible(RadioGroup1->itemIndex() == 1);
}

// Spacing and font size stay as the typed text, not parsed numbers.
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

// The options are read from the widgets once, before the handler, and the print runs on the
// current data set with the scope fixed at construction.
void Tshisanhyou1PForm::print(int layout) {
  const books::trialbalanceprint::Options o = options();
  core::runHandler([&] {
    books::trialbalanceprint::run(books::trialbalanceprint::Layout(layout), o, *DM().dataSet(),
                                  scope_, this);
  });
}

// Every close through QDialog::done, including BitBtn1's accept, passes here, and the save runs
// before the base call so options() still reads the live widgets.
void Tshisanhyou1PForm::done(int result) {
  // A view-only login stores no setting: the options hold for this print.
  if (DM().ViewOnly == 0)
    core::runHandler([this] { books::trialbalanceprint::saveOptions(options()); });
  QDialog::done(result);
}
