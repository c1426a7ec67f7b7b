/*
 * The period dialog of the consumption-tax run. Each time it is shown, it fills the spin boxes
 * from the period stored in the print head. Run checks both dates, runs TaxWorkTables over them
 * with the chosen rounding, and rereads the stored period. It then resets the rates and opens
 * Tsyohizei_fm with that period when that screen is registered. loading_ keeps the day-box check
 * silent while values are filled in.
 */
#include "tax/screens/U_syohizei.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/services/WebAddresses.h"
#include "core/session/TDM.h"
#include "core/tables/WWW_head.h"
#include "platform/db/Db.h"
#include "tax/screens/TaxPeriodBoxes.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibMail.h"
#include "widgets/WaitCursorOver.h"

using namespace tax;

namespace {

const QString kBadDate = QStringLiteral("日付に誤りがあります。");

}  // namespace

Tsyohizei::Tsyohizei(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Tsyohizei"));
  setWindowTitle(QStringLiteral("消費税計算"));
  auto* top = new QVBoxLayout(this);

  top->addWidget(taxPeriodTitle(this));

  // The boxes are children of the dialog and their pointers are copied to fields, so the local
  // helper can end with the constructor.
  TaxPeriodBoxes period(this);
  SpinEdit1 = period.box(1);
  SpinEdit2 = period.box(2);
  SpinEdit3 = period.box(3);
  SpinEdit4 = period.box(4);
  SpinEdit5 = period.box(5);
  SpinEdit6 = period.box(6);
  top->addLayout(period.grid());

  // The rounding of the included tax: kept at truncation and not offered.
  widgets::form::RadioLook roundingLook;
  roundingLook.exclusive = false;  // the buttons of one box exclude each other by themselves
  roundingLook.itemNames = {QStringLiteral("RadioButton1"), QStringLiteral("RadioButton2"),
                            QStringLiteral("RadioButton3")};
  // Index 1 checks 切り捨て, so rounding() gives Truncate while the group is hidden.
  roundingLook.checked = 1;
  const widgets::form::Radios rounding = widgets::form::radioGroup(
      QStringLiteral("RadioGroup1"), QString(),
      {QStringLiteral("四捨五入"), QStringLiteral("切り捨て"), QStringLiteral("切り上げ")},
      roundingLook, this);
  RadioGroup1 = rounding.box;
  RadioButton1 = rounding.buttons[0];
  RadioButton2 = rounding.buttons[1];
  RadioButton3 = rounding.buttons[2];
  RadioGroup1->hide();
  top->addWidget(RadioGroup1);

  const TaxScreenButtons buttons = taxScreenButtons(this);
  BitBtn1 = buttons.run;
  BitBtn2 = buttons.close;
  Panel8 = buttons.manual;
  top->addStretch(1);
  top->addLayout(buttons.row);

  connect(BitBtn1, &QPushButton::clicked, this, &Tsyohizei::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Panel8, &QPushButton::clicked, this, &Tsyohizei::Panel8Click);
  // Only the day boxes trigger a check; with keyboard tracking off it runs once the day's edit is
  // finished.
  connect(SpinEdit3, &QSpinBox::valueChanged, this, [this] { dayChanged(0); });
  connect(SpinEdit6, &QSpinBox::valueChanged, this, [this] { dayChanged(1); });
  resize(620, 250);
}

QString Tsyohizei::manualAddress() { return core::manualSyohizei(); }

// Any state other than button 1 or 3 being checked gives Truncate.
TaxWorkTables::Rounding Tsyohizei::rounding() const {
  if (RadioButton1->isChecked()) return TaxWorkTables::Rounding::Round;
  if (RadioButton3->isChecked()) return TaxWorkTables::Rounding::RoundUp;
  return TaxWorkTables::Rounding::Truncate;
}

// FormActivate runs on every show, so reopening the dialog reloads the stored period.
void Tsyohizei::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void Tsyohizei::FormActivate() {
  core::runHandler([this] {
    const QSqlRecord head = DM().DS_head();
    Kdate = db::dateFromSql(head.value(core::tables::www::head::会計期首.name()));
    Sdate = db::dateFromSql(head.value(core::tables::www::head::自期日.name()));
    Edate = db::dateFromSql(head.value(core::tables::www::head::至期日.name()));
    // While true, the day values written below raise no bad-date message through dayChanged.
    loading_ = true;
    if (Sdate.isValid()) {
      SpinEdit1->setValue(Sdate.year());
      SpinEdit2->setValue(Sdate.month());
      SpinEdit3->setValue(Sdate.day());
    }
    if (Edate.isValid()) {
      SpinEdit4->setValue(Edate.year());
      SpinEdit5->setValue(Edate.month());
      SpinEdit6->setValue(Edate.day());
    }
    loading_ = false;
  });
}

// Commits the typed text and builds the row's date. If it is invalid, it shows the message, puts
// focus on the day box and returns false; the result is stored only when date is not null.
bool Tsyohizei::checkDate(int row, QDate* date) {
  QSpinBox* y = row == 0 ? SpinEdit1 : SpinEdit4;
  QSpinBox* m = row == 0 ? SpinEdit2 : SpinEdit5;
  QSpinBox* d = row == 0 ? SpinEdit3 : SpinEdit6;
  for (QSpinBox* b : {y, m, d}) b->interpretText();
  const QDate v(y->value(), m->value(), d->value());
  if (!v.isValid()) {
    core::ui().error(kBadDate);
    d->setFocus();
    return false;
  }
  if (date) *date = v;
  return true;
}

void Tsyohizei::dayChanged(int row) {
  if (loading_) return;
  checkDate(row, nullptr);
}

void Tsyohizei::BitBtn1Click() {
  core::runHandler([this] {
    QDate s, e;
    // Stops at the first bad row, so at most one message is shown.
    if (!checkDate(0, &s) || !checkDate(1, &e)) return;
    {
      // The inner block ends the wait cursor before the result screen opens.
      widgets::WaitCursorOver wait(BitBtn1);
      // The session's scope is copied and only its dates are replaced by the checked period.
      core::Scope scope = DM().scope();
      scope.from = s;
      scope.to = e;
      TaxWorkTables::run(*DM().dataSet(), scope, rounding());
    }
    // Rereads the period the run stored, which is then passed on to the result screen.
    const QSqlRecord head = DM().DS_head();
    Sdate = db::dateFromSql(head.value(core::tables::www::head::自期日.name()));
    Edate = db::dateFromSql(head.value(core::tables::www::head::至期日.name()));
    // The result is computed with the rates of the stored period start,
    // whatever the dates of the lines; the reduced ones are the rate switch's
    // when the start lies before it.
    DM().ConstInitil2(DM().dataSet()->kaiseiBi);
    DM().ConstInitil2(Sdate);
    // The result screen reads the tables; until it exists the run ends here.
    if (core::screens().has(QStringLiteral("Tsyohizei_fm")))
      core::screens().open(QStringLiteral("Tsyohizei_fm"), core::RunPeriodRequest{Sdate, Edate},
                           this);
  });
}

void Tsyohizei::Panel8Click() {
  // Stores the address in the session before opening it.
  DM().HelpURL = manualAddress();
  widgets::openHelp(DM().HelpURL);
}

// Shows the dialog modally and returns its exec result.
int tax::openSyohizei(QWidget* parent) {
  Tsyohizei screen(parent);
  return screen.exec();
}
