#pragma once
// Tkamoku_codeCNV: the change of an account code ("科目のコード変更"): old and
// new account code, and old and new sequence numbers of an income and of an
// expenditure fund-flow line. The work is AccountCodeChange's.

#include <QDialog>

namespace masters {
class ChartEditor;
}

class TLibEdit;

class Tkamoku_codeCNV : public QDialog {
  Q_OBJECT
 public:
  Tkamoku_codeCNV(QWidget* parent, const masters::ChartEditor& chart);

  // "実　行": asks, then changes.
  void execute();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const masters::ChartEditor& chart_;
  TLibEdit* edits_[6] = {};
  QWidget* manual_ = nullptr;
};
