#pragma once
// What the print preview remembers between uses, kept in Regist row 900 of
// the program folder (a row no form uses): F1 the zoom the user chose last
// (the preview's values: 0 page width, −1 whole page, else the factor, 1 =
// actual size) and S1…S10 the folder of the last PDF or spreadsheet export,
// in pieces of the fields' width (100 bytes each). A folder too long for the
// ten fields is not kept.

#include <QString>
#include <optional>

namespace core {

inline constexpr int kRegistId = 900;
inline constexpr int kFolderFields = 10;
inline constexpr int kFieldBytes = 100;

// Database errors propagate (db::DbError).
std::optional<double> zoom();
void setZoom(double zoom);
QString exportFolder();
void setExportFolder(const QString& folder);

}  // namespace core
