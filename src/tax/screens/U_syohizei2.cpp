/*
 * Builds the simplified-method consumption tax screen: a period block of six spin boxes supplied
 * by TaxPeriodBoxes, a two-button choice of form and a row of run, close and manual buttons. Each
 * showing reloads the print head's period into the boxes under the loading_ flag, so the day
 * boxes' change handlers stay quiet while values are set. A run checks both dates, passes the
 * period in the session scope to SimplifiedTax::run, rereads the head's period and previews the
 * chosen form for it.
 */
#include "tax/screens/U_syohizei2.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/services/WebAddresses.h"
#include "core/session/TDM.h"
#include "core/tables/WWW_head.h"
#include "platform/db/Db.h"
#include "tax/SimplifiedTax.h"
#include "tax/screens/TaxPeriodBoxes.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibMail.h"
#include "widgets/WaitCursorOver.h"

using namespace tax;

namespace {
const QString kBadDate = QStringLiteral("日付に誤りがあります。");
}  // namespace

Tsyohizei2::Tsyohizei2(QWidget* parent)
    : QDialog(parent), period_(std::make_unique<TaxPeriodBoxes>(this)) {
  setObjectName(QStringLiteral("Tsyohizei2"));
  setWindowTitle(QStringLiteral("消費税計算"));
  auto* top = new QVBoxLayout(this);

  top->addWidget(taxPeriodTitle(this));

  SpinEdit1 = period_->box(1);
  SpinEdit2 = period_->box(2);
  SpinEdit3 = period_->box(3);
  SpinEdit4 = period_->box(4);
  SpinEdit5 = period_->box(5);
  SpinEdit6 = period_->box(6);

  widgets::form::RadioLook formsLook;
  formsLook.orientation = Qt::Vertical;
  formsLook.exclusive = false;  // the buttons of one box exclude each other by themselves
  formsLook.itemNames = {QStringLiteral("RadioButton1"), QStringLiteral("RadioButton2")};
  formsLook.checked = 0;
  const widgets::form::Radios forms = widgets::form::radioGroup(
      QStringLiteral("RadioGroup3"), QStringLiteral("選　択"),
      {QStringLiteral("消費税集計一覧表"), QStringLiteral("消費税取引明細書")}, formsLook, this);
  RadioGroup3 = forms.box;
  RadioButton1 = forms.buttons[0];
  RadioButton2 = forms.buttons[1];

  auto* middle = new QHBoxLayout;
  middle->addLayout(period_->grid(), 1);
  middle->addWidget(RadioGroup3);
  top->addLayout(middle);

  Label1 =
      widgets::form::label(QStringLiteral("Label1"),
                           QStringLiteral("消費税の簡易計算において不具合がありましたので、\n"
                                          "操作説明書の　”改良及び不具合修正”　を見てください。"),
                           {.styleSheet = QStringLiteral("color: #c00000;")}, this);
  top->addWidget(Label1);

  const TaxScreenButtons buttons = taxScreenButtons(this);
  BitBtn1 = buttons.run;
  BitBtn2 = buttons.close;
  Panel8 = buttons.manual;
  top->addStretch(1);
  top->addLayout(buttons.row);

  connect(BitBtn1, &QPushButton::clicked, this, &Tsyohizei2::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Panel8, &QPushButton::clicked, this, &Tsyohizei2::Panel8Click);
  // Only the two day boxes are connected, so only a day edit reports an impossible date at once; a
  // year or month edit is caught when the run checks the dates.
  connect(SpinEdit3, &QSpinBox::valueChanged, this, [this] { dayChanged(0); });
  connect(SpinEdit6, &QSpinBox::valueChanged, this, [this] { dayChanged(1); });
  resize(690, 320);
}

Tsyohizei2::~Tsyohizei2() = default;

QString Tsyohizei2::manualAddress() { return core::manualSyohizei2(); }

tax::simplifiedtaxprint::Form Tsyohizei2::form() const {
  // Any state other than the second button being checked, including neither checked, gives the
  // summary list.
  return RadioButton2->isChecked() ? tax::simplifiedtaxprint::LineList
                                   : tax::simplifiedtaxprint::Summary;
}

void Tsyohizei2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void Tsyohizei2::readPeriod() {
  const QSqlRecord head = DM().DS_head();
  Kdate = db::dateFromSql(head.value(core::tables::www::head::会計期首.name()));
  Sdate = db::dateFromSql(head.value(core::tables::www::head::自期日.name()));
  Edate = db::dateFromSql(head.value(core::tables::www::head::至期日.name()));
}

void Tsyohizei2::FormActivate() {
  core::runHandler([this] {
    readPeriod();
    // loading_ stays set until both rows are written, so an intermediate combination such as day
    // 31 under the old month does not raise the date message.
    loading_ = true;
    period_->show(0, Sdate);
    period_->show(1, Edate);
    loading_ = false;
  });
}

void Tsyohizei2::dayChanged(int row) {
  // Skipped while FormActivate fills the boxes; otherwise an impossible date such as 2/30 shows
  // the message but leaves the value in the boxes.
  if (loading_) return;
  if (!period_->date(row).isValid()) core::ui().error(kBadDate);
}

void Tsyohizei2::BitBtn1Click() {
  core::runHandler([this] {
    const QDate s = period_->date(0);
    // The start is checked first; when it is impossible, the focus goes to its year box and the
    // end is not examined.
    if (!s.isValid()) {
      core::ui().error(kBadDate);
      SpinEdit1->setFocus();
      return;
    }
    const QDate e = period_->date(1);
    if (!e.isValid()) {
      core::ui().error(kBadDate);
      SpinEdit6->setFocus();
      return;
    }
    // The wait cursor lasts until the lambda ends, covering both the calculation and the preview.
    widgets::WaitCursorOver wait(BitBtn1);
    // Only from and to of the session scope are replaced for this run; the rest of the scope
    // passes to the calculation as it stands.
    core::Scope scope = DM().scope();
    scope.from = s;
    scope.to = e;
    SimplifiedTax::run(scope);
    // Reread after the run, so the preview is headed with the period held in the print head rather
    // than the values in the boxes.
    readPeriod();
    tax::simplifiedtaxprint::run(form(), *DM().dataSet(), Sdate, Edate, DM().CurBumonName, this);
  });
}

void Tsyohizei2::Panel8Click() {
  // The address is stored in the session's HelpURL before the help opens.
  DM().HelpURL = manualAddress();
  widgets::openHelp(DM().HelpURL);
}

int tax::openSyohizei2(QWidget* parent) {
  Tsyohizei2 screen(parent);
  return screen.exec();
}
