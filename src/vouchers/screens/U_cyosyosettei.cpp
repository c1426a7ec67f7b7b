/*
 * A dialog that collects the record-form options and runs the print for a range of vouchers. The
 * constructor builds the parts, loads the stored options and then shows the panels for the chosen
 * format through cyosyoVisibility. Each window activation and each print prepares the tables
 * again. print passes the controls' values through options() to rf::run. done() stores the same
 * options on every close, but only for a login that may write. In the line edits, Enter moves the
 * focus to the next control.
 */
#include "vouchers/screens/U_cyosyosettei.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/services/Clock.h"
#include "core/services/Handled.h"
#include "core/services/Ui.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "vouchers/print/RecordFormTexts.h"
#include "widgets/DateBox.h"
#include "widgets/FormBuilder.h"

namespace form = widgets::form;

using namespace vouchers;

namespace rf = vouchers::recordforms;

namespace {

// An id with no button in the group leaves the group's current check as it is.
void check(QButtonGroup* group, int id) {
  if (auto* b = group->button(id)) b->setChecked(true);
}

}  // namespace

// format is the zero-based combo index, so index 0 is 書式１. For example, index 5 (書式６) shows the
// method, code, second 摘要 and remarks panels but not the first 摘要 or the pairs. Indices 10 and 11
// show only the method panel.
CyosyoVisibility vouchers::cyosyoVisibility(int format) {
  CyosyoVisibility v;
  v.method = format != 2;                                  // 書式３
  v.tekiyou1 = format == 0 || format == 1 || format == 4;  // 書式１, ２, ５
  v.codes = format == 0 || format == 4 || format == 5;     // 書式１, ５, ６
  v.tekiyou2 = format == 5 || format == 6;                 // 書式６, ７
  v.remarks = format == 5;                                 // 書式６
  v.pairs = format == 7 || format == 8 || format == 9;     // 書式８ … １０
  return v;
}

Tcyosyosettei::Tcyosyosettei(const core::RecordFormRequest& request, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("Tcyosyosettei"));
  setWindowTitle(rf::texts::kCaption);
  QGridLayout* top = buildRangeRow();
  for (QLineEdit* e : {EditFrom, EditTo}) e->setText(request.number);
  buildMethodPanel();
  QFormLayout* names = buildNames();
  QGroupBox* titles = buildTitles();
  buildFormatPanels();
  buildLayout(top, names, titles);

  setMinimumWidth(760);
  // load sets the format before currentIndexChanged is connected, so that signal does not fire
  // during loading; applyVisibility runs once at the end instead.
  load(rf::loadOptions());
  connect(ComboFormat, &QComboBox::currentIndexChanged, this, [this] { applyVisibility(); });
  connect(BtnPrint, &QPushButton::clicked, this, [this] { core::runHandler([this] { print(); }); });
  connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
  // The filter reaches only the widgets that exist at this point, which is every widget the build
  // steps above made.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  applyVisibility();
}

// The range and the format.
QGridLayout* Tcyosyosettei::buildRangeRow() {
  EditFrom = form::edit(QStringLiteral("EditFrom"));
  EditTo = form::edit(QStringLiteral("EditTo"));
  for (QLineEdit* e : {EditFrom, EditTo}) {
    e->setInputMethodHints(Qt::ImhDigitsOnly);
    e->setMaximumWidth(90);
  }
  ComboFormat = new QComboBox;
  ComboFormat->setObjectName(QStringLiteral("ComboFormat"));
  // The order of these items fixes the index that cyosyoVisibility, rf::hasRun and
  // options().format rely on.
  for (const char* name : {"書式１", "書式２", "書式３", "書式４", "書式５", "書式６", "書式７",
                           "書式８", "書式９", "書式１０", "書式１１", "書式１２"})
    ComboFormat->addItem(QString::fromUtf8(name));
  BtnPrint = form::button(QStringLiteral("BtnPrint"), rf::texts::kRun, nullptr, form::kQtDefault);
  BtnClose =
      form::button(QStringLiteral("BtnClose"), QStringLiteral("閉じる"), nullptr, form::kQtDefault);

  auto* top = new QGridLayout;
  top->addWidget(form::caption(rf::texts::kRangeHead), 0, 0, 1, 4);
  top->addWidget(EditFrom, 1, 0);
  top->addWidget(form::caption(QStringLiteral("～")), 1, 1);
  top->addWidget(EditTo, 1, 2);
  top->addWidget(form::caption(QStringLiteral("書式選択")), 0, 4);
  top->addWidget(ComboFormat, 1, 4);
  top->addWidget(BtnPrint, 1, 5);
  top->addWidget(BtnClose, 1, 6);
  top->setColumnStretch(3, 1);
  return top;
}

