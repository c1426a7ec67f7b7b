#pragma once
// The department check (TDM.BumonChk) and what it uses: the department
// password test, the refill of the work folder's print head and the merge
// dialog, which the master-data library registers in the screen registry
// (core cannot show it itself).

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

class TDM;

namespace core {

// Texts of the two refusals.
inline const QString kNotInput = QStringLiteral("ここは入力部門ではないので、選択できません。");
inline const QString kNoRight = QStringLiteral("権限がないので、選択できません。");
inline const QString kAutomatic = QStringLiteral("自動按分");

// The merge dialog Theigou, opened through the screen registry: shown modally
// over the current department, its opener returns its HeigouC (1 = left by
// cancel). Its HeigouC, or 0 when none is registered.
int showMergeDialog();

// What a caller asks of the department check beyond the department itself.
struct DepartmentCheckOptions {
  // A summary department is taken without the merge dialog.
  bool withoutMergeDialog = false;
  // The department is taken as "自動按分" (mode 999): a voucher print form
  // has chosen department 0.
  bool apportionment = false;
};

// TDM.BumonChk for the department with this code (see TDM.h).
bool run(TDM& dm, bool Bchk, int code, DepartmentCheckOptions options = {});
// Only the tests of that check, with its messages: the input-department test
// (when Bchk) and the department password. Changes nothing; false also for an
// unknown department.
bool departmentAllowed(TDM& dm, bool Bchk, int code);

// Department passwords are kept only as salted hashes, in BUMON.F2Hash; F2 then
// says only that one is set. Adds F2Hash when missing and turns every password
// still held in clear in F2 into its hash (of F2 as text). 'AAA'.
void prepareDepartmentPasswords();
// The check of one department: with a stored hash the login text must match
// it; without one, only an empty login text passes (as an empty F2 did).
bool departmentPasswordAccepted(const QVariant& F2Hash, const QString& loginText);

struct DataHead {
  int PM1 = 0;
  int PM2 = 0;
  QDate kaikeiKisyu;
};
// The print head (head of 'WWW', created when missing) refilled from the data
// set's head: each empty column ('' or NULL) takes the data set's value, the
// seals 職印１…職印５ and images image1…image5 always do; 法人名 := houjinMei,
// 施設名 := bumonName, 会計期首 := the data set's. One transaction. Returns the
// data set's PM1, PM2 and 会計期首.
DataHead refillPrintHead(const QString& houjinMei, const QString& bumonName);
}  // namespace core
