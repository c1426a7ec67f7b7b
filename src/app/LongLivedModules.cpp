/*
 * Builds the program's long-lived modules and dialogs in member order and tears them down in
 * reverse. The step objects take references to the TCalc modules created before them, and the
 * period dialogs take references to those steps, so the members' declaration order must stay as it
 * is. The dialogs are parented to the main window and held by QPointer, so each becomes null if
 * the window deletes it first.
 */
#include "app/LongLivedModules.h"

#include "aggregation/AccountTotals.h"
#include "aggregation/DepartmentComputations.h"
#include "aggregation/ModuleBreakdownSteps.h"
#include "aggregation/ModuleStatementSteps.h"
#include "aggregation/ModuleSteps.h"
#include "aggregation/NetAssets.h"
#include "app/RegisterScreens.h"
#include "app/U_main.h"
#include "core/journal/AccountNames.h"
#include "core/session/TDM.h"
#include "core/storage/FormatUpgrade.h"
#include "core/storage/TableMaker.h"
#include "corescreens/U_GaugeView.h"
#include "corescreens/U_PassChk.h"
#include "platform/db/Database.h"
#include "vouchers/screens/U_Input_Work3.h"
#include "widgets/LibMail.h"
#include "widgets/LibXGrid.h"

namespace app {

LongLivedModules::LongLivedModules(Tmain& mainWindow)
    : dm_(std::make_unique<TDM>()),
      dbIsamVup_(std::make_unique<TDBIsamVup>()),
      makeTable_(std::make_unique<TMakeTable>()),
      passChk_(std::make_unique<TPassChk>()),
      fanc_(std::make_unique<TFanc>(db::AAA)),
      calc1_(std::make_unique<TCalc1>()),
      calc3_(std::make_unique<TCalc3>()),
      calc5_(std::make_unique<TCalc5>()),
      steps_(std::make_unique<aggregation::ModuleSteps>(*calc1_, *calc5_)),
      statementSteps_(std::make_unique<aggregation::ModuleStatementSteps>(*calc3_, *calc5_)),
      breakdownSteps_(std::make_unique<aggregation::ModuleBreakdownSteps>(*calc1_, *calc5_)),
      gaugeView_(std::make_unique<TGaugeView>()),
      kikan1B_(new Tkikan1B(*steps_, &mainWindow)),
      kikan_(new Tkikan(*steps_, *statementSteps_, &mainWindow)),
      kikanD_(new TkikanD(*steps_, *statementSteps_, &mainWindow)),
      kikan3C_(new Tkikan3C(*breakdownSteps_, &mainWindow)),
      inputWork3_(new TInput_Work3(&mainWindow)),
      pw_(new TPW(&mainWindow)),
      lockFm_(new TLockFm(&mainWindow)) {
  // The widgets' program folder: the manual's and the grids' export file's.
  TLibMail::setProgramFolder(dm_->HomeDir);
  TLibXGrid::setProgramFolder(dm_->HomeDir);
  passChk_->setPasswordDialog(pw_);
  // registerScreens receives this object with every member already built.
  registerScreens(*this);
  mainWindow.setModules({passChk_.get()});
}

LongLivedModules::~LongLivedModules() {
  // Screens are unregistered before the dialogs they reach are deleted; deleting a QPointer that
  // is already null does nothing.
  unregisterScreens();
  TLibMail::setProgramFolder(QString());
  TLibXGrid::setProgramFolder(QString());
  // The password dialog is unhooked from TPassChk before pw_ is deleted below.
  passChk_->setPasswordDialog(nullptr);
  delete lockFm_;
  delete pw_;
  delete inputWork3_;
  delete kikan3C_;
  delete kikanD_;
  delete kikan_;
  delete kikan1B_;
}

}  // namespace app
