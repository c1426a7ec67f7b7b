/*
 * Builds the ledger print's option form and runs the ledger screen's two prints. The constructor
 * puts the range choice and its bound panel on the left and the print options on the right, loads
 * four radio groups from the stored options, and starts on the shown-ledger choice. done() stores
 * options() again unless the login is view-only. printLedgers() and printAllLedgers() show the
 * form, fill the ledger tables through a builder from the ShownLedger using the chosen options
 * plus the data set and scope, then preview the report. A LedgerBack holds the grid's rows when
 * made, and on leaving scope restores the saved ledger state and rebuilds the shown ledger.
 */
#include "books/screens/U_motocyou_P.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/services/WaitCursor.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/WWW_hojokamoku.h"
#include "pickers/PickerTable.h"
#include "pickers/U_hojo_SEL2.h"
#include "pickers/U_kamoku_SEL.h"
#include "platform/report/Report.h"
#include "printcommon/Preview.h"
#include "widgets/FormBuilder.h"
#include "widgets/PrintParts.h"
#include "widgets/RadioGroup.h"

namespace form = widgets::form;

using namespace books;

Tmotocyou_P::Tmotocyou_P(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("motocyou_P"));
  setWindowTitle(QStringLiteral("総勘定元帳の印刷"));
  const QStringList printOrNot = {QStringLiteral("印刷する"), QStringLiteral("印刷しない")};

  RadioGroup2 = new widgets::RadioGroup(
      QStringLiteral("RadioGroup2"), QStringLiteral("印刷範囲の選択"),
      {QStringLiteral("画面に表示されている科目を印刷する。"),
       QStringLiteral("範囲指定印刷（勘定科目）"), QStringLiteral("範囲指定印刷（補助科目）"),
       QStringLiteral("すべて印刷（勘定科目）"), QStringLiteral("すべて印刷（補助科目）")},
      this);
  // The two builders must run before layOut(), which places the widgets they create; RadioGroup2
  // is made first because layOut() puts it above Panel1 on the left side.
  buildRangePanel();
  buildOptions(printOrNot);
  layOut();

  connect(RadioGroup2, &widgets::RadioGroup::itemIndexChanged, this,
          [this](int index) { RadioGroup2Click(index); });
  connect(Button1, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button2Click(); }); });
  // accept() and reject() both end in done(), so the options are stored whichever button closes
  // the form.
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  // The stored options are read once, when the form is made: a return from
  // a picker leaves what the user has chosen since.
  core::runHandler([this] {
    const books::ledgerprint::Options o = books::ledgerprint::loadOptions();
    RadioGroup1->setItemIndex(o.pageNumbers);
    RadioGroup3->setItemIndex(o.noTransactions);
    RadioGroup4->setItemIndex(o.departmentColumn);
    RadioGroup5->setItemIndex(o.withSubAccounts);
  });
  // The options that come and go keep their places: "印刷実行" stays put.
  widgets::keepPlaces({Panel1, RadioGroup3, RadioGroup5});
  // The visibility for the starting choice comes from calling RadioGroup2Click directly with
  // Shown, which hides Panel1, RadioGroup3 and RadioGroup5.
  RadioGroup2->setItemIndex(books::ledgerprint::Shown);
  RadioGroup2Click(books::ledgerprint::Shown);
  resize(640, 300);
}

// "印刷開始科目" and "印刷終了科目" with the codes and names they chose.
void Tmotocyou_P::buildRangePanel() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  Button1 = form::button(QStringLiteral("Button1"), QStringLiteral("印刷開始科目"), Panel1,
                         form::kQtDefault);
  Button2 = form::button(QStringLiteral("Button2"), QStringLiteral("印刷終了科目"), Panel1,
                         form::kQtDefault);
  Label1 = form::label(QStringLiteral("Label1"), QString(), Panel1);
  Label2 = form::label(QStringLiteral("Label2"), QString(), Panel1);
  Label3 = form::label(QStringLiteral("Label3"), QString(), Panel1);
  Label4 = form::label(QStringLiteral("Label4"), QString(), Panel1);
  Label5 = form::label(QStringLiteral("Label5"), QString(), Panel1);
  Label7 = form::label(QStringLiteral("Label7"), QString(), Panel1);
  // Label5 and Label7 hold the account code of a sub-account bound; they stay out of the grid
  // layout and are only read by options() and the sub-account picker.
  Label5->hide();
  Label7->hide();
  auto* range = new QGridLayout(Panel1);
  range->addWidget(Button1, 0, 0);
  range->addWidget(Label1, 0, 1);
  range->addWidget(Label2, 0, 2);
  range->addWidget(Button2, 1, 0);
  range->addWidget(Label3, 1, 1);
  range->addWidget(Label4, 1, 2);
  // Column 1 holds the picked code and column 2 the name, which takes the spare width.
  range->setColumnMinimumWidth(1, 60);
  range->setColumnStretch(2, 1);
}

