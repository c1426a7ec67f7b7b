/*
 * Keeps the preview's zoom and export folder in one Regist row through readRegist and writeRegist.
 * The folder is cut by byte width into up to ten columns and read back by joining them in column
 * order; a missing row or a null or non-numeric F1 gives no zoom.
 */
#include "core/reports/PreviewSettings.h"

#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>
#include <array>

#include "core/storage/SharedRows.h"
#include "core/tables/HM_Regist.h"
#include "platform/db/Cp932.h"

namespace core {

namespace {

namespace regist = core::tables::hm::Regist;

// The export folder, in pieces of kFieldBytes bytes.
constexpr std::array<core::tables::Column, kFolderFields> kFolderColumns{
    regist::S1, regist::S2, regist::S3, regist::S4, regist::S5,
    regist::S6, regist::S7, regist::S8, regist::S9, regist::S10};

QString folderField(int i) { return kFolderColumns[std::size_t(i)].name(); }

}  // namespace

std::optional<double> zoom() {
  const auto row = readRegist(kRegistId);
  if (!row) return std::nullopt;
  const QVariant v = row->value(regist::F1.name());
  if (v.isNull()) return std::nullopt;
  bool ok = false;
  const double z = v.toDouble(&ok);
  return ok ? std::optional<double>(z) : std::nullopt;
}

void setZoom(double zoom) { writeRegist(kRegistId, {{regist::F1.name(), zoom}}); }

QString exportFolder() {
  const auto row = readRegist(kRegistId);
  if (!row) return {};
  QString folder;
  // Null fields read as empty strings, so unused trailing columns add nothing.
  for (int i = 0; i < kFolderFields; ++i) folder += row->value(folderField(i)).toString();
  return folder;
}

void setExportFolder(const QString& folder) {
  QStringList pieces;
  QString rest = folder;
  // The loop may take one piece beyond the ten so that an overflow shows; an empty piece stops it,
  // leaving rest unconsumed.
  while (!rest.isEmpty() && pieces.size() <= kFolderFields) {
    const QString piece = cp932::leftBytes(rest, kFieldBytes);
    if (piece.isEmpty()) break;
    pieces << piece;
    rest = rest.mid(piece.size());
  }
  if (!rest.isEmpty() || pieces.size() > kFolderFields) pieces.clear();  // too long to keep
  QVariantMap values;
  for (int i = 0; i < kFolderFields; ++i)
    values.insert(folderField(i), i < pieces.size() ? QVariant(pieces[i]) : QVariant());
  writeRegist(kRegistId, values);
}

}  // namespace core
