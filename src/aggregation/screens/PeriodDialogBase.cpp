/*
 * Builds the shared period dialog and runs it. Each showing loads the fiscal-year start, the print
 * head's period and the subclass's options. The run button checks the dates, marks the dialog as
 * running and calls the subclass's runSteps. done writes the options back to Regist before
 * closing. The running_ flag, set and cleared by RunningScope around runSteps, keeps run, cancel,
 * close and done from acting while a run is going. runClicked also works on a hidden dialog, so
 * runAgainHidden can repeat the last showing's period without a window.
 */
#include "aggregation/screens/PeriodDialogBase.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_head.h"
#include "core/tables/HM_Regist.h"
#include "core/tables/WWW_head.h"
#include "widgets/FormBuilder.h"
#include "widgets/WaitCursorOver.h"

namespace aggregation {

namespace {

namespace form = widgets::form;

// A QDate variant is taken as is; anything else is read as an ISO date from its first ten
// characters, so a text with a time after the date part still parses, and unreadable text gives an
// invalid date, which the callers test.
QDate dateValue(const QVariant& v) {
  if (v.userType() == QMetaType::QDate) return v.toDate();
  return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// A date field: a value out of range becomes the nearest one.
const form::SpinLook kDate{.correctToNearest = true};

// Disables the run button, the hourglass over it, while the run works and
// re-enables it when the run leaves.
class RunningScope {
 public:
  RunningScope(QPushButton* button, bool& running) : button_(button), running_(running) {
    running_ = true;
    button_->setEnabled(false);
  }
  // Runs when runSteps throws as well as when it returns, so a failed run still re-enables the
  // button and clears running_.
  ~RunningScope() {
    button_->setEnabled(true);
    running_ = false;
  }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

 private:
  QPushButton* button_;
  bool& running_;
  // Members are initialised in declaration order, so button_ is already set when the wait cursor
  // is built over it.
  widgets::WaitCursorOver wait_{button_};
};

}  // namespace

PeriodDialogBase::PeriodDialogBase(int registId, QWidget* parent)
    : QDialog(parent), registId_(registId) {
  setWindowTitle(QStringLiteral("集計期間"));
  auto* top = new QVBoxLayout(this);

  kisyuLabel_ = form::label(QStringLiteral("Label1"), QString(), this);
  kisyuLabel_->setAutoFillBackground(true);
  kisyuLabel_->setStyleSheet(QStringLiteral("background-color: yellow;"));
  top->addWidget(kisyuLabel_);
  top->addWidget(form::caption(QStringLiteral("集計期間"), this));

  auto* grid = new QGridLayout;
  const QString marks[2] = {QStringLiteral("自"), QStringLiteral("至")};
  for (int row = 0; row < 2; ++row) {
    grid->addWidget(form::caption(marks[row], this), row, 0);
    // Row 0 fills fields 0..2 (start) and row 1 fills 3..5 (end); the SpinEdit names follow, e.g.
    // the end day is base 3 + 2 = 5, named SpinEdit6.
    const int base = row * 3;
    fields_[base] =
        form::spinBox(QStringLiteral("SpinEdit%1").arg(base + 1), 1990, 2999, kDate, this);
    fields_[base + 1] =
        form::spinBox(QStringLiteral("SpinEdit%1").arg(base + 2), 1, 12, kDate, this);
    fields_[base + 2] =
        form::spinBox(QStringLiteral("SpinEdit%1").arg(base + 3), 1, 31, kDate, this);
    const QString units[3] = {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")};
    for (int i = 0; i < 3; ++i) {
      // Fields go in columns 1, 3 and 5, with their unit captions just right of them in 2, 4 and
      // 6.
      grid->addWidget(fields_[base + i], row, 1 + i * 2);
      grid->addWidget(form::caption(units[i], this), row, 2 + i * 2);
    }
  }
  top->addLayout(grid);
  // The filter is what lets Enter in a date field move on instead of reaching the dialog's default
  // button.
  for (QSpinBox* f : fields_) f->installEventFilter(this);

  optionsLayout_ = new QVBoxLayout;
  top->addLayout(optionsLayout_);

  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("ProgressBar1"));
  progress_->setValue(0);
  top->addWidget(progress_);

  auto* buttons = new QHBoxLayout;
  runButton_ = form::button(QStringLiteral("Button1"), QStringLiteral("実    行"), this);
  cancelButton_ = form::button(QStringLiteral("Button2"), QStringLiteral("キャンセル"), this);
  buttons->addWidget(runButton_);
  buttons->addWidget(cancelButton_);
  top->addLayout(buttons);

  // The run button comes first in the tab order.
  setTabOrder(runButton_, fields_[0]);
  // Chains field 0 to 1 up to 4 to 5, start year through end day.
  for (int i = 0; i < 5; ++i) setTabOrder(fields_[i], fields_[i + 1]);

  connect(runButton_, &QPushButton::clicked, this, [this] { runClicked(); });
  connect(cancelButton_, &QPushButton::clicked, this, [this] { reject(); });
}

// Starts from the data module's current scope and overrides only the period and the three options.
core::Scope PeriodDialogBase::runScope(const QDate& Sdate, const QDate& Edate, int seiri,
                                       int mikessai, int naitori) {
  TDM& dm = DM();
  dm.SeiriMode = seiri;
  dm.MikessaiMode = mikessai;
  core::Scope scope = dm.scope();
  scope.from = Sdate;
  scope.to = Edate;
  scope.seiri = seiri;
  scope.mikessai = mikessai;
  scope.naitori = naitori;
  return scope;
}

int PeriodDialogBase::naitoriMarking() { return DM().NaitoriMode; }

// A null value gives 0; e.g. a stored 2 with count 2 gives 1 and a negative value gives 0. count
// must be at least 1.
int PeriodDialogBase::clampChoice(const QVariant& stored, int count) {
  const int v = stored.isNull() ? 0 : stored.toInt();
  return std::clamp(v, 0, count - 1);
}

void PeriodDialogBase::loadFields() {
  const QSqlRecord mhead = DM().MHead();
  Kdate = dateValue(mhead.value(core::tables::aaa::head::会計期首.name()));
  // An invalid fiscal-year start leaves the label with its caption and no date.
  kisyuLabel_->setText(
      QStringLiteral("会計期首　") +
      (Kdate.isValid() ? Kdate.toString(QStringLiteral("yyyy/MM/dd")) : QString()));

  const QSqlRecord head = DM().DS_head();
  const QDate s = dateValue(head.value(core::tables::www::head::自期日.name()));
  const QDate e = dateValue(head.value(core::tables::www::head::至期日.name()));
  // An invalid stored date leaves the fields at the values they already had.
  if (s.isValid()) {
    startYear()->setValue(s.year());
    startMonth()->setValue(s.month());
    startDay()->setValue(s.day());
  }
  if (e.isValid()) {
    endYear()->setValue(e.year());
    endMonth()->setValue(e.month());
    endDay()->setValue(e.day());
  }
  loadOptions(DM().readRegist(registId_));
}

void PeriodDialogBase::showEvent(QShowEvent* event) {
  // Runs at every showing, so the fields and options come back from the print head and Regist each
  // time the dialog opens.
  core::runHandler([this] { loadFields(); });
  QDialog::showEvent(event);
}

bool PeriodDialogBase::checkedDates(QDate* S, QDate* E) {
  // Commits text typed but not yet taken, so value() reflects what is on screen.
  for (QSpinBox* f : fields_) f->interpretText();
  // The spin ranges allow day 31 in any month, so e.g. month 2 with day 30 reaches here and fails
  // as an invalid QDate.
  const QDate s(startYear()->value(), startMonth()->value(), startDay()->value());
  if (!s.isValid()) {
    core::ui().information(QStringLiteral("日付に誤りがあります。"));
    startYear()->setFocus();
    return false;
  }
  const QDate e(endYear()->value(), endMonth()->value(), endDay()->value());
  if (!e.isValid()) {
    core::ui().information(QStringLiteral("日付に誤りがあります。"));
    endDay()->setFocus();
    return false;
  }
  // A period that ends before it starts would run and show meaningless figures.
  if (s > e) {
    core::ui().information(QStringLiteral("日付に誤りがあります。"));
    startYear()->setFocus();
    return false;
  }
  *S = s;
  *E = e;
  return true;
}

void PeriodDialogBase::runClicked() {
  // A second click, or runAgain during a run, does nothing.
  if (running_) return;
  bool completed = false;
  core::runHandler([&] {
    beforeRun();
    QDate s, e;
    if (!checkedDates(&s, &e)) return;
    // Built only after the date check, so a refused date never disables the button.
    RunningScope running(runButton_, running_);
    lastScope_ = runSteps(Kdate, s, e);
    // Set only when runSteps returns; a throw leaves it false, so the dialog stays open and
    // lastScope_ keeps the previous run.
    completed = true;
  });
  // The bar goes back to 0 whether the run completed or not.
  progress_->setValue(0);
  if (!completed) return;
  // A hidden dialog only records the result: done would write the options and close a window that
  // is not shown.
  if (isVisible())
    done(kResultOk);
  else
    setResult(kResultOk);
}

std::optional<core::Scope> PeriodDialogBase::completed() const {
  // Any result other than 1, including the 0 that runAgainHidden sets before a failed run, gives
  // nullopt.
  if (result() != kResultOk) return std::nullopt;
  return lastScope_;
}

int PeriodDialogBase::runAgainHidden() {
  // Clearing first makes a run that does not complete read 0 rather than the previous result.
  setResult(0);
  runClicked();
  return result();
}

// Options are written at every close, whatever the result, and only when no run is going.
void PeriodDialogBase::done(int r) {
  if (running_) return;
  core::runHandler([this] {
    QVariantMap values = optionValues();
    values.insert(core::tables::hm::Regist::ID.name(), registId_);
    DM().writeRegist(registId_, values);
  });
  QDialog::done(r);
}

void PeriodDialogBase::reject() {
  if (running_) return;
  done(kResultCancel);
}

void PeriodDialogBase::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the close box from closing the dialog mid-run.
  if (running_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

bool PeriodDialogBase::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter in fields 0..4 moves to the next field and selects its text; in the end day it is
      // only swallowed.
      for (int i = 0; i < 6; ++i) {
        if (watched != fields_[i]) continue;
        if (i < 5) {
          fields_[i + 1]->setFocus();
          fields_[i + 1]->selectAll();
        }
        return true;  // Enter never closes the dialog from a date field
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace aggregation
