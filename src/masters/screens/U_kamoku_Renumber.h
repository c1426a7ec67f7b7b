#pragma once
// Tkamoku_Renumber: renumbering of a range of account codes at a fixed step
// ("総勘定科目ｺｰﾄﾞﾘﾅﾝﾊﾞﾘﾝｸﾞ"). The work is ChartRenumbering's.

#include <QDialog>

namespace masters {
class ChartEditor;
}

class TLibEdit;

class Tkamoku_Renumber : public QDialog {
  Q_OBJECT
 public:
  Tkamoku_Renumber(QWidget* parent, const masters::ChartEditor& chart);

  // "実　　行".
  void execute();

 private:
  const masters::ChartEditor& chart_;
  TLibEdit* start_ = nullptr;
  TLibEdit* end_ = nullptr;
  TLibEdit* newStart_ = nullptr;
  TLibEdit* step_ = nullptr;
};
