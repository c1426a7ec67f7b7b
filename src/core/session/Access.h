#pragma once
// What the login may touch in the open data set: the departments whose books
// it may read and write, and whether it may write at all. The one gate every
// read and write of department-bound data goes through (journal lines,
// balances, budgets, prints, exports, lists and their navigation).
//
// A plain value. The shared data module resolves it from the login and the
// data set's department passwords (core/session/AccessResolve.h) and the screens hand
// it down with the data set; tests build one directly.
//
// Department codes are those of BUMON: 0 is the total row and, on a journal
// line, the automatic apportionment, allowed or not by its own password as
// the department check decides it.

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace core {

class Access {
 public:
  // Every department, writing allowed (no department passwords in force).
  Access() = default;
  // Only these departments; view-only or not.
  static Access only(QSet<int> departments, bool viewOnly = false);
  // Every department, view-only or not.
  static Access all(bool viewOnly);

  bool viewOnly() const { return viewOnly_; }
  bool mayWrite() const { return !viewOnly_; }
  // Every department of the data set, whatever it holds.
  bool allowsAll() const { return !departments_.has_value(); }
  bool allows(int department) const;
  bool allowsEach(const QList<int>& departments) const;
  // The departments allowed; nullopt for every one.
  const std::optional<QSet<int>>& departments() const { return departments_; }

  // ---- SQL of the gate (codes are integers, written into the text) ----
  // A condition on a department column that holds for the allowed ones:
  // "1=1" when every department is allowed, "0=1" when none is.
  QString sqlAllows(const QString& departmentColumn) const;
  // A condition on a voucher number (an expression of the outer query) that
  // holds when none of that voucher's lines in the journal table `table`
  // (quoted) is of a department not allowed; "1=1" when every department is.
  QString sqlVoucherAllowed(const QString& numberExpression, const QString& table) const;

  // ---- checks against the data set's journal ('AAA' unless named) ----
  // The voucher holds no line of a department not allowed (a voucher
  // without lines is allowed).
  bool voucherAllowed(int number, const QString& connection = QString()) const;
  // The first of these vouchers that is not allowed; nullopt when all are.
  std::optional<int> firstVoucherRefused(const QList<int>& numbers,
                                         const QString& connection = QString()) const;

  // ---- refusals ----
  // A department or voucher the login may not use.
  static QString noRightText();
  // A command that acts on every department, for a login held to some.
  static QString allDepartmentsText();
  // Any write with a view-only login.
  static QString viewOnlyText();

  bool operator==(const Access&) const = default;

 private:
  std::optional<QSet<int>> departments_;
  bool viewOnly_ = false;
};

}  // namespace core
