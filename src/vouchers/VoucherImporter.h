#pragma once
// Loading the vouchers of a period from another data folder's journal into
// the open data set ("期間指定した伝票の読込"). The source data.db is opened
// read-only after checking it exists (nothing is ever made in the folder
// typed), the open data folder itself is refused, the source lines are read
// into memory first, and the lines are appended in one transaction.
//
// The login's access (ds.access): a view-only login loads nothing; a login
// held to some departments loads only the source vouchers whose lines are all
// of departments it opens, and the completion says how many lines it left.
//
// New numbers: with one series the counter starts at the journal's greatest
// number; per department, department d = 0 … (BUMON rows − 1) starts at
// VoucherNumbering::loadCounterStart(d). Each new source voucher takes the
// next number no line holds yet, so a number of another department is skipped.
//
// The login's departments: a login held to some departments loads only the
// source vouchers all of whose lines are of departments it may use (so they
// come into those departments only); the other vouchers of the period are
// left out and the completion message says how many lines were. A view-only
// login or a locked data set loads nothing (vouchers/ToolGate.h).

#include <QDate>
#include <QString>

namespace core {
struct OpenDataSet;
}

namespace vouchers {

class VoucherImporter {
 public:
  // Asks the question, loads and shows the completion message; returns the
  // number of lines appended, or -1 when nothing was loaded (refused, No,
  // locked or failed; the journal is unchanged then). ds: the open data set
  // (its folder, numbering mode and lock).
  static int load(const core::OpenDataSet& ds, const QString& folder, const QDate& from,
                  const QDate& to);
};

}  // namespace vouchers
