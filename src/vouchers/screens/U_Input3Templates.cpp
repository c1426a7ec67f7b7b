// The entry screen's template button and budget pop-up.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <memory>

#include "core/session/TDM.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/U_Input_Work3.h"
#include "vouchers/screens/U_shiwakeMem3.h"
#include "vouchers/screens/VoucherLinePanel.h"

using namespace vouchers;

void TInput3::openTemplates() {
  TDM& dm = DM();
  const bool fresh = entry_.isNewEntry();
  TShiwakeMem3 dialog(entry_.draft(), this);
  dialog.shinki = fresh ? 1 : 0;
  if (dialog.exec() != QDialog::Accepted || !entry_.isNewEntry()) return;
  // The template's lines: their tax classes become the sides' defaults.
  const int max = std::clamp(dm.MaxGyou, 0, kVoucherArraySize);
  for (int k = 0; k < max; ++k) {
    TDenpyou3& e = entry_.draft()[std::size_t(k)];
    if (!e.LflgS.isEmpty()) e.LflgF = e.LflgS;
    if (!e.RflgS.isEmpty()) e.RflgF = e.RflgS;
  }
  entry_.fillWorkTable();
  {
    const QSignalBlocker block(bumonBox_);
    bumonBox_->setCurrentIndex(std::max(0, bumonBox_->findData(entry_.department())));
  }
  showLines();
  setCurrentLine(1);
  day_->setFocus();
}

bool TInput3::budgetPopupOn() const { return popup_->isChecked(); }

void TInput3::showBudget(int lineNo, bool debit) {
  VoucherLinePanel* panel = linePanel(lineNo);
  if (!panel) return;
  const QString code =
      panel->field(debit ? QStringLiteral("Lcode") : QStringLiteral("Rcode"))->text().trimmed();
  TDM& dm = DM();
  int department = dm.CurBumonCode;
  if (!entry_.isNewEntry()) department = panel->line().flgT.toInt();
  // The start-up window; one of its own when none is alive (a screen opened
  // on its own).
  std::unique_ptr<TInput_Work3> own;
  TInput_Work3* popup = TInput_Work3::instance();
  if (!popup) {
    own = std::make_unique<TInput_Work3>(this);
    popup = own.get();
  }
  popup->keyCode = code;
  popup->BumonNo = department;
  popup->exec();
}
