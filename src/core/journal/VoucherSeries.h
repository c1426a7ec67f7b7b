#pragma once
// Renumbering journal lines by date: the rule that the voucher tools'
// renumbering (vouchers/JournalRenumberer.h) and the year-end purge of the
// new year's journal (aggregation, TCalc1.CalcB2) both follow, so that a
// journal renumbered either way gets the same numbers.
//
// The lines are read in (hizuke, SNo, Sub_No) order; a new voucher starts
// whenever the old number or the date changes (a voucher of two dates
// becomes two), and its lines are numbered 1, 2, … in that order. With one
// series (head.PM1 0) the vouchers are numbered 1, 2, …; per department
// (head.PM1 1) each department d = 0 … bumonCount is numbered on its own from
// departmentBase(d) + 1 (d × 10000 + 1, 990001 for d = 0). Lines no
// department series takes (no department, or a code outside 0 … bumonCount:
// imported or older data) are kept and numbered as one series above the
// highest number given.

#include <QString>
#include <QVariantList>

namespace core::voucherseries {

// The number before the first of a department's own range: d × 10000, or
// 990000 for department 0.
int departmentBase(int department);

// The number before a department's first renumbered voucher: 0 with one
// series, departmentBase(department) per department.
int renumberBase(int renbanMode, int department);

// Appends to the empty table `target` (the journal's layout, on 'AAA') the
// lines of `source` that `where` chooses (an SQL condition on the source's
// columns, with its binds), each with its new SNo and Sub_No and the
// columns `columns` (quoted, comma-separated, those after SNo and Sub_No)
// copied as they are. Runs in the caller's transaction; throws db::DbError.
void renumberInto(const QString& target, const QString& source, const QString& columns,
                  const QString& where, const QVariantList& binds, int renbanMode, int bumonCount);

}  // namespace core::voucherseries
