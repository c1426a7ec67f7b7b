#pragma once
// TWKTBL0 ("借方科目の自動学習テーブル"): the recently used debit accounts. The
// entry screen shows it on Enter in an empty debit code field while WKTBL0
// has rows; pick() returns the account chosen, nothing on cancel.

#include "pickers/RecentAccountList.h"

class TWKTBL0 : public pickers::RecentAccountList {
  Q_OBJECT
 public:
  explicit TWKTBL0(QWidget* parent = nullptr);
};
