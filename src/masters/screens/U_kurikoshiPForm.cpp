/*
 * Builds the print-options dialog of the opening balance sheet from a declarative description and
 * connects its print and close buttons. The constructor loads the stored options into the five
 * radio groups and two size boxes; options() reads the same seven fields back from the widgets.
 * print() hands those options, with the data set, scope and current department, to
 * kurikoshiprint::run. done() saves them, except for a view-only login, and done() is reached by
 * both the close button and any other way of closing the dialog.
 */
#include "masters/screens/U_kurikoshiPForm.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/services/SilentAbort.h"
#include "core/session/TDM.h"
#include "widgets/RadioGroup.h"

namespace po = widgets::printform;

using namespace masters;

namespace {

// The form: its parts in tab order and where they go.
po::Description description(TkurikoshiPForm& f) {
  // The two choice lists are built once and shared by the groups that offer the same choices.
  const QStringList printOrNot = po::printOrNot();
  const QStringList yesNo = po::yesNo();
  // The order of parts is the tab order; each into() sets the matching public member of the form.
  return {
      .name = "kurikoshiPForm",
      .title = "kurikoshiPForm",
      .parts = {po::Options{"RadioGroup1", "０円の科目", printOrNot}.into(f.RadioGroup1),
                po::Options{"RadioGroup2",
                            "印刷範囲",
                            {"すべて印刷", "小科目を除く", "準大科目以上", "大科目以上"}}
                    .into(f.RadioGroup2),
                po::Options{"RadioGroup3", "大科目の0円", printOrNot}.into(f.RadioGroup3),
                po::Options{"RadioGroup4", "０円の表示", yesNo}.into(f.RadioGroup4),
                po::Options{"RadioGroup5", "大科目の網掛け", yesNo}.into(f.RadioGroup5),
                po::Button{"Button1", "印　   刷", {.minHeight = 32, .autoDefault = std::nullopt}}
                    .into(f.Button1),
                po::Button{"BitBtn1", "閉じる", {.minHeight = 32}}.into(f.BitBtn1),
                po::spacingBox().into(f.Edit1), po::fontSizeBox().into(f.Edit2)},
      .layout = po::column(
          {po::row({po::column({"RadioGroup1", "RadioGroup3", "RadioGroup2", po::stretch()}),
                    po::column({"RadioGroup4", "RadioGroup5", po::sizeBoxes(), po::stretch()})}),
           po::row({po::stretch(), "Button1", "BitBtn1"})}),
      .size = {540, 340},
      // "大科目の0円" comes and goes with "０円の科目" and keeps its place.
      .followers = {{"RadioGroup1", "RadioGroup3"}}};
}

}  // namespace

TkurikoshiPForm::TkurikoshiPForm(QWidget* parent) : PrintOptionsForm(parent) {
  build(description(*this));

  connect(Button1, &QPushButton::clicked, this, &TkurikoshiPForm::print);
  // accept() goes through done(), so closing with this button also saves the options.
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
  // The follower rule keeps the two groups in step after a click; this line sets the starting
  // state from the loaded choice, hiding "大科目の0円" when "０円の科目" is at index 0.
  RadioGroup3->setVisible(RadioGroup1->itemIndex() != 0);
}

// The widgets are read fresh on every call, so printing uses choices changed since the form was
// shown, even before they are saved.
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
  // The options are taken before the handler runs, and the lambda uses them by reference while o
  // is still in scope.
  const masters::kurikoshiprint::Options o = options();
  core::runHandler([&] {
    masters::kurikoshiprint::run(*DM().dataSet(), DM().scope(), o, DM().CurBumonCode, this);
  });
}

void TkurikoshiPForm::done(int result) {
  // A view-only login stores no setting: the options hold for this print.
  if (DM().ViewOnly == 0)
    core::runHandler([this] { masters::kurikoshiprint::saveOptions(options()); });
  QDialog::done(result);
}
