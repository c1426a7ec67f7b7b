#pragma once
// One-time conversions of a data set's stored values, run at its opening. Each
// runs in one transaction, so an interrupted conversion leaves the data as it
// was and the next opening does the whole of it again.

#include <QList>
#include <QString>

namespace conversions {

// TMakeTable.conv_kanizei: the 2019 tax-class shift. Every journal line dated
// 2019-09-30 or later gets each tax class above 5 (`LflgS`, `RflgS`, each side
// on its own) raised by one, and `head`.`PM9` := 1 in the same transaction, so
// the shift happens once per data set. Throws db::DbError.
void conv_kanizei(const QString& connection);

// TDM.anbunrituhenkou: ratios still kept in percent become per mille. The
// `FlgA` = 0 rows of `anbunwari` are scanned in code order; the first whose
// 合計 is 1000 ends the scan, the first whose 合計 is 100 shows the notice and
// multiplies 合計 and every department column of every `FlgA` = 0 row by 10.
// Returns true when it converted. Throws db::DbError.
bool anbunrituhenkou(const QString& connection);

// The department ratio columns of `anbunwari` ("bumon" + department code),
// ordered by code.
struct RatioColumn {
  int code;
  QString name;  // as stored
};
QList<RatioColumn> ratioColumns(const QString& connection);

}  // namespace conversions
