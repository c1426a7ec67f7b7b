#include "printcommon/Preview.h"

#include "core/services/PrintFileName.h"
#include "core/services/Scope.h"
#include "platform/report/Report.h"

namespace printcommon {

void show(report::Report& r, const core::Scope& scope, QWidget* parent) {
  // An export proposes the title with the run's department and period, unless
  // the print named its file itself.
  if (r.documentName().isEmpty()) {
    const report::ReportObject* title = r.find(QStringLiteral("memoTitle"));
    if (title && title->kind() == report::ReportObject::Kind::Text)
      r.setDocumentName(core::printname::make(static_cast<const report::TextObject*>(title)->text(),
                                              scope.department.name, scope.from, scope.to));
  }
  r.setDepartmentName(scope.department.name);
  report::preview(r, parent);
}

}  // namespace printcommon
