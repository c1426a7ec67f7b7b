#pragma once
// TdenpyoReNo ("伝票の科目コードの付替"): the code map of the account-code
// re-assignment (Conv$$ of the work folder, made empty on every opening) and
// "変換実行", which rewrites the journal's account codes by it
// (JournalTools::reassignCodes).

#include <QDialog>

class QPushButton;
class QTableWidget;

class TdenpyoReNo : public QDialog {
  Q_OBJECT
 public:
  explicit TdenpyoReNo(QWidget* parent = nullptr);

  QTableWidget* DBGrid1;   // "変更前" / "変更後"
  QPushButton* BtnInsert;  // a new pair
  QPushButton* BtnRemove;  // the current pair deleted
  QPushButton* BtnRun;     // "変換実行"
  QPushButton* BtnClose;

  // Writes the grid's pairs into the map; false (with a message) when a pair
  // is not valid.
  bool postMap();
  void run();
};
