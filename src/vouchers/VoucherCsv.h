#pragma once
// The journal's CSV exchange.
//
// System layout: the table CSV format (CP932, the 17 journal columns in table
// order, a header line of the column names). The export writes the lines of a
// range of voucher numbers; the import reads such a file back, keeping the
// file's numbers (mode 0: a line of the same voucher and line number is
// overwritten, cells left empty keep the stored value) or giving new numbers
// (mode 1: a new voucher wherever column 0 changes between imported lines).
//
// Outside-office layout: the journal file of an outside accounting office
// (department, —, date, debit code, —, debit amount, credit code, —, credit
// amount, description, read marker), read into one department; a new voucher
// on every change of date, lines not taken still using their numbers.
//
// Both imports refuse a locked or view-only data set, check the whole file
// before writing (a refused line is named by its line in the file, and the
// column where it helps) and write in one transaction, so a refused file
// leaves the journal as it was. A file is refused for an unbalanced voucher,
// a voucher of more lines than the entry screen holds (MaxGyou), an account or
// sub-account not in the department's chart (VoucherCsvCheck.h), a line with
// neither codes nor amounts, a code or number longer than its column (a code
// is never cut), an impossible date or one outside the fiscal year, an amount
// that is not a plain number or lies beyond the amount limit, a description
// holding a control character, a quote that never closes, and two lines of
// one key. A description longer than its column is cut, and the completion
// message says how many were; where the reading ended before the lines of the
// file did (a blank line, an empty debit code), it says where and how many
// lines it left unread. New numbers follow VoucherNumbering and skip any
// number the journal holds.

#include <QString>
#include <optional>

namespace core {
class Access;
struct OpenDataSet;
}  // namespace core

namespace vouchers {

// The export: the lines from ≤ SNo ≤ to, ordered by SNo and Sub_No, of the
// vouchers the login may read (access: a voucher holding a line of a
// department it does not open is left out whole). Writes through QueryToCsv,
// which shows a failure and leaves the handler silently.
void exportRange(qint64 from, qint64 to, const QString& fileName, const core::Access& access);

enum Mode { KeepNumbers = 0, NewNumbers = 1 };

// The department the forms were opened for: aBID (its code as text), aBBID.
struct Target {
  QString aBID;
  int aBBID = 0;
};

// Both imports read of the open data set ds its numbering mode, lines per
// voucher, lock and the login's access: a view-only login or a locked data set
// refuses them; a line goes only into a department the login opens, and a
// stored voucher holding a line of a department it does not open is neither
// changed nor added to (the file is refused with that line).
//
// Each voucher the file touches is checked as it will be stored, the file's
// lines applied in memory: one date, balanced, every line passing the line
// checks, no more lines than the entry screen holds. A line that would move
// one line of a stored voucher to another date is refused with that line.

// Reads a system-layout file. Returns the number of lines written, or -1
// when the import was refused (the message has been shown).
int importSystem(const core::OpenDataSet& ds, const QString& fileName, int mode,
                 const Target& target);

// Reads an outside-office file into a department that passed its check: an
// input department, or department 0 for the apportioned lines (a summary
// department is refused). Returns the number of lines read (taken or not), or
// -1 when refused.
int importOutsideOffice(const core::OpenDataSet& ds, const QString& fileName, int department);

}  // namespace vouchers
