#pragma once
// Tkurikoshi2: the sub-account dialog of the opening-balance screen
// ("補助科目の繰越金設定"): the opening balances of one account's
// sub-accounts in the current department. Read-only for a summary department
// or a locked data set. The caller stores the sum into the account afterwards.

#include <QDialog>
#include <vector>

#include "masters/OpeningBalanceCalc.h"

class TLibGrid;
namespace masters {
class Model;
}

class Tkurikoshi2 : public QDialog {
  Q_OBJECT
 public:
  Tkurikoshi2(masters::OpeningBalanceCalc& calc, int bId, const QString& code, bool readOnly,
              QWidget* parent = nullptr);

  const std::vector<masters::opening::SubRow>& rows() const { return rows_; }
  bool readOnly() const { return readOnly_; }
  // A typed balance of a shown row (used by the grid model).
  bool storeCell(int row, const QVariant& value);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  masters::OpeningBalanceCalc& calc_;
  int bId_;
  QString code_;
  bool readOnly_;
  std::vector<masters::opening::SubRow> rows_;
  TLibGrid* grid_ = nullptr;
  masters::Model* model_ = nullptr;
};
