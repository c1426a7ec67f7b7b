#pragma once
// The forms and modules that live from start to end, created once after the
// main window in the start order: TDM, TDBIsamVup, TMakeTable, TPassChk,
// TGaugeView, TPW, TLockFm. The modules of the subsystems still to come (the old-format
// upgrade, the account-name lookup, the computation modules, the period
// dialogs and the budget pop-up) join this list, at their place in that
// order, with the issues that build them.
//
// Registers the openers of the long-lived screens (TLockFm) and of the core's
// screens, and gives the main window the modules it uses.

#include <QPointer>
#include <memory>

#include "core/U_LockFm.h"
#include "core/U_PW.h"

class TDBIsamVup;
class TDM;
class TGaugeView;
class TMakeTable;
class TPassChk;
class Tmain;

class LongLivedModules {
 public:
  explicit LongLivedModules(Tmain& mainWindow);
  ~LongLivedModules();
  LongLivedModules(const LongLivedModules&) = delete;
  LongLivedModules& operator=(const LongLivedModules&) = delete;

  TDM& dm() { return *dm_; }
  TPassChk& passChk() { return *passChk_; }
  TPW& pw() { return *pw_; }
  TLockFm& lockFm() { return *lockFm_; }

 private:
  std::unique_ptr<TDM> dm_;
  std::unique_ptr<TDBIsamVup> dbIsamVup_;
  std::unique_ptr<TMakeTable> makeTable_;
  std::unique_ptr<TPassChk> passChk_;
  std::unique_ptr<TGaugeView> gaugeView_;
  // Dialogs of the main window (deleted with it when it goes first).
  QPointer<TPW> pw_;
  QPointer<TLockFm> lockFm_;
};
