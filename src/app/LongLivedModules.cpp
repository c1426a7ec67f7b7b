#include "app/LongLivedModules.h"

#include "app/RegisterScreens.h"
#include "app/U_main.h"
#include "core/TDM.h"
#include "core/U_DBIsamVup.h"
#include "core/U_GaugeView.h"
#include "core/U_LockFm.h"
#include "core/U_MakeTable.h"
#include "core/U_PW.h"
#include "core/U_PassChk.h"

LongLivedModules::LongLivedModules(Tmain& mainWindow)
    : dm_(std::make_unique<TDM>()),
      dbIsamVup_(std::make_unique<TDBIsamVup>()),
      makeTable_(std::make_unique<TMakeTable>()),
      passChk_(std::make_unique<TPassChk>()),
      gaugeView_(std::make_unique<TGaugeView>()),
      pw_(new TPW(&mainWindow)),
      lockFm_(new TLockFm(&mainWindow)) {
  passChk_->setPasswordDialog(pw_);
  registerScreens(*this);
  mainWindow.setModules({passChk_.get()});
}

LongLivedModules::~LongLivedModules() {
  unregisterScreens();
  passChk_->setPasswordDialog(nullptr);
  delete lockFm_;
  delete pw_;
}
