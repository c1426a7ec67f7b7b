#include "corescreens/ModuleForReports.h"

#include <QSqlRecord>

#include "core/PrintFileName.h"
#include "core/SharedRows.h"
#include "core/TDM.h"
#include "core/tables/WWW_head.h"
#include "platform/db/Db.h"

namespace core {

ReportState moduleReportState() {
  ReportState s;
  s.departmentName = [] { return hasDM() ? DM().CurBumonName : QString(); };
  s.programFolderOpen = [] { return hasDM(); };
  return s;
}

namespace printname {

QString withPrintHeadPeriod(const QString& title) {
  if (!hasDM()) return make(title, QString());
  QDate from, to;
  try {
    const QSqlRecord head = core::printHead();
    from = db::dateFromSql(head.value(core::tables::www::head::自期日.name()));
    to = db::dateFromSql(head.value(core::tables::www::head::至期日.name()));
  } catch (const db::DbError&) {
    // Without a print head the name has no period.
  }
  return make(title, DM().CurBumonName, from, to);
}

QString withDepartment(const QString& title) {
  return make(title, hasDM() ? DM().CurBumonName : QString());
}

}  // namespace printname

}  // namespace core
