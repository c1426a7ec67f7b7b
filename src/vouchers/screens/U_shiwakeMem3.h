#pragma once
// TShiwakeMem3: the voucher template dialog of the entry screen. In load mode
// (shinki = 1) "選　択" copies the chosen template into the entry screen's line
// array; in register mode (shinki = 0) "登　録" stores the array under the
// chosen header. Its result tells the entry screen what happened: Accepted
// when a template was chosen or the voucher registered, Rejected when it was
// cancelled. The templates themselves are kept by VoucherTemplateStore.

#include <QDialog>
#include <QList>

#include "vouchers/VoucherLine.h"
#include "vouchers/VoucherTemplateStore.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QVBoxLayout;
class QWidget;
namespace widgets {
class RadioGroup;
}

class TLibXGrid;

class TShiwakeMem3 : public QDialog {
  Q_OBJECT
 public:
  // The entry screen's line array, read or filled in place.
  explicit TShiwakeMem3(vouchers::VoucherDraft& draft, QWidget* parent = nullptr);
  ~TShiwakeMem3() override;

  int shinki = 0;  // 1 load, 0 register: set before exec()

  // Activation: options, tables, the mode's controls, the list.
  void activate();
  int exec() override;

  // The header of the grid's current row; nothing on a row not yet stored.
  std::optional<vouchers::VoucherTemplateStore::Header> currentHeader() const;
  void setCurrentRow(int row);
  // The department base of registration codes (0 in "全体").
  int base() const;

  void choose();          // "選　択"
  void registerNow();     // "登　録"
  void moveDepartment();  // "部門移動"
  void regroup();         // the unlabelled spot
  void deleteHeader();    // the navigator's delete
  void appendRow();       // a new row (register mode)

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  // The parts of the form, top to bottom.
  QWidget* buildTop();
  void buildGrid(QVBoxLayout* v);
  void buildOptions(QVBoxLayout* v);
  void buildButtons(QVBoxLayout* v);
  QPushButton* buildMovePanel(QVBoxLayout* v);
  void connectButtons(QPushButton* move);

  void refresh();
  void itemChanged(int row, int column);

  vouchers::VoucherDraft& draft_;
  QList<vouchers::VoucherTemplateStore::Header> shown_;
  bool filling_ = false;
  QStandardItemModel* model_ = nullptr;
  TLibXGrid* grid_ = nullptr;
  widgets::RadioGroup* view_ = nullptr;
  widgets::RadioGroup* amounts_ = nullptr;
  QPushButton* select_ = nullptr;
  QPushButton* regist_ = nullptr;
  QPushButton* excel_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QWidget* movePanel_ = nullptr;
  QLineEdit* edit1_ = nullptr;
  QLabel* help_ = nullptr;
  QLabel* spot_ = nullptr;
  QList<QPushButton*> navigator_;
};