// 収入・支出方法, 年度 and 起票日.
void Tcyosyosettei::buildMethodPanel() {
  PanelMethod = new QWidget;
  PanelMethod->setObjectName(QStringLiteral("PanelMethod"));
  EditMethod = form::edit(QStringLiteral("EditMethod"));
  EditNendo = form::edit(QStringLiteral("EditNendo"));
  DateKihyou = widgets::dateBox();
  DateKihyou->setObjectName(QStringLiteral("DateKihyou"));
  auto* method = new QFormLayout(PanelMethod);
  method->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  method->addRow(QStringLiteral("収入・支出方法"), EditMethod);
  method->addRow(QStringLiteral("* 年度"), EditNendo);
  method->addRow(form::caption(QStringLiteral("例）　2009年度")));
  method->addRow(QStringLiteral("* 起票日を設定して下さい。"), DateKihyou);
}

// Names and wording.
QFormLayout* Tcyosyosettei::buildNames() {
  EditKaikei = form::edit(QStringLiteral("EditKaikei"));
  EditMeisyo = form::edit(QStringLiteral("EditMeisyo"));
  EditReceipt = form::edit(QStringLiteral("EditReceipt"));
  CheckName = form::checkBox(QStringLiteral("CheckName"), QStringLiteral("表示しない"));
  auto* names = new QFormLayout;
  names->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  names->addRow(EditKaikei);  // 会計名称: its label is hidden
  names->addRow(QStringLiteral("* 名称"), EditMeisyo);
  names->addRow(form::caption(QStringLiteral("例）　○○○○　殿")));
  names->addRow(QStringLiteral("* 書式１の領収書文言"), EditReceipt);
  names->addRow(QStringLiteral("* 書式１の領収書　氏名　印の欄"), CheckName);
  return names;
}

// 役職名
QGroupBox* Tcyosyosettei::buildTitles() {
  auto* titles = new QGroupBox(QStringLiteral("* 役職名"));
  titles->setObjectName(QStringLiteral("GroupSyokumei"));
  auto* tg = new QGridLayout(titles);
  // The eight boxes fill two rows of four: i / 4 gives the row and i % 4 the column, so i = 5
  // lands at row 1, column 1. The two check boxes below take rows 2 and 3.
  for (int i = 0; i < 8; ++i) {
    QLineEdit* e = form::edit(QStringLiteral("EditSyokumei%1").arg(i + 1));
    e->setMaximumWidth(110);
    EditSyokumei << e;
    tg->addWidget(e, i / 4, i % 4);
  }
  CheckSyasen =
      form::checkBox(QStringLiteral("CheckSyasen"), QStringLiteral("空白印欄には斜線を入れる"));
  tg->addWidget(CheckSyasen, 2, 0, 1, 4);
  CheckReceipt =
      form::checkBox(QStringLiteral("CheckReceipt"), QStringLiteral("領収書・請求書の表示しない"));
  tg->addWidget(CheckReceipt, 3, 0, 1, 4);
  return titles;
}

