#pragma once
// The current department of the shared data module, saved when a scope starts
// and put back when it leaves, whichever way it leaves: a run that steps
// through other departments, a ledger that opens a line's voucher under the
// line's department, a department check that a screen undoes when the check
// refuses (a department password, a cancelled merge dialog), so the refused
// department never stays current.

#include <QDate>
#include <QString>
#include <QVariant>

namespace core {

class DepartmentScope {
 public:
  // What is saved and put back.
  enum class Extent {
    Current,   // CurBumonCode and CurBumonStr
    WithMode,  // also CurBumonName and BumonMode
    // Everything the department check changes: also BumonF1, BumonLevel,
    // SelBumonCode, RenbanMode, SeirekiMode, KaikeiKisyu and the print head's
    // 施設名 (a print head that cannot be written is left to the next check).
    All,
  };
  // Restore: put back when the scope leaves. Keep: only when restore() is
  // called (a screen that undoes a refused check and keeps an accepted one).
  enum class OnExit { Restore, Keep };

  explicit DepartmentScope(Extent extent = Extent::Current, OnExit onExit = OnExit::Restore);
  ~DepartmentScope();
  DepartmentScope(const DepartmentScope&) = delete;
  DepartmentScope& operator=(const DepartmentScope&) = delete;

  // Puts the saved department back now.
  void restore() const;
  // The saved department's code.
  int code() const { return code_; }

 private:
  Extent extent_;
  OnExit onExit_;
  int code_ = 0;
  QString str_;
  QString name_;
  int mode_ = 0;
  int f1_ = 0;
  int level_ = 0;
  int sel_ = 0;
  int renban_ = 0;
  int seireki_ = 0;
  QDate kisyu_;
  QVariant facility_;
};

}  // namespace core
