/*
 * Copies the department state held by the shared data module (DM()) into a plain value, and writes
 * it back later together with the print head's 施設名 field. A caller can capture before a department
 * check and restore once that check has changed the state.
 */
#include "masters/SavedDepartment.h"

#include <QSqlRecord>

#include "core/TDM.h"
#include "platform/db/Db.h"

namespace masters {

SavedDepartment SavedDepartment::capture() {
  const TDM& dm = DM();
  SavedDepartment s;
  s.code = dm.CurBumonCode;
  s.str = dm.CurBumonStr;
  s.name = dm.CurBumonName;
  s.mode = dm.BumonMode;
  s.f1 = dm.BumonF1;
  s.level = dm.BumonLevel;
  s.sel = dm.SelBumonCode;
  s.renban = dm.RenbanMode;
  s.seireki = dm.SeirekiMode;
  s.kisyu = dm.KaikeiKisyu;
  s.facility = dm.DS_head().value(QStringLiteral("施設名"));
  return s;
}

void SavedDepartment::restore() const {
  TDM& dm = DM();
  dm.CurBumonCode = code;
  dm.CurBumonStr = str;
  dm.CurBumonName = name;
  dm.BumonMode = mode;
  dm.BumonF1 = f1;
  dm.BumonLevel = level;
  dm.SelBumonCode = sel;
  dm.RenbanMode = renban;
  dm.SeirekiMode = seireki;
  dm.KaikeiKisyu = kisyu;
  // Only db::DbError is caught, so a print head that cannot be written leaves the restored
  // department fields in place.
  try {
    dm.writeDS_head({{QStringLiteral("施設名"), facility}});
  } catch (const db::DbError&) {
    // The next department check refills the print head.
  }
}

}  // namespace masters