void Tmotocyou_P::buildOptions(const QStringList& printOrNot) {
  RadioGroup3 =
      new widgets::RadioGroup(QStringLiteral("RadioGroup3"),
                              QStringLiteral("範囲期間内に取引のない科目"), printOrNot, this, 2);
  RadioGroup1 = new widgets::RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("ページ番号"),
                                        printOrNot, this, 2);
  CheckBox1 = form::checkBox(QStringLiteral("CheckBox1"), QStringLiteral("両面印刷時科目改頁"),
                             false, this);
  CheckBox2 = form::checkBox(QStringLiteral("CheckBox2"), QStringLiteral("科目改頁しないで印刷"),
                             false, this);
  RadioGroup4 = new widgets::RadioGroup(QStringLiteral("RadioGroup4"),
                                        QStringLiteral("右端の部門表示"), printOrNot, this, 2);
  RadioGroup5 = new widgets::RadioGroup(QStringLiteral("RadioGroup5"),
                                        QStringLiteral("補助科目付き科目"), printOrNot, this, 2);
  BitBtn1 =
      form::button(QStringLiteral("BitBtn1"), QStringLiteral("印刷実行"), this, form::kQtDefault);
  BitBtn1->setDefault(true);
  BitBtn2 =
      form::button(QStringLiteral("BitBtn2"), QStringLiteral("キャンセル"), this, form::kQtDefault);
}

