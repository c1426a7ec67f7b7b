#include "widgets/PrintParts.h"

#include <QVariant>

#include "platform/report/Report.h"
#include "platform/report/ReportUnits.h"

namespace printparts {

void shadeLargeAccounts(report::Report& r, bool on) {
  report::ShapeObject& shape = r.shape(QStringLiteral("ShapeColor"));
  if (!on) {
    shape.setFill(QColor());
    return;
  }
  const QColor grey = report::colorFromTColor(0x00E0E0E0);
  r.onBeforePrint(QStringLiteral("MasterData1"), [&shape, grey](const report::Row& row) {
    const QVariant flgA = row[QStringLiteral("FlgA")];
    shape.setFill(!flgA.isNull() && flgA.toInt() == 3 ? grey : QColor(Qt::white));
  });
}

}  // namespace printparts
