/*
 * Runs the breakdown print form. It builds its widgets from a declarative description, fills them
 * with defaults and then with the stored breakdown options, and turns them back into Options for
 * the list print and the cross-tab print. options() reads every control, hidden ones included.
 * printOptions() adds the level choice, the opened data set, and the scope and columns the form
 * was made with. Closing saves options() unless the login is view-only, and each handler runs
 * through core::runHandler.
 */
#include "books/screens/U_BumonPForm.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/services/SilentAbort.h"
#include "core/session/TDM.h"
#include "widgets/RadioGroup.h"

namespace form = widgets::form;
namespace po = widgets::printform;

using namespace books;

namespace {

// The form: its parts in tab order and where they go.
po::Description description(TBumonPForm& f) {
  const QStringList printOrNot = po::printOrNot();
  const QStringList yesNo = po::yesNo();
  QStringList titles;
  // The four report titles come from syohyoMei slots 7, 8, 11 and 14; without an open data module
  // (hasDM false) each title is empty.
  for (int slot : {7, 8, 11, 14})
    titles << (hasDM() ? DM().dataSet()->syohyoMei[size_t(slot)] : QString());
  // The number boxes take two digits, except Edit5, whose own look allows four.
  const form::BoxLook twoDigits{.maxLength = 2, .maxWidth = 40};
  const form::ButtonLook tall{.minHeight = 40, .autoDefault = std::nullopt};
  // The order of .parts is the tab order. Edit4 comes before Edit3 there so that tabbing follows
  // the grid's rows (spacing, font size, left margin, width).
  return {
      .name = "BumonPForm",
      .title = "内訳表の印刷",
      .parts = {po::Options{"RadioGroup1", "", titles}.into(f.RadioGroup1),
                po::Options{"RadioGroup2", "０円の科目", printOrNot}.into(f.RadioGroup2),
                po::Options{"RadioGroup3", "印刷範囲", po::accountRanges()}.into(f.RadioGroup3),
                po::Options{"RadioGroup4", "大科目の0円", printOrNot}.into(f.RadioGroup4),
                po::Options{"RadioGroup5", "０円の表示", yesNo, 2}.into(f.RadioGroup5),
                po::Options{"RadioGroup6", "", {"カラー表示する", "カラー表示しない"}}.into(
                    f.RadioGroup6),
                po::Options{"RadioGroup7", "", {"縦置", "横置"}, 2}.into(f.RadioGroup7),
                po::Options{"RadioGroup8", "", {"A4用紙", "A3用紙"}, 2}.into(f.RadioGroup8),
                po::Options{"RadioGroup9", "", {"指定しない", "任意指定"}, 2}.into(f.RadioGroup9),
                po::Options{"RadioGroup10",
                            "表示部門",
                            {"すべて表示", "第３階層以上", "第２階層以上", "第１階層のみ"}}
                    .into(f.RadioGroup10),
                po::Options{"RadioGroup11", "ページ数の印刷", {"す　る", "しない"}, 2}.into(
                    f.RadioGroup11),
                po::Options{"RadioGroup12", "大科目の網掛", yesNo, 2}.into(f.RadioGroup12),
                po::Number{"Edit1", twoDigits}.into(f.Edit1),
                po::Number{"Edit2", twoDigits}.into(f.Edit2),
                po::Number{"Edit4", twoDigits}.into(f.Edit4),
                po::Number{"Edit3", twoDigits}.into(f.Edit3),
                po::Number{"Edit5", {.maxLength = 4, .maxWidth = 60}}.into(f.Edit5),
                po::Button{"Button1", "印　　　刷", tall}.into(f.Button1),
                po::Button{"Button2", "印刷\n部門数が多い場合", tall}.into(f.Button2),
                po::Button{"BitBtn1", "閉じる", {.minHeight = 32, .autoDefault = std::nullopt}}
                    .into(f.BitBtn1)},
      .layout = po::row(
          {po::column({"RadioGroup1", "RadioGroup9", "RadioGroup10", po::stretch()}),
           po::column({"RadioGroup2", "RadioGroup4", "RadioGroup5", "RadioGroup3", "RadioGroup12",
                       po::stretch()}),
           po::column(
               {"RadioGroup8", "RadioGroup7",
                po::grid(
                    {po::cell(0, 0, po::text("行間隔　　　\n(標準　5mm)")), po::cell(0, 1, "Edit1"),
                     po::cell(1, 0, po::text("フォントサイズ\n(標準　9)")), po::cell(1, 1, "Edit2"),
                     po::cell(2, 0, po::text("左余白  mm")), po::cell(2, 1, "Edit4"),
                     po::cell(3, 0, po::text("横幅", false)), po::cell(3, 1, "Edit3")},
                    {{2, 1}}),
                "RadioGroup11", po::row({po::text("開始ページ番号"), "Edit5", po::stretch()}),
                po::stretch(), "Button1", "Button2", "BitBtn1"})}),
      .size = {715, 500},
      .followers = {{"RadioGroup2", "RadioGroup4"}, {"RadioGroup9", "RadioGroup10"}},
      // The options that come and go keep their places: the buttons stay put.
      .keepPlaces = {"RadioGroup9"}};
}

}  // namespace