// The panels some formats show.
void Tcyosyosettei::buildFormatPanels() {
  PanelCode = new QGroupBox(QStringLiteral("科目コード"));
  PanelCode->setObjectName(QStringLiteral("PanelCode"));
  EditCodeFrom = form::edit(QStringLiteral("EditCodeFrom"));
  EditCodeTo = form::edit(QStringLiteral("EditCodeTo"));
  auto* codes = new QHBoxLayout(PanelCode);
  codes->addWidget(EditCodeFrom);
  codes->addWidget(form::caption(QStringLiteral("～")));
  codes->addWidget(EditCodeTo);

  PanelBikou = new QGroupBox(QStringLiteral("* 備考"));
  PanelBikou->setObjectName(QStringLiteral("PanelBikou"));
  MemoBikou = new QPlainTextEdit;
  MemoBikou->setObjectName(QStringLiteral("MemoBikou"));
  MemoBikou->setMaximumHeight(60);
  (new QVBoxLayout(PanelBikou))->addWidget(MemoBikou);

  PanelPair = new QGroupBox(QStringLiteral("上）団体名　　下）氏名"));
  PanelPair->setObjectName(QStringLiteral("PanelPair"));
  auto* pg = new QGridLayout(PanelPair);
  PairChoice = new QButtonGroup(PanelPair);
  PairChoice->setExclusive(false);  // none chosen at first; made exclusive below
  const QStringList pairNames{QStringLiteral("県職"), QStringLiteral("連合"),
                              QStringLiteral("病院")};
  for (int i = 0; i < 3; ++i) {
    auto* choice = new QRadioButton(pairNames[i]);
    choice->setObjectName(QStringLiteral("RadioPair%1").arg(i + 1));
    // Without this, radio buttons that share a parent act as one exclusive set, and a checked one
    // could not be unchecked by clicking it again.
    choice->setAutoExclusive(false);
    PairChoice->addButton(choice, i + 1);
    pg->addWidget(choice, 0, i);
    for (int k = 0; k < 2; ++k) {
      // Choice i owns EditPair[i*2] (organisation, row 1) and EditPair[i*2+1] (person, row 2) in
      // column i. For example, 連合 (i = 1) owns entries 2 and 3.
      QLineEdit* e = form::edit(QStringLiteral("EditPair%1").arg(i * 2 + k + 1));
      EditPair << e;
      pg->addWidget(e, k + 1, i);
    }
  }
  // One choice at most, none at first.
  connect(PairChoice, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (!on) return;
    // Unchecking the other buttons emits idToggled with on false, which the early return above
    // ignores, so this does not recurse.
    for (QAbstractButton* b : PairChoice->buttons())
      if (PairChoice->id(b) != id) b->setChecked(false);
  });

  form::RadioLook column;
  column.orientation = Qt::Vertical;
  const form::Radios tekiyou1 =
      form::radioGroup(QStringLiteral("GroupTekiyou1"), QStringLiteral("摘要名表示"),
                       {QStringLiteral("摘要１＝相手先　摘要２＝内容"),
                        QStringLiteral("摘要１＝内容     摘要２＝相手先")},
                       column);
  GroupTekiyou1 = tekiyou1.box;
  Tekiyou1 = tekiyou1.group;
  const form::Radios tekiyou2 =
      form::radioGroup(QStringLiteral("GroupTekiyou2"), QStringLiteral("摘要名表示"),
                       {QStringLiteral("一行印刷"), QStringLiteral("複数行印刷")}, column);
  GroupTekiyou2 = tekiyou2.box;
  Tekiyou2 = tekiyou2.group;
}

void Tcyosyosettei::buildLayout(QGridLayout* top, QFormLayout* names, QGroupBox* titles) {
  auto* left = new QVBoxLayout;
  left->addWidget(PanelMethod);
  left->addLayout(names);
  left->addWidget(titles);
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(GroupTekiyou1);
  right->addWidget(GroupTekiyou2);
  right->addWidget(PanelCode);
  right->addWidget(PanelPair);
  right->addWidget(PanelBikou);
  right->addStretch(1);
  auto* body = new QHBoxLayout;
  body->addLayout(left, 3);
  body->addLayout(right, 2);
  auto* main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addLayout(body);
}

void Tcyosyosettei::load(const rf::Options& o) {
  EditMethod->setText(o.method);
  EditKaikei->setText(o.kaikei);
  EditMeisyo->setText(o.meisyo);
  EditReceipt->setText(o.receiptWording);
  // A stored date that is not valid falls back to today.
  DateKihyou->setDate(o.issueDate.isValid() ? o.issueDate : core::Clock::today());
  // The stored flags are integers, and only the value 1 counts as checked.
  CheckName->setChecked(o.hideReceiptName == 1);
  // value(i) yields an empty text for entries that are not stored, so a shorter stored list leaves
  // the last boxes blank.
  for (int i = 0; i < 8; ++i) EditSyokumei[i]->setText(o.titles.value(i));
  EditCodeFrom->setText(o.codeFrom);
  EditCodeTo->setText(o.codeTo);
  EditNendo->setText(o.year);
  MemoBikou->setPlainText(o.remarks);
  for (int i = 0; i < 6; ++i) EditPair[i]->setText(o.pairs.value(i));
  ComboFormat->setCurrentIndex(o.format);
  check(Tekiyou1, o.tekiyou1);
  check(Tekiyou2, o.tekiyou2);
  CheckSyasen->setChecked(o.diagonal == 1);
  CheckReceipt->setChecked(o.hideReceipt == 1);
}

