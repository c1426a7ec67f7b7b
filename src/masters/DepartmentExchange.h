#pragma once
// The department data exchange without a window: the data of chosen
// departments copied between the open data set and another data folder.
//
// Export writes into the other folder's data set (its tables created when
// missing): the chart (hojokamoku, kamoku, kamoku2), the departments (BUMON,
// without the department passwords F2), the settings (head), and per chosen
// department its rows of Mkamoku, Mkamoku2 and Mhojokamoku and its journal
// lines (those of the target replaced). Departments not chosen keep only their
// code in the target's BUMON.
// Import overwrites the chosen departments' existing rows of Mkamoku, Mkamoku2
// and Mhojokamoku of the open data set from the other folder (rows missing here
// are skipped) and replaces their journal lines by the other folder's.
//
// The folder typed is compared with the data, program and work folders as
// canonical paths (another spelling of the same folder is refused). Tables are
// copied by column name. Each direction runs in one transaction of the data set
// it writes, after checking that no copied journal line collides with a line of
// a department not chosen; a failure changes nothing. With the data locked the
// import refuses; the export writes nothing into the open data set.
//
// The login's access (the data set's) holds on both: a marked department it
// does not open is refused, and so is a copy that would take lines out of or
// into a voucher holding a line of such a department. A view-only login
// imports nothing and keeps no folder in the program's settings.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/session/OpenDataSet.h"

namespace masters {

class DepartmentExchange {
 public:
  enum class Result {
    Done,
    Cancelled,  // a question was answered otherwise than Yes
    Refused,    // a rule refused it (its message was shown); nothing written
    Locked,     // the data set is locked: nothing written
    Failed      // an engine or file error: everything rolled back (message shown)
  };

  // dataSet: the data set as opened (its folders and its lock).
  explicit DepartmentExchange(core::OpenDataSet dataSet);

  bool locked() const;

  // Activation: the total row (code 0) is always carried along (F15 := 1).
  void markTotalRow();
  // HeadM.PathName3, the folder used last.
  QString savedFolder() const;
  void saveFolder(const QString& text);

  // "エクスポート（出力）" and "インポート（入力）" from the first question on;
  // departments: the codes marked (the total row is added).
  Result exportDepartments(const QString& folderText, const QList<int>& departments);
  Result importDepartments(const QString& folderText, const QList<int>& departments);

  // The folder typed, with a trailing separator, when it may be used: not
  // empty and not the data, program or work folder under any spelling; else
  // nullopt after the refusal message.
  std::optional<QString> checkedFolder(const QString& text) const;

 private:
  bool isOwnFolder(const QString& folder) const;

  core::OpenDataSet ds_;
};

}  // namespace masters
