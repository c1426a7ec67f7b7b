#pragma once
// The forms and modules that live from start to end, created once after the
// main window in the start order: TDM, TDBIsamVup, TMakeTable, TPassChk,
// TFanc, TCalc1, TCalc3, TCalc5, TGaugeView, Tkikan1B, Tkikan, TkikanD,
// Tkikan3C, TInput_Work3 (the budget pop-up of the entry screen), TPW,
// TLockFm.
//
// Registers the openers of the long-lived screens and of the screens built so
// far, installs the merge dialog of the department check and gives the main
// window the modules it uses.

#include <QPointer>
#include <memory>

#include "aggregation/screens/U_kikan.h"
#include "aggregation/screens/U_kikan1B.h"
#include "aggregation/screens/U_kikan3C.h"
#include "aggregation/screens/U_kikanD.h"
#include "corescreens/U_LockFm.h"
#include "corescreens/U_PW.h"

namespace aggregation {
class ModuleBreakdownSteps;
}

namespace aggregation {
class ModuleStatementSteps;
}

namespace aggregation {
class ModuleSteps;
}

class TCalc1;
class TCalc3;
class TCalc5;
class TDBIsamVup;
class TDM;
class TFanc;
class TGaugeView;
class TInput_Work3;
class TMakeTable;
class TPassChk;
class Tmain;

namespace app {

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
  Tkikan1B& kikan1B() { return *kikan1B_; }
  Tkikan& kikan() { return *kikan_; }
  TkikanD& kikanD() { return *kikanD_; }
  Tkikan3C& kikan3C() { return *kikan3C_; }

 private:
  std::unique_ptr<TDM> dm_;
  std::unique_ptr<TDBIsamVup> dbIsamVup_;
  std::unique_ptr<TMakeTable> makeTable_;
  std::unique_ptr<TPassChk> passChk_;
  std::unique_ptr<TFanc> fanc_;
  std::unique_ptr<TCalc1> calc1_;
  std::unique_ptr<TCalc3> calc3_;
  std::unique_ptr<TCalc5> calc5_;
  std::unique_ptr<aggregation::ModuleSteps> steps_;  // the computations the period dialogs drive
  std::unique_ptr<aggregation::ModuleStatementSteps> statementSteps_;
  std::unique_ptr<aggregation::ModuleBreakdownSteps> breakdownSteps_;
  std::unique_ptr<TGaugeView> gaugeView_;
  // Dialogs of the main window (deleted with it when it goes first).
  QPointer<Tkikan1B> kikan1B_;
  QPointer<Tkikan> kikan_;
  QPointer<TkikanD> kikanD_;
  QPointer<Tkikan3C> kikan3C_;
  QPointer<TInput_Work3> inputWork3_;
  QPointer<TPW> pw_;
  QPointer<TLockFm> lockFm_;
};

}  // namespace app
