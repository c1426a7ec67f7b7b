/*
 * Keeps the preview's zoom and its export folder in one registry row, kRegistId, through the data
 * module. The zoom is stored in F1. The folder is split over kFolderFields text fields S1, S2, …,
 * each holding at most kFieldBytes bytes in CP932.
 */
#include "core/PreviewSettings.h"

#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>

#include "core/TDM.h"
#include "platform/db/Cp932.h"

namespace core {

namespace {

// Zero-based i maps to one-based names: i = 0 gives S1.
QString folderField(int i) { return QStringLiteral("S%1").arg(i + 1); }

}  // namespace

std::optional<double> zoom() {
  const auto row = DM().readRegist(kRegistId);
  // A missing row, a null F1 and a non-numeric F1 all give no value.
  if (!row) return std::nullopt;
  const QVariant v = row->value(QStringLiteral("F1"));
  if (v.isNull()) return std::nullopt;
  bool ok = false;
  const double z = v.toDouble(&ok);
  return ok ? std::optional<double>(z) : std::nullopt;
}

void setZoom(double zoom) { DM().writeRegist(kRegistId, {{QStringLiteral("F1"), zoom}}); }

QString exportFolder() {
  const auto row = DM().readRegist(kRegistId);
  if (!row) return {};
  QString folder;
  // The pieces are joined in field order; null fields add nothing.
  for (int i = 0; i < kFolderFields; ++i) folder += row->value(folderField(i)).toString();
  return folder;
}

void setExportFolder(const QString& folder) {
  QStringList pieces;
  QString rest = folder;
  while (!rest.isEmpty() && pieces.size() <= kFolderFields) {
    const QString piece = cp932::leftBytes(rest, kFieldBytes);
    // An empty piece means no further text fits the byte limit, and the loop stops rather than
    // looping without progress.
    if (piece.isEmpty()) break;
    pieces << piece;
    rest = rest.mid(piece.size());
  }
  // A folder too long to fit is stored as all-null fields, which clears the saved folder. Fields
  // past the last piece are written null, so a shorter folder leaves no tail from a longer one.
  if (!rest.isEmpty() || pieces.size() > kFolderFields) pieces.clear();  // too long to keep
  QVariantMap values;
  for (int i = 0; i < kFolderFields; ++i)
    values.insert(folderField(i), i < pieces.size() ? QVariant(pieces[i]) : QVariant());
  DM().writeRegist(kRegistId, values);
}

}  // namespace core
