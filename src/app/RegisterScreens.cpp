#include "app/RegisterScreens.h"

#include "app/LongLivedModules.h"
#include "books/TrialBalanceOpen.h"
#include "books/U_bumonbetu.h"
#include "books/U_kessansyo1.h"
#include "books/U_motocyou.h"
#include "books/U_motocyou_P.h"
#include "books/U_tukibetu.h"
#include "core/ScreenRegistry.h"
#include "core/TDM.h"
#include "core/U_DataPath.h"
#include "core/U_LockFm.h"
#include "core/U_PathRec.h"
#include "core/U_ReIndex.h"
#include "core/U_dataBackUpB.h"
#include "core/U_head.h"
#include "masters/U_BumonInOut.h"
#include "masters/U_BumonM.h"
#include "masters/U_Shinnendo.h"
#include "masters/U_anbunsette.h"
#include "masters/U_kamoku.h"
#include "masters/U_kurikoshi.h"
#include "masters/U_yosan.h"
#include "tax/U_syohizei.h"
#include "tax/U_syohizei2.h"
#include "tax/U_syohizei_fm.h"
#include "vouchers/U_Input3.h"
#include "vouchers/U_Input3Pform.h"
#include "vouchers/U_Input3Pform2.h"
#include "vouchers/U_Input_Work2.h"
#include "vouchers/U_cyosyosettei.h"
#include "vouchers/U_input4.h"

void registerScreens(LongLivedModules& modules) {
  ScreenRegistry& r = screens();

  // Core.
  r.add(QStringLiteral("TDataPath"), [](QWidget* parent) {
    TDataPath dialog(DM(), parent);
    return dialog.exec();
  });
  r.add(QStringLiteral("TPathRec"), [](QWidget* parent) {
    TPathRec dialog(DM(), parent);
    return dialog.exec();
  });
  r.add(QStringLiteral("Thead"), [](QWidget* parent) {
    Thead dialog(DM(), parent);
    return dialog.exec();
  });
  r.add(QStringLiteral("TdataBackUpB"), [](QWidget* parent) {
    TdataBackUpB dialog(DM(), parent);
    return dialog.exec();
  });
  // The data-lock dialog is the start-up instance.
  r.add(QStringLiteral("TLockFm"), [&modules](QWidget*) { return modules.lockFm().exec(); });
  r.add(QStringLiteral("TReIndex"), [](QWidget*) {
    TReIndex(DM().DataPathName).Work();
    return 1;
  });

  // Master data.
  registerKamokuDialogs();
  r.add(QStringLiteral("TBumonM"), [](QWidget* parent) {
    TBumonM screen(parent);
    return screen.exec();
  });
  r.add(QStringLiteral("Tkamoku"), [](QWidget* parent) {
    Tkamoku screen(parent);
    return screen.exec();
  });
  r.add(QStringLiteral("Tkurikoshi"), [](QWidget* parent) {
    Tkurikoshi screen(parent);
    return screen.exec();
  });
  r.add(QStringLiteral("Tyosan"), [](QWidget* parent) {
    Tyosan screen(parent);
    return screen.exec();
  });
  r.add(QStringLiteral("Tanbunsette"), [](QWidget* parent) {
    Tanbunsette screen(parent);
    return screen.exec();
  });
  r.add(QStringLiteral("TBumonInOut"), [](QWidget* parent) {
    TBumonInOut screen(parent);
    return screen.exec();
  });
  r.add(QStringLiteral("TShinnendo"), [](QWidget* parent) {
    TShinnendo dialog(DM(), parent);
    return dialog.exec();
  });

  // Vouchers.
  r.add(QStringLiteral("TInput3"), [](QWidget* parent) {
    TInput3 screen(parent);
    return screen.exec();
  });
  r.add(QStringLiteral("TInput3Pform"), [](QWidget* parent) {
    TInput3Pform form(parent);
    return form.exec();
  });
  r.add(QStringLiteral("TInput3Pform2"), [](QWidget* parent) {
    TInput3Pform2 form(parent);
    return form.exec();
  });
  r.add(QStringLiteral("TInput_Work2"), [](QWidget* parent) {
    TInput_Work2 screen(parent);
    return screen.exec();
  });
  r.add(QStringLiteral("Tcyosyosettei"), [](QWidget* parent) {
    Tcyosyosettei form(parent);
    return form.exec();
  });
  r.add(QStringLiteral("Tinput4"), [](QWidget* parent) {
    Tinput4 screen(parent);
    return screen.exec();
  });

  // Aggregation: the period dialogs are the start-up instances.
  r.add(QStringLiteral("Tkikan1B"), [&modules](QWidget*) { return modules.kikan1B().exec(); });
  r.add(QStringLiteral("Tkikan"), [&modules](QWidget*) { return modules.kikan().exec(); });
  r.add(QStringLiteral("TkikanD"), [&modules](QWidget*) { return modules.kikanD().exec(); });
  r.add(QStringLiteral("Tkikan3C"), [&modules](QWidget*) { return modules.kikan3C().exec(); });

  // Books and statements.
  r.add(QStringLiteral("Tmotocyou"),
        [&modules](QWidget* parent) { return openLedger(&modules.kikan1B(), parent); });
  installLedgerPrint();
  r.add(QStringLiteral("Tshisanhyou1"), [](QWidget* parent) { return openTrialBalance(parent); });
  r.add(QStringLiteral("Ttukibetu"), [](QWidget* parent) { return openMonthlyTotals(parent); });
  trialbalance::setPeriodDialog([&modules](QWidget*) { return modules.kikan1B().exec(); });
  r.add(QStringLiteral("Tkessansyo1"), [](QWidget* parent) { return openStatements(parent); });
  r.add(QStringLiteral("Tbumonbetu"), [](QWidget* parent) { return openBreakdown(parent); });

  // Consumption tax.
  r.add(QStringLiteral("Tsyohizei"), [](QWidget* parent) { return openSyohizei(parent); });
  r.add(QStringLiteral("Tsyohizei_fm"), [](QWidget* parent) { return openSyohizeiFm(parent); });
  r.add(QStringLiteral("Tsyohizei2"), [](QWidget* parent) { return openSyohizei2(parent); });
}

void unregisterScreens() {
  trialbalance::setPeriodDialog({});
  Tmotocyou::setPrintActions({});
  kamokuDialogs() = {};
  screens().clear();
}