rf::Options Tcyosyosettei::options() const {
  rf::Options o;
  o.method = EditMethod->text();
  o.kaikei = EditKaikei->text();
  o.meisyo = EditMeisyo->text();
  o.receiptWording = EditReceipt->text();
  o.issueDate = DateKihyou->date();
  o.hideReceiptName = CheckName->isChecked() ? 1 : 0;
  for (int i = 0; i < 8; ++i) o.titles[i] = EditSyokumei[i]->text();
  o.codeFrom = EditCodeFrom->text();
  o.codeTo = EditCodeTo->text();
  o.year = EditNendo->text();
  o.remarks = MemoBikou->toPlainText();
  for (int i = 0; i < 6; ++i) o.pairs[i] = EditPair[i]->text();
  o.format = ComboFormat->currentIndex();
  // checkedId() returns -1 when no button is checked; qMax stores 0 in that case.
  o.tekiyou1 = qMax(0, Tekiyou1->checkedId());
  o.tekiyou2 = qMax(0, Tekiyou2->checkedId());
  o.diagonal = CheckSyasen->isChecked() ? 1 : 0;
  o.hideReceipt = CheckReceipt->isChecked() ? 1 : 0;
  return o;
}

void Tcyosyosettei::applyVisibility() {
  const int format = ComboFormat->currentIndex();
  const CyosyoVisibility v = cyosyoVisibility(format);
  PanelMethod->setVisible(v.method);
  GroupTekiyou1->setVisible(v.tekiyou1);
  PanelCode->setVisible(v.codes);
  GroupTekiyou2->setVisible(v.tekiyou2);
  PanelBikou->setVisible(v.remarks);
  PanelPair->setVisible(v.pairs);
  // Print is enabled only for the formats that rf::hasRun accepts, and this is checked again on
  // each format change and activation.
  BtnPrint->setEnabled(rf::hasRun(format));
}

bool Tcyosyosettei::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    try {
      // A database error is shown to the user, and the activation still goes on to the date and
      // visibility steps.
      rf::prepareTables(DM().access());
    } catch (const db::DbError& error) {
      core::ui().error(error.message());
    }
    // The issue date starts at today; a date the user set stays for later runs.
    if (!activatedOnce_) DateKihyou->setDate(core::Clock::today());
    activatedOnce_ = true;
    applyVisibility();
  }
  return QDialog::event(e);
}

bool Tcyosyosettei::eventFilter(QObject* watched, QEvent* e) {
  // Enter in the memo still makes a new line, and Enter on the two buttons still reaches them. In
  // every other filtered widget it moves the focus forward and is consumed.
  if (e->type() == QEvent::KeyPress && watched != MemoBikou && watched != BtnPrint &&
      watched != BtnClose) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void Tcyosyosettei::print() {
  rf::Request request;
  request.options = options();
  request.fromNo = EditFrom->text();
  request.toNo = EditTo->text();
  // No choice gives -1, which is stored as 0. Otherwise the value is 1 to 3, the button ids given
  // in buildFormatPanels.
  request.pairChoice = qMax(0, PairChoice->checkedId());
  request.departmentName = DM().CurBumonName;
  try {
    // Every run starts from a fresh table, as after an activation.
    rf::prepareTables(DM().access());
    // rf::run receives the data set and this dialog; a database error from it or from the
    // preparation is shown and the dialog stays open.
    rf::run(*DM().dataSet(), request, this);
  } catch (const db::DbError& error) {
    core::ui().error(error.message());
  }
}

// accept and reject both come through done, so closing with Escape also stores the options. A save
// error is shown, and the dialog still closes.
void Tcyosyosettei::done(int result) {
  try {
    // A view-only login leaves the options where they were: they are stored in
    // the program folder and in the data set.
    if (DM().access().mayWrite()) rf::saveOptions(options());
  } catch (const db::DbError& error) {
    core::ui().error(error.message());
  }
  QDialog::done(result);
}
