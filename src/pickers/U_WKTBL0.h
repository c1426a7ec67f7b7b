#pragma once
// TWKTBL0 ("借方科目の自動学習テーブル"): the recently used debit accounts. The
// entry screen shows it on Enter in an empty debit code field while WKTBL0
// has rows; the choice comes back in SelLcode and SelLkamoku, both emptied on
// cancel.

#include "pickers/RecentAccountList.h"

class TWKTBL0 : public pickers::RecentAccountList {
  Q_OBJECT
 public:
  explicit TWKTBL0(QWidget* parent = nullptr);

 protected:
  void takeResult(const QString& code, const QString& name) override;
};
