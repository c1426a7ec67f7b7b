/*
 * Builds the index-label dialog with checkboxes for the four account categories and the four
 * account levels, a choice between all accounts and used ones, a label stock and a font count. The
 * constructor sets every control to fixed defaults each time. choice() copies the checkbox and
 * radio states into a books::indexlabels::Choice. Button2Click hands that Choice to
 * books::indexlabels::setUp on a fresh report, names the document and opens the preview with the
 * scope given at construction.
 */
#include "books/screens/U_Index.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services/PrintFileName.h"
#include "core/services/SilentAbort.h"
#include "core/session/TDM.h"
#include "platform/report/Report.h"
#include "printcommon/Preview.h"
#include "widgets/FormBuilder.h"
#include "widgets/RadioGroup.h"

using namespace books;

namespace form = widgets::form;

TIndex::TIndex(const core::Scope& scope, QWidget* parent) : QDialog(parent), scope_(scope) {
  setObjectName(QStringLiteral("Index"));
  setWindowTitle(QStringLiteral("Index"));

  // By default all four categories are checked, and of the levels only the input accounts
  // (CheckBox8) start checked.
  CheckBox1 = form::checkBox(QStringLiteral("CheckBox1"), QStringLiteral("資産科目"), true);
  CheckBox2 = form::checkBox(QStringLiteral("CheckBox2"), QStringLiteral("負債科目"), true);
  CheckBox3 = form::checkBox(QStringLiteral("CheckBox3"), QStringLiteral("収入科目"), true);
  CheckBox4 = form::checkBox(QStringLiteral("CheckBox4"), QStringLiteral("支出科目"), true);
  CheckBox5 = form::checkBox(QStringLiteral("CheckBox5"), QStringLiteral("大科目(FlgA=3)"), false);
  CheckBox6 = form::checkBox(QStringLiteral("CheckBox6"), QStringLiteral("中科目(FlgA=2)"), false);
  CheckBox7 =
      form::checkBox(QStringLiteral("CheckBox7"), QStringLiteral("小科目の計科目(FlgA=1)"), false);
  CheckBox8 = form::checkBox(QStringLiteral("CheckBox8"), QStringLiteral("入力科目(FlgA=0)"), true);
  RadioGroup4 =
      new widgets::RadioGroup(QStringLiteral("RadioGroup4"), QString(),
                              {QStringLiteral("全ての科目"), QStringLiteral("使用科目のみ")});
  // Index 1 is "使用科目のみ", so the labels start limited to used accounts.
  RadioGroup4->setItemIndex(1);
  RadioGroup1 = new widgets::RadioGroup(
      QStringLiteral("RadioGroup1"), QStringLiteral("用紙規格"),
      {QStringLiteral("KPC-T691B-R"), QStringLiteral("LBP-T691B-R(販売完了品)")});
  RadioGroup1->setItemIndex(0);
  Edit1 = form::edit(QStringLiteral("Edit1"), {.maxLength = 0, .width = 0, .maxWidth = 60});
  Edit1->setText(QStringLiteral("8"));
  Button2 = form::button(QStringLiteral("Button2"), QStringLiteral("実　　行"), nullptr,
                         form::kQtDefault);
  BitBtn2 = form::button(QStringLiteral("BitBtn2"), QStringLiteral("キャンセル"), nullptr,
                         form::kQtDefault);

  auto* levels = new QGroupBox;
  auto* levelLayout = new QVBoxLayout(levels);
  for (QCheckBox* b : {CheckBox5, CheckBox6, CheckBox7, CheckBox8}) levelLayout->addWidget(b);
  auto* categories = new QGroupBox;
  auto* categoryLayout = new QVBoxLayout(categories);
  for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) categoryLayout->addWidget(b);

  auto* choices = new QHBoxLayout;
  choices->addWidget(levels);
  choices->addWidget(categories);
  auto* options = new QHBoxLayout;
  options->addWidget(RadioGroup4);
  options->addWidget(RadioGroup1);
  auto* font = new QHBoxLayout;
  font->addWidget(form::caption(QStringLiteral("フォント数")));
  font->addWidget(Edit1);
  font->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button2);
  buttons->addWidget(BitBtn2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(form::caption(
      QStringLiteral("コクヨ　タックインデックス（大）A4　４２面　に対応しています。")));
  layout->addLayout(choices);
  layout->addLayout(options);
  layout->addLayout(font);
  layout->addLayout(buttons);

  // The click runs Button2Click inside core::runHandler rather than calling the slot directly;
  // cancel only rejects the dialog.
  connect(Button2, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button2Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

books::indexlabels::Choice TIndex::choice() const {
  books::indexlabels::Choice c;
  c.asset = CheckBox1->isChecked();
  c.liability = CheckBox2->isChecked();
  c.income = CheckBox3->isChecked();
  c.expense = CheckBox4->isChecked();
  c.level3 = CheckBox5->isChecked();
  c.level2 = CheckBox6->isChecked();
  c.level1 = CheckBox7->isChecked();
  c.level0 = CheckBox8->isChecked();
  // itemIndex follows the item order: 0 means every account and 1 means used accounts only. stock
  // is 0 or 1 in the order of RadioGroup1's two items.
  c.used = RadioGroup4->itemIndex();
  c.stock = RadioGroup1->itemIndex();
  return c;
}

// Each click builds a new report from the current boxes, so changing them and pressing again
// previews the new choice.
void TIndex::Button2Click() {
  report::Report r;
  books::indexlabels::setUp(r, choice());
  // The document name joins the fixed label title with the session's current department name, not
  // anything in scope_. scope_ is passed only to the preview.
  r.setDocumentName(core::printname::make(QStringLiteral("インデックスラベル"), DM().CurBumonName));
  printcommon::show(r, scope_, this);
}