// The range on the left (hidden for the batch print), the options on the
// right, the buttons below.
void Tmotocyou_P::layOut() {
  rangeSide_ = new QWidget(this);
  auto* left = new QVBoxLayout(rangeSide_);
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(RadioGroup2);
  left->addWidget(Panel1);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(RadioGroup3);
  right->addWidget(RadioGroup5);
  right->addWidget(RadioGroup1);
  right->addWidget(RadioGroup4);
  right->addWidget(CheckBox1);
  right->addWidget(CheckBox2);
  right->addStretch();
  auto* options = new QHBoxLayout;
  options->addWidget(rangeSide_, 3);
  options->addLayout(right, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(options);
  layout->addLayout(buttons);
}

void Tmotocyou_P::setBatch() {
  // Batch mode fixes the range on Shown and hides the whole left side. RadioGroup3 is shown and
  // RadioGroup5 hidden by hand, because RadioGroup2Click returns at once when batch_ is set, so
  // the Shown rule that would hide RadioGroup3 no longer applies.
  batch_ = true;
  RadioGroup2->setItemIndex(books::ledgerprint::Shown);
  rangeSide_->hide();
  RadioGroup3->show();
  RadioGroup5->hide();
  resize(640, 300);
}

void Tmotocyou_P::RadioGroup2Click(int index) {
  // In batch mode the range side is hidden, so no visibility here may change.
  if (batch_) return;
  Panel1->setVisible(index == books::ledgerprint::AccountRange ||
                     index == books::ledgerprint::SubAccountRange);
  // Example: AccountRange shows Panel1, RadioGroup3 and RadioGroup5; SubAccountRange shows Panel1
  // and RadioGroup3; AllAccounts shows RadioGroup3 and RadioGroup5 without the panel; Shown hides
  // all three.
  RadioGroup3->setVisible(index != books::ledgerprint::Shown);
  RadioGroup5->setVisible(index == books::ledgerprint::AccountRange ||
                          index == books::ledgerprint::AllAccounts);
}

void Tmotocyou_P::pick(QLabel* code, QLabel* name, QLabel* account) {
  // The account picker lists the data set's chart, the sub-account picker the
  // work chart's sub-accounts.
  namespace kamoku = core::tables::aaa::kamoku;
  namespace hojo = core::tables::www::hojokamoku;
  // Only the two range choices open a picker; with any other choice the buttons do nothing, and
  // Panel1 is hidden then anyway.
  const int item = RadioGroup2->itemIndex();
  if (item == books::ledgerprint::AccountRange) {
    Tkamoku_SEL picker(this);
    picker.Table1->open();
    // The picker starts at the entry nearest the code already chosen for this bound, so a repeated
    // pick begins where the last one ended.
    if (!code->text().isEmpty()) picker.Table1->findNearest(kamoku::code.name(), code->text());
    const pickers::PickedRow picked = picker.pick();
    // A cancelled pick returns no row and leaves the labels as they were.
    if (!picked.row) return;
    code->setText(picked.value(kamoku::code.name()).toString());
    name->setText(picked.value(kamoku::科目名.name()).toString());
  } else if (item == books::ledgerprint::SubAccountRange) {
    Thojo_SEL2 picker(this);
    picker.Table1->open();
    // For a sub-account bound the picker is positioned by the bound's account code, which is kept
    // in the hidden account label.
    if (!account->text().isEmpty())
      picker.Table1->findNearest(hojo::kamoku_CD.name(), account->text());
    const pickers::PickedRow picked = picker.pick();
    if (!picked.row) return;
    account->setText(picked.value(hojo::kamoku_CD.name()).toString());
    code->setText(picked.value(hojo::hojo_CD.name()).toString());
    name->setText(picked.value(hojo::補助科目名.name()).toString());
  }
}

// Button1 fills the start bound, with hidden Label5; Button2 fills the end bound, with hidden
// Label7.
void Tmotocyou_P::Button1Click() { pick(Label1, Label2, Label5); }
void Tmotocyou_P::Button2Click() { pick(Label3, Label4, Label7); }

books::ledgerprint::Options Tmotocyou_P::options() const {
  books::ledgerprint::Options o;
  // In batch mode the range is Shown, whatever RadioGroup2 holds.
  o.range = batch_ ? books::ledgerprint::Shown : RadioGroup2->itemIndex();
  // The bound labels are passed as they stand: empty when never picked, and still filled when the
  // chosen range does not use them.
  o.startCode = Label1->text();
  o.startName = Label2->text();
  o.startAccount = Label5->text();
  o.endCode = Label3->text();
  o.endName = Label4->text();
  o.endAccount = Label7->text();
  o.noTransactions = RadioGroup3->itemIndex();
  o.pageNumbers = RadioGroup1->itemIndex();
  o.duplex = CheckBox1->isChecked();
  o.noPageBreak = CheckBox2->isChecked();
  o.departmentColumn = RadioGroup4->itemIndex();
  o.withSubAccounts = RadioGroup5->itemIndex();
  return o;
}

void Tmotocyou_P::done(int result) {
  // A view-only login stores no setting: the options hold for this print.
  if (DM().ViewOnly == 0) core::runHandler([this] { books::ledgerprint::saveOptions(options()); });
  QDialog::done(result);
}

namespace {

// Puts back the ledger the window showed before a print and makes it again.
class LedgerBack {
 public:
  // The ledger state is copied before the print changes it, and the grid reads its remaining rows
  // now, before the print rewrites its table.
  explicit LedgerBack(const books::ShownLedger& shown) : shown_(shown), saved_(books::state()) {
    shown_.holdRows();
  }
  // Runs however the print function ends, cancel included: the four saved selection fields are put
  // back, MotoMode is set to 0, and the saved kind of ledger is made again.
  ~LedgerBack() {
    books::State& s = books::state();
    s.MotoKind = saved_.MotoKind;
    s.MotoCode = saved_.MotoCode;
    s.MotoHojo = saved_.MotoHojo;
    s.MotoFlgC = saved_.MotoFlgC;
    s.MotoMode = 0;
    core::runHandler([this] { shown_.makeAgain(saved_.MotoKind); });
  }
  LedgerBack(const LedgerBack&) = delete;
  LedgerBack& operator=(const LedgerBack&) = delete;

 private:
  // Held by reference, so the ShownLedger must outlive this object; in both print functions it is
  // their own parameter.
  const books::ShownLedger& shown_;
  books::State saved_;
};

// The options with what the head prints: the data set as opened and the
// scope of the ledger's run.
books::ledgerprint::Options withHead(books::ledgerprint::Options o, const core::Scope& scope) {
  // Dereferences the data set, so a data set must be open when a print runs.
  o.dataSet = *DM().dataSet();
  o.scope = scope;
  return o;
}

void preview(QWidget* window, const books::ledgerprint::Options& o) {
  report::Report r;
  {
    // The wait cursor covers only the report setup and is gone before the preview opens.
    core::WaitCursor busy;
    books::ledgerprint::setUp(r, o);
  }
  printcommon::show(r, o.scope, window);
}

}  // namespace

// The grid keeps the rows it shows while the option form and the preview are
// open: it reads the rest of its rows before WTBL2 is rewritten for the print,
// so that the print does not touch them, and the ledger shown is rebuilt
// afterwards.
void books::printLedgers(const ShownLedger& shown) {
  // Made before the form, so even a cancelled form rebuilds the shown ledger when back leaves
  // scope.
  LedgerBack back(shown);
  Tmotocyou_P form(shown.window);
  if (form.exec() != QDialog::Accepted) return;
  // The head's data set and scope are added after the form closes; the form itself knows neither.
  const books::ledgerprint::Options o = withHead(form.options(), shown.scope);
  {
    // The braces limit the wait cursor and the builder's lifetime to the fill.
    core::WaitCursor busy;
    books::LedgerBuilder b = shown.newBuilder();
    books::ledgerprint::fill(b, o);
  }
  preview(shown.window, o);
}

void books::printAllLedgers(const ShownLedger& shown) {
  Tmotocyou_P form(shown.window);
  form.setBatch();
  // Cancel: nothing printed, the screen keeps its ledger.
  if (form.exec() != QDialog::Accepted) return;
  const books::ledgerprint::Options o = withHead(form.options(), shown.scope);
  // Unlike printLedgers(), this is made only after the form is accepted: a cancel returns before
  // any rows are held or the ledger is rebuilt.
  LedgerBack back(shown);
  {
    core::WaitCursor busy;
    books::LedgerBuilder b = shown.newBuilder();
    books::ledgerprint::fillBatch(b, o);
  }
  // The preview runs while back still lives, so the shown ledger is rebuilt only after the preview
  // returns.
  preview(shown.window, o);
}
