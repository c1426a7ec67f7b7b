#pragma once
// TWKTBL1 ("貸方科目の自動学習テーブル"): the credit accounts recently used with
// one debit account. The caller ranges Table1 on code1 = the debit code and
// shows the list only when that range has rows; pick() returns the account
// chosen, nothing on cancel.

#include "pickers/RecentAccountList.h"

class TWKTBL1 : public pickers::RecentAccountList {
  Q_OBJECT
 public:
  explicit TWKTBL1(QWidget* parent = nullptr);
};