TBumonPForm::TBumonPForm(const core::Scope& scope, const aggregation::BreakdownColumns& columns,
                         QWidget* parent)
    : PrintOptionsForm(parent), scope_(scope), columns_(columns) {
  // build creates the controls and assigns them to the members through into(), so every member
  // access below must come after it.
  build(description(*this));
  // RadioGroup6 and Edit3 are hidden but still read by options(), so their values still reach the
  // print.
  RadioGroup6->setVisible(false);
  Edit3->setVisible(false);
  // The start page is reset to "1" at every opening; loadOptions does not fill it.
  Edit5->setText(QStringLiteral("1"));

  // Any change of the report choice makes the level-mode choice visible.
  connect(RadioGroup1, &widgets::RadioGroup::itemIndexChanged, this,
          [this] { RadioGroup9->setVisible(true); });
  connect(Button1, &QPushButton::clicked, this, &TBumonPForm::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TBumonPForm::Button2Click);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  // Defaults come first. Stored options then replace the ones they cover, while RadioGroup1 and
  // RadioGroup9 to RadioGroup12 keep the values set here.
  RadioGroup1->setItemIndex(0);
  RadioGroup9->setItemIndex(0);
  RadioGroup10->setItemIndex(0);
  RadioGroup11->setItemIndex(0);
  RadioGroup12->setItemIndex(0);
  // The level list starts hidden.
  RadioGroup10->setVisible(false);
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
    // The large-account zero option is shown only when zeroRows is 1 (印刷しない).
    RadioGroup4->setVisible(o.zeroRows == 1);
  });
  // The department colours are off at every opening.
  RadioGroup6->setItemIndex(1);
}

// Lets the opener preselect the report; the index follows RadioGroup1's four items.
void TBumonPForm::setReport(int report) { RadioGroup1->setItemIndex(report); }

// Box texts are returned unchecked as strings, so converting them is left to the print.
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
  const std::vector<books::breakdownprint::Column> money =
      books::breakdownprint::moneyColumns(columns_);
  // levelChoice receives the first money column's level, or 0 when there are no money columns. The
  // result is written back to RadioGroup10, so the form shows the level choice that was printed.
  o.levels = books::breakdownprint::levelChoice(o, money.empty() ? 0 : money.front().level);
  RadioGroup10->setItemIndex(o.levels);
  // Dereferences the data module's data set, so printing needs an open data module, unlike
  // building the form.
  o.dataSet = *DM().dataSet();
  o.scope = scope_;
  o.columns = columns_;
  return o;
}

void TBumonPForm::Button1Click() {
  // Both print buttons go through printOptions, so each writes the level choice back before its
  // print runs.
  core::runHandler([this] { books::breakdownprint::runList(printOptions(), this); });
}

void TBumonPForm::Button2Click() {
  core::runHandler([this] { books::breakdownprint::runCrossTab(printOptions(), this); });
}

// Every close passes through here; the options are saved first, and QDialog::done runs even for a
// view-only login.
void TBumonPForm::done(int result) {
  // A view-only login stores no setting: the options hold for this print.
  if (DM().ViewOnly == 0)
    core::runHandler([this] { books::breakdownprint::saveOptions(options()); });
  QDialog::done(result);
}
