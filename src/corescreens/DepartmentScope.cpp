/*
 * Saves the shared data module's current department into the scope's fields and writes it back
 * from restore() or from the destructor. The constructor and restore() walk the same fields in the
 * same order and stop at the same two points, so each extent puts back exactly what it saved.
 */
#include "corescreens/DepartmentScope.h"

#include <QSqlRecord>

#include "core/session/TDM.h"
#include "core/tables/WWW_head.h"
#include "platform/db/Db.h"

namespace core {

DepartmentScope::DepartmentScope(Extent extent, OnExit onExit) : extent_(extent), onExit_(onExit) {
  const TDM& dm = DM();
  code_ = dm.CurBumonCode;
  str_ = dm.CurBumonStr;
  // Current ends here and WithMode ends after the mode; only All reads the print head.
  if (extent_ == Extent::Current) return;
  name_ = dm.CurBumonName;
  mode_ = dm.BumonMode;
  if (extent_ == Extent::WithMode) return;
  f1_ = dm.BumonF1;
  level_ = dm.BumonLevel;
  sel_ = dm.SelBumonCode;
  renban_ = dm.RenbanMode;
  seireki_ = dm.SeirekiMode;
  kisyu_ = dm.KaikeiKisyu;
  facility_ = dm.DS_head().value(core::tables::www::head::施設名.name());
}

DepartmentScope::~DepartmentScope() {
  if (onExit_ == OnExit::Restore) restore();
}

void DepartmentScope::restore() const {
  TDM& dm = DM();
  dm.CurBumonCode = code_;
  dm.CurBumonStr = str_;
  if (extent_ == Extent::Current) return;
  dm.CurBumonName = name_;
  dm.BumonMode = mode_;
  if (extent_ == Extent::WithMode) return;
  dm.BumonF1 = f1_;
  dm.BumonLevel = level_;
  dm.SelBumonCode = sel_;
  dm.RenbanMode = renban_;
  dm.SeirekiMode = seireki_;
  dm.KaikeiKisyu = kisyu_;
  try {
    // A db::DbError from the head write is swallowed, so a restore run from the destructor does
    // not throw out of it.
    dm.writeDS_head({{core::tables::www::head::施設名.name(), facility_}});
  } catch (const db::DbError&) {
    // The next department check refills the print head.
  }
}

}  // namespace core
