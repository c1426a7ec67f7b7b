#pragma once

namespace core {

// The work accounts of 'WWW' (kamoku, kamoku2, hojokamoku) and the base rows of
// the monthly tables, copied from and back to a department's rows of the data
// set's per-department tables (Mkamoku, Mkamoku2, Mhojokamoku of 'AAA', key
// B_ID). Columns are matched by name. Each operation is one transaction (on the
// database it writes) that is rolled back on error before the db::DbError
// propagates.

class WorkAccounts {
 public:
  // TDM.WkamokuCopy: the work accounts replaced by the department's rows;
  // 前残高, 借方, 貸方, 残高, 残高合計, 差異 and 比 of kamoku and kamoku2 stay
  // empty, sub-accounts are copied whole.
  static void copyToWork(int department);

  // TDM.WkhojoCopy: each work sub-account takes the 補助科目名 of the
  // department's sub-account with the same kamoku_CD and hojo_CD.
  static void copySubAccountNames(int department);

  // TDM.CopyWdataToMdata: every work row overwrites the department's row of the
  // same key (code; SNo; kamoku_CD and hojo_CD), B_ID kept; work rows without a
  // match are skipped. Writes 'AAA'.
  static void copyBack(int department);

  // TDM.WtukibetuCopy: Mtukibetu and Mtukibetu2 of 'WWW' emptied and given one
  // row per department row of Mkamoku (code, 科目名, FlgA … FlgL) and Mkamoku2
  // (SNo, 科目名, FlgA … FlgL, Code); their other columns stay empty.
  static void copyMonthlyBase(int department);
};

}  // namespace core
