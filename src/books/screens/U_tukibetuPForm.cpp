/*
 * Print options dialog for the monthly totals. Its radio groups, number boxes and buttons are
 * described declaratively and passed to PrintOptionsForm::build, which creates the members the
 * rest of the code uses. The constructor loads stored options into the controls. showEvent sets
 * the statement captions and selects the statement the screen put in RG3. options() reads every
 * control back into a books::monthlyprint::Options. The print button adds the data set and scope
 * and runs the print, and closing saves the options unless the login is view-only.
 */
#include "books/screens/U_tukibetuPForm.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/services/SilentAbort.h"
#include "core/session/TDM.h"
#include "widgets/RadioGroup.h"

namespace form = widgets::form;
namespace po = widgets::printform;

using namespace books;

namespace {

// The captions of the three statements by the open data set's titles.
QStringList statementCaptions() {
  // Without a data module a default data set is used, so the captions can still be built.
  const auto ds = hasDM() ? DM().dataSet() : std::make_shared<const core::OpenDataSet>();
  return {books::monthlyprint::statementCaption(*ds, 0),
          books::monthlyprint::statementCaption(*ds, 1),
          books::monthlyprint::statementCaption(*ds, 2)};
}

// The form: its parts in tab order and where they go.
po::Description description(TtukibetuPForm& f) {
  // Parts are listed in tab order; the layout places them by the same names, and the followers
  // entry ties RadioGroup7's visibility to RadioGroup1.
  const QStringList printOrNot = po::printOrNot();
  const QStringList yesNo = po::yesNo();
  // The spacing, font size, width and margin boxes each take at most two digits.
  const form::BoxLook twoDigits{.maxLength = 2, .maxWidth = 40};
  const form::ButtonLook look{.minHeight = 32, .autoDefault = std::nullopt};
  return {
      .name = "tukibetuPForm",
      .title = "月別集計の印刷",
      .parts = {po::Options{"RadioGroup3", "", statementCaptions()}.into(f.RadioGroup3),
                po::Options{"RadioGroup1", "０円の科目", printOrNot}.into(f.RadioGroup1),
                po::Options{"RadioGroup7", "大科目の0円", printOrNot}.into(f.RadioGroup7),
                po::Options{"RadioGroup8", "０円の表示", yesNo}.into(f.RadioGroup8),
                po::Options{"RadioGroup4", "大科目の網掛け", yesNo}.into(f.RadioGroup4),
                po::Options{"RadioGroup2", "印刷範囲", po::accountRanges()}.into(f.RadioGroup2),
                po::Options{"RadioGroup5", "", {"A4用紙", "A3用紙"}, 2}.into(f.RadioGroup5),
                po::Options{"RadioGroup6", "", {"縦置", "横置"}, 2}.into(f.RadioGroup6),
                po::Options{"RadioGroup9", "", {"月別増減", "月別累計"}, 2}.into(f.RadioGroup9),
                po::Number{"Edit1", twoDigits}.into(f.Edit1),
                po::Number{"Edit2", twoDigits}.into(f.Edit2),
                po::Number{"Edit4", twoDigits}.into(f.Edit4),
                po::Number{"Edit3", twoDigits}.into(f.Edit3),
                po::Button{"Button2", "印　　刷", look}.into(f.Button2),
                po::Button{"BitBtn1", "閉じる", look}.into(f.BitBtn1)},
      .layout = po::row(
          {po::column({"RadioGroup3", "RadioGroup1", "RadioGroup7", "RadioGroup8", po::stretch()}),
           po::column({"RadioGroup4", "RadioGroup2", po::stretch()}),
           po::column({"RadioGroup5", "RadioGroup6",
                       po::grid({po::cell(0, 0, po::text("行間隔")), po::cell(0, 1, "Edit1"),
                                 po::cell(0, 2, po::text("(標準　5mm)")),
                                 po::cell(1, 0, po::text("フォントサイズ")),
                                 po::cell(1, 1, "Edit2"), po::cell(1, 2, po::text("(標準　8)")),
                                 po::cell(2, 0, po::text("左余白  mm")), po::cell(2, 1, "Edit4")},
                                {{3, 1}}),
                       po::stretch(), "Button2", "BitBtn1"})}),
      .size = {714, 386},
      // "大科目の0円" comes and goes with "０円の科目" and keeps its place.
      .followers = {{"RadioGroup1", "RadioGroup7"}}};
}

}  // namespace

TtukibetuPForm::TtukibetuPForm(const core::Scope& scope, QWidget* parent)
    : PrintOptionsForm(parent), scope_(scope) {
  build(description(*this));
  // The mode comes from the screen through setMode, and the width is loaded and saved back without
  // being shown.
  RadioGroup9->setVisible(false);
  Edit3->setVisible(false);

  connect(Button2, &QPushButton::clicked, this, &TtukibetuPForm::Button2Click);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  // The stored options are loaded under runHandler, so a failed load leaves the controls as built.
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
    // "大科目の0円" is shown only when "０円の科目" is at index 1.
    RadioGroup7->setVisible(o.zeroRows == 1);
  });
}

void TtukibetuPForm::setMode(int mode) { RadioGroup9->setItemIndex(mode); }

void TtukibetuPForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // The captions are set again from the current data set, and RG3, which the screen sets after
  // construction, picks the statement.
  RadioGroup3->setItemTexts(statementCaptions());
  RadioGroup3->setItemIndex(RG3);
  // Visibility is recomputed from the loaded zero-rows choice at first show.
  RadioGroup7->setVisible(RadioGroup1->itemIndex() == 1);
}

books::monthlyprint::Options TtukibetuPForm::options() const {
  // dataSet and scope are left unset here; the print path fills them in.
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
  // RG3 follows the statement actually chosen for printing.
  RG3 = RadioGroup3->itemIndex();
  books::monthlyprint::Options o = options();
  core::runHandler([&] {
    // DM() is read inside the handler, so a failure there is handled like a failing print.
    o.dataSet = *DM().dataSet();
    o.scope = scope_;
    books::monthlyprint::run(o, this);
  });
}

void TtukibetuPForm::done(int result) {
  // A view-only login stores no setting: the options hold for this print.
  if (DM().ViewOnly == 0) core::runHandler([this] { books::monthlyprint::saveOptions(options()); });
  // The options are saved on every close path, whether through the close button or the window.
  QDialog::done(result);
}
