// TDM's department check and work-table builders: thin forwards to the logic
// classes that hold them.
#include "core/journal/WorkAccounts.h"
#include "core/journal/WorkJournal.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/TDM.h"

using namespace core;

// The whole check runs in core::run on this module itself. The one-argument overload passes
// BumonTBCode as code.
bool TDM::BumonChk(bool Bchk, int code, core::DepartmentCheckOptions options) {
  return core::run(*this, Bchk, code, options);
}

// Takes CurBumonCode and BumonMode as the last department check left them. ShinnendoMode becomes a
// flag that is true only at 1.
void TDM::WdenpyoMake() { WorkJournal::make(CurBumonCode, BumonMode, ShinnendoMode == 1); }

void TDM::WdenpyoMakeSum(const QList<int>& departments) { WorkJournal::makeSummary(departments); }

void TDM::WkamokuCopy() { WorkAccounts::copyToWork(CurBumonCode); }

void TDM::WkhojoCopy() { WorkAccounts::copySubAccountNames(CurBumonCode); }

void TDM::CopyWdataToMdata() { WorkAccounts::copyBack(CurBumonCode); }

void TDM::WtukibetuCopy() { WorkAccounts::copyMonthlyBase(CurBumonCode); }
