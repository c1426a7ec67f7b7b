#pragma once
// The department register's structure operations, without a window: keeping the
// total row, adding a department, inserting one at a code, deleting one and
// exchanging two. Every datum keyed by a department code moves with its code:
//   'AAA'  Mkamoku, Mkamoku2, Mhojokamoku (B_ID); denpyou1 (FlgT, the voucher
//          number under per-department numbering, and FlgW when internal
//          transactions name the counterpart department); the ratio columns
//          bumon1…bumonN of anbunwari; BUMON itself;
//   'WWW'  voucher templates (DMemH/DMem GID, DMem FlgT) and remembered
//          descriptions (tekiyou BMNFlg);
//   files  the statement notes "cyuki<code>.txt" of the data folder.
// Each operation runs in one transaction of 'AAA' with the work folder's file
// attached to it (the anbunwari rebuild included), so the data set and the work
// folder change together or not at all: a failure, or a program killed at any
// moment, leaves both as they were. Then the notes files are renamed.
// With the data locked nothing is written.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/session/OpenDataSet.h"

namespace db {
class AttachedFile;
}

namespace masters {

class DepartmentStructure {
 public:
  static constexpr int kMaxDepartments = 100;

  enum class Result {
    Done,
    Locked,   // the data set is locked: nothing written
    Refused,  // a rule refused it (its message was shown)
    Failed    // a database error: everything rolled back (message shown)
  };

  // dataSet: the data set as opened (its lock, internal-transaction and
  // numbering modes, and its folder for the notes files).
  explicit DepartmentStructure(core::OpenDataSet dataSet);

  bool locked() const;
  // Departments (BUMON rows with code > 0).
  int departmentCount() const;
  // Whether kamoku has rows (an existing data set).
  bool hasChart() const;

  // Activation: the anbunwari layout follows BUMON (bumon1…bumon(rows − 1)).
  // A table with other department columns is rebuilt, keeping every column whose
  // name still exists, so no ratio is lost. Does nothing when locked.
  void checkAnbunwari();
  // Activation: an empty BUMON gets the total row "合　計" and department 1 (true
  // then); the total row gets F1 and F11 empty and F4 = 0. Nothing when locked.
  bool ensureTotalRow();

  // "部門の新規追加": the next code, its ratio column and a BUMON row with only
  // its code. nullopt when locked or refused (more than 100 departments).
  std::optional<int> addDepartment();
  // "部門挿入": departments P…n move to P+1…n+1, a new department P with its code only.
  Result insertAt(int P);
  // "部門削除": department P and its accounts and journal lines go; P+1…n move down.
  Result remove(int P);
  // "部門移動の実行": departments a and b exchange codes with all their data.
  Result exchange(int a, int b);

  // A department number typed into Bum1/Bum2: digits 1…departments, else nullopt.
  static std::optional<int> parseCode(const QString& text, int departments);

 private:
  // anbunwari with bumon1…bumon`columns`; old column k lands on map(k) (0: dropped).
  void rebuildAnbunwari(int columns, const std::function<int(int)>& map);
  using WorkPart = std::function<void(const db::AttachedFile&)>;
  void moveAaa(int to, int from);
  void moveWww(const db::AttachedFile& work, int to, int from);
  void renameNotes(const QList<std::pair<int, int>>& moves);  // (to, from), applied in order
  // The data-set part and the work-folder part (on 'AAA', the work file
  // attached) in one transaction (a failure rolls both back and is shown),
  // then the notes files.
  Result apply(const std::function<void()>& data, const WorkPart& work,
               const QList<std::pair<int, int>>& notes);

  core::OpenDataSet ds_;
};

}  // namespace masters
