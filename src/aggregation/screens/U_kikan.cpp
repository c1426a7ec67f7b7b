#include "aggregation/screens/U_kikan.h"

#include <QFocusEvent>
#include <QSpinBox>

#include "aggregation/PeriodRuns.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/tables/HM_Regist.h"

using namespace aggregation;

namespace {
// The dialog's choices are kept in its row of the program folder's Regist.
namespace regist = core::tables::hm::Regist;
}  // namespace

Tkikan::Tkikan(AggregationSteps& steps, StatementSteps& statementSteps, QWidget* parent)
    : PeriodDialogBase(kRegistId, parent),
      steps_(steps),
      statementSteps_(statementSteps),
      choices_(this, optionsLayout()) {
  setObjectName(QStringLiteral("kikan"));
}

void Tkikan::loadOptions(const std::optional<QSqlRecord>& row) {
  if (!row) return;
  // A stored "整理伝票のみ" (2) of the ledger dialog selects "整理伝票は除く".
  choices_.set(clampChoice(row->value(regist::P1.name()), 2),
               clampChoice(row->value(regist::P2.name()), 2));
  const QVariant p3 = row->value(regist::P3.name());
  naitoriChoice_ = p3.isNull() ? 0 : p3.toInt();
}

QVariantMap Tkikan::optionValues() const {
  QVariantMap values = choices_.values();
  values.insert(regist::P3.name(), naitoriChoice_);
  return values;
}

core::Scope Tkikan::runSteps(const QDate& Kdate, const QDate& Sdate, const QDate& Edate) {
  const core::Scope scope =
      runScope(Sdate, Edate, choices_.seiri(), choices_.mikessai(), naitoriChoice_);
  RunProgress progress(progressBar());
  PeriodRuns::statements(scope, naitoriMarking(), Kdate, steps_, statementSteps_, progress);
  return scope;
}

void Tkikan::checkStartDate() {
  // The message box takes the focus from the field: the check must not run
  // again for that, nor while its own message is up.
  if (checkingStart_) return;
  checkingStart_ = true;
  core::runHandler([this] {
    startDay()->interpretText();
    if (QDate(startYear()->value(), startMonth()->value(), startDay()->value()).isValid()) return;
    core::ui().information(QStringLiteral("日付に誤りがあります。"));
    startDay()->setFocus();
  });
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
