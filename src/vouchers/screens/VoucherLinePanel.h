#pragma once
// One line of the entry screen's grid: a panel of edit boxes named after the
// work table's columns (Sub_No, Lcode, Lkamoku, LHcode, LHkamoku, LKingaku,
// LflgS, LkubunS, the same for the credit side, tekiyou1, tekiyou2, flgT,
// Bumonmei). Codes and amounts on the upper row, names and labels below.

#include <QFrame>
#include <QHash>

#include "vouchers/VoucherLine.h"

class QLineEdit;

namespace vouchers {

class VoucherLinePanel : public QFrame {
  Q_OBJECT
 public:
  VoucherLinePanel(int lineNo, bool showDepartment, QWidget* parent = nullptr);

  void display(const TDenpyou3& line, const std::array<QString, 51>& taxLabels);
  // The line as typed (amounts that are not numbers stay empty).
  TDenpyou3 line() const;
  int lineNo() const { return lineNo_; }
  QLineEdit* field(const QString& name) const { return fields_.value(name); }
  // 8 points when small, 11 otherwise, for the names and the descriptions.
  void setSmallText(bool small);

 signals:
  void edited(int lineNo);
  void entered(int lineNo);
  // A double click on the debit or credit account name.
  void nameDoubleClicked(int lineNo, bool debit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static constexpr double kLeastNamePoints = 7;
  void fitName(QLineEdit* e);
  QLineEdit* add(const QString& name, int width, bool readOnly,
                 Qt::Alignment align = Qt::AlignLeft);
  int lineNo_;
  int namePoints_ = 11;
  TDenpyou3 shown_;
  QHash<QString, QLineEdit*> fields_;
};

}  // namespace vouchers
