#pragma once
// One-time conversion of a data set's stored ratios, run at its opening, and
// the department columns of the ratio table. The conversion runs in one
// transaction, so an interrupted one leaves the data as it was and the next
// opening does the whole of it again.

#include <QList>
#include <QString>

namespace core {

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

}  // namespace core
