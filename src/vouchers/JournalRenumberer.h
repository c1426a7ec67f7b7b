#pragma once
// Renumbering the journal (denpyou1 of 'AAA') by date, and deleting a range
// of voucher numbers: the two tools of the voucher tools screen that rewrite
// voucher numbers.
//
// The renumbering builds the new journal in the data folder's work table
// WTBL7 (not the work folder's table of the same name), then drops denpyou1,
// gives WTBL7 its name and re-creates the journal's indexes, all in one
// transaction that is committed only when the new journal holds exactly as
// many lines as the old one. A failure anywhere leaves the journal as it was.
//
// Numbering: by date, as core/journal/VoucherSeries.h gives it (the year-end purge
// numbers the new year's journal by the same rule).

#include <QString>

namespace core {
struct OpenDataSet;
}

namespace vouchers {

class JournalRenumberer {
 public:
  virtual ~JournalRenumberer() = default;

  // Renumbers with this numbering mode (0 one series, 1 per department) over
  // departments 0 … bumonCount; writes head.PM1 := renbanMode in the same
  // transaction (the caller takes the mode into the shared module once this
  // answers true). Writes nothing and returns false while the data set is
  // locked or open for viewing only, and for a login not allowed every
  // department (vouchers/ToolGate.h, with its message). Throws db::DbError
  // when the work fails (nothing changed then).
  bool renumber(const core::OpenDataSet& ds, int renbanMode, int bumonCount);

  // Deletes every line of every department with from ≤ SNo ≤ to. Nothing
  // (false) when renumber() would refuse.
  static bool deleteRange(const core::OpenDataSet& ds, int from, int to);

 protected:
  // Called inside the transaction after the old journal was dropped (a seam
  // for checking that a failure there loses nothing).
  virtual void afterDrop() {}
};

}  // namespace vouchers
