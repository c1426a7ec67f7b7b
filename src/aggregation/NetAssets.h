#pragma once
// TCalc3: the computation module of the net-assets statements; created once at
// start and never shown.

class TCalc3 {
 public:
  // Registers the module (only one may exist at a time).
  TCalc3();
  ~TCalc3();
  TCalc3(const TCalc3&) = delete;
  TCalc3& operator=(const TCalc3&) = delete;

  // Rebuilds the statement of changes in net assets (Stock1) and the statement
  // of the fund balances carried over (Stock2) of 'WWW' from the balance-sheet
  // rows (FlgB = 1) of the finished work chart, in code order. Both tables are
  // dropped and created again (kamokumei VARCHAR(40), kin0 … kin6 MONEY, FlgA,
  // FlgE INTEGER; no key) in one transaction; their rows are written in
  // statement order, so readers take them in rowid order. Throws db::DbError.
  //
  // Stock2: the fund accounts (FlgG 1) of the debit side, "　　合　　　計", an
  // empty row, those of the credit side, "　　合　　　計", an empty row and
  // "次期繰越収支差額"; kin1 the brought-forward balance (前残高), kin4 the
  // balance at the period end (残高合計), an empty amount copied as empty.
  // Stock1: the 23-line layout of increases and decreases of the non-fund
  // posting accounts (FlgA 0) of the assets ("1…") and liabilities ("2…"), with
  // the change of the net fund balance as "　　　当期収支差額"; item amounts in
  // kin0, section totals in kin1, part totals and results in kin2. The closing
  // lines take the row after the first FlgG 110 row, or the last balance-sheet
  // row when there is no such row or the 110 row is the last one.
  // Flags are matched as the original did by their text: an empty flag matches
  // no value.
  void CalcA();
};
