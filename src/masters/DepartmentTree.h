#pragma once
// The summation tree of the departments (BUMON of the data set) and the choice
// of the departments a summary department adds up. The merge dialog Theigou
// reads and writes BUMON through this class; the rules themselves work on rows
// in memory so they can be checked without a database.

#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "core/session/Access.h"

namespace masters {
struct DepartmentTreeRow {
  int code = 0;
  std::optional<int> F1;   // 1 input department, empty summary department
  std::optional<int> F4;   // summation level 1..4
  std::optional<int> F12;  // 1 = included in totals
  // Computed:
  std::array<std::optional<int>, 6> F5to10;  // F5 … F10: enclosing summary departments
  std::optional<int> F11;                    // 1 = chosen for the current summation
  std::array<QString, 5> S;                  // S1 … S5 tree marks ("" = empty)

  std::optional<int> parent(int level) const { return F5to10[level - 1]; }  // F(level+4)
};

// BumonTreeMake on rows in code order: clears F5…F11 and S1…S5, sets the tree
// marks and the enclosing summary departments, then marks the choice walk from
// current (a code; rows with a code ≥ current, stopping at the first row whose
// level is not above the first row's; NULL levels count 0).
void make(QList<DepartmentTreeRow>& rows, int current);

// The rows the choice walk from current covers (indexes into rows).
QList<int> choiceRange(const QList<DepartmentTreeRow>& rows, int current);

// BUMON of a connection (normally db::AAA) for the merge dialog. Every write is
// one transaction; database errors throw db::DbError. With a view-only access
// every write is refused (its message, then a silent abort) and nothing is
// written.
class DepartmentTree {
 public:
  explicit DepartmentTree(const QString& connection, core::Access access = {});

  QList<DepartmentTreeRow> load() const;
  // Whether the choice stored (F11 of the input departments) is the one
  // make(current) would write: what a view-only access, which writes no
  // choice, can sum.
  bool storedChoiceIs(int current) const;

  // On activation of the dialog: every row's F11 emptied.
  void clearChoice();
  // BumonTreeMake for the current department, written back.
  void make(int current);
  // A key press on a grid row: F11 := 1 when F12 holds any value, else empty.
  // With restrictToCurrent set (department passwords in force) a row outside the
  // chosen department's range is never marked.
  void markFromF12(int code, std::optional<int> restrictToCurrent = std::nullopt);
  // The two columns the user edits: F12 ("集計対象=1", empty, 0 or 1) and F3
  // ("非表示=1"). Returns false, writing nothing, for another column or a
  // value F12 refuses.
  bool setFlag(int code, const QString& column, std::optional<int> value);
  // Closing the dialog: the current department's Bumonmei := name ("" stored
  // as empty). Returns false when no row has that code (nothing is written).
  bool rename(int current, const QString& name);

 private:
  void refuseViewOnly() const;

  QString connection_;
  core::Access access_;
};
}  // namespace masters
