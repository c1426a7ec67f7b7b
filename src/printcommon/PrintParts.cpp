/*
 * Reads the numbers typed in a print form's boxes and sets report bands from them; sizeNumber and
 * wholeNumber stop the print through failWith on bad text, while numberOr falls back quietly.
 * rowHeightMm gives setRowBand its height, and shadeLargeAccounts fills one shape per printed row.
 */
#include "printcommon/PrintParts.h"

#include <QString>
#include <QVariant>
#include <cmath>

#include "core/services/SilentAbort.h"
#include "platform/report/Report.h"
#include "platform/report/ReportUnits.h"

namespace printcommon {

int sizeNumber(const QString& text, const QString& box) {
  bool ok = false;
  // Surrounding spaces are trimmed first, so " 12 " gives 12, while "0", "100" or "1.5" fail.
  const int v = text.trimmed().toInt(&ok);
  if (!ok || v < 1 || v > 99)
    core::failWith(QStringLiteral("%1は1から99までの整数で入力してください。").arg(box));
  return v;
}

QString notAnIntegerText(const QString& text) {
  return QStringLiteral("'%1' は有効な整数ではありません。").arg(text);
}

int wholeNumber(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok) core::failWith(notAnIntegerText(text));
  return v;
}

int numberOr(const QString& text, int fallback) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : fallback;
}

double rowHeightMm(int spacingMm) {
  // The height is cut to whole report units before converting back, so it may be slightly under
  // the spacing but never over it.
  return report::unitsToMm(std::trunc(spacingMm * report::kUnitsPerMm));
}

void setRowBand(report::Report& r, const QString& name, int spacingMm, int fontSize) {
  const double height = rowHeightMm(spacingMm);
  report::Band& band = r.band(name);
  band.setFontSize(fontSize);
  band.setHeight(height);
  // Line objects keep their own height; every other object gets the band height.
  for (const auto& object : band.objects())
    if (object->kind() != report::ReportObject::Kind::Line) object->setHeight(height);
}

void shadeLargeAccounts(report::Report& r, bool on) {
  report::ShapeObject& shape = r.shape(QStringLiteral("ShapeColor"));
  if (!on) {
    shape.setFill(QColor());
    return;
  }
  const QColor grey = report::colorFromTColor(0x00E0E0E0);
  // The shape is captured by reference and its fill is set again for each row, so a null FlgA
  // prints white.
  r.onBeforePrint(QStringLiteral("MasterData1"), [&shape, grey](const report::Row& row) {
    const QVariant flgA = row[QStringLiteral("FlgA")];
    shape.setFill(!flgA.isNull() && flgA.toInt() == 3 ? grey : QColor(Qt::white));
  });
}

}  // namespace printcommon
