/*
 * A period dialog that adds two radio groups to its base, one for adjusting vouchers and one for
 * unsettled vouchers, each with two options. Stored choices come in through loadOptions as P1, P2
 * and P3 and go back out through optionValues. P3 is held in naitoriChoice_ and has no button in
 * this file. runSteps passes the period, both checked ids and the P3 value to
 * PeriodRuns::statements along with a progress bar. When focus leaves the start-day field, the
 * dialog checks that the start date exists.
 */
#include "aggregation/U_kikan.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QSpinBox>

#include "aggregation/PeriodDialogParts.h"
#include "aggregation/PeriodRuns.h"
#include "core/SilentAbort.h"
#include "core/Ui.h"

Tkikan::Tkikan(AggregationSteps& steps, StatementSteps& statementSteps, QWidget* parent)
    : PeriodDialogBase(kRegistId, parent), steps_(steps), statementSteps_(statementSteps) {
  setObjectName(QStringLiteral("kikan"));
  seiri_ = radioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("整理伝票の扱い"),
                      {QStringLiteral("含める"), QStringLiteral("整理伝票は除く")}, this,
                      optionsLayout());
  mikessai_ = radioGroup(QStringLiteral("RadioGroup2"), QStringLiteral("未決済伝票の扱い"),
                         {QStringLiteral("含める"), QStringLiteral("未決済伝票は除く")}, this,
                         optionsLayout());
}

int Tkikan::seiriChoice() const { return seiri_->checkedId(); }
int Tkikan::mikessaiChoice() const { return mikessai_->checkedId(); }

void Tkikan::loadOptions(const std::optional<QSqlRecord>& row) {
  if (!row) return;
  // The stored P1 goes through clampChoice with 2, the number of buttons, before button() looks it
  // up.
  seiri_->button(clampChoice(row->value(QStringLiteral("P1")), 2))->setChecked(true);
  mikessai_->button(clampChoice(row->value(QStringLiteral("P2")), 2))->setChecked(true);
  const QVariant p3 = row->value(QStringLiteral("P3"));
  // An empty P3 counts as choice 0.
  naitoriChoice_ = p3.isNull() ? 0 : p3.toInt();
}

QVariantMap Tkikan::optionValues() const {
  return {{QStringLiteral("P1"), seiriChoice()},
          {QStringLiteral("P2"), mikessaiChoice()},
          {QStringLiteral("P3"), naitoriChoice_}};
}

void Tkikan::runSteps(const QDate& Kdate, const QDate& Sdate, const QDate& Edate) {
  BarProgress progress(progressBar());
  PeriodRuns::statements(Kdate, Sdate, Edate, {seiriChoice(), mikessaiChoice()}, naitoriChoice_,
                         steps_, statementSteps_, progress);
}

void Tkikan::checkStartDate() {
  // The message box takes the focus from the field: the check must not run
  // again for that, nor while its own message is up.
  if (checkingStart_) return;
  checkingStart_ = true;
  runHandler([this] {
    // Commits any typed but not yet parsed day text, so value() below sees it.
    startDay()->interpretText();
    // Year 2023, month 2 and day 30 make an invalid QDate, so the message is shown.
    if (QDate(startYear()->value(), startMonth()->value(), startDay()->value()).isValid()) return;
    ui().information(QStringLiteral("日付に誤りがあります。"));
    startDay()->setFocus();
  });
  // Cleared only after runHandler returns, so a focus-out raised by the message box inside it is
  // ignored.
  checkingStart_ = false;
}

bool Tkikan::eventFilter(QObject* watched, QEvent* event) {
  if (watched == startDay() && event->type() == QEvent::FocusOut && isVisible()) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Leaving the field, not the window (another window or a menu taking over).
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) checkStartDate();
  }
  return PeriodDialogBase::eventFilter(watched, event);
}
