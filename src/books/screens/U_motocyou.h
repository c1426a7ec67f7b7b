#pragma once
// The ledger screen ("勘定元帳"): the account or sub-account ledger of the
// current department for the period of the last computation, straight from
// WTBL2 (books/LedgerBuilder.h). Account and sub-account choice, period
// change, correction of a line's voucher in the voucher entry screen with the
// recomputation after it, the spreadsheet and CSV exports and the index labels.
// The print buttons ("印　　刷", "一括印刷") are the ledger print's
// (books/screens/U_motocyou_P.h).

#include <QDialog>
#include <functional>

#include "books/LedgerBuilder.h"
#include "core/services/Scope.h"
#include "core/storage/TableCsv.h"

namespace books {
struct ShownLedger;
}

namespace widgets {
class ColumnFit;
class FieldModel;
class StoredRowsModel;
}  // namespace widgets

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TLibXGrid;
namespace core {
struct ReportRequest;
}

class Tmotocyou : public QDialog {
  Q_OBJECT
 public:
  // request: the scope of the period dialog's run whose figures the screen
  // shows; the period change and the run again after a correction take the
  // scope of the new run.
  explicit Tmotocyou(const core::ReportRequest& request, QWidget* parent = nullptr);
  ~Tmotocyou() override;

  QLineEdit* DBEdit1;     // 自期日
  QLineEdit* DBEdit2;     // 至期日
  QLineEdit* Edit1;       // account shown
  QLineEdit* Edit2;       // sub-account shown
  QPushButton* Button1;   // "科目選択"
  QPushButton* Button3;   // "補助科目"
  QPushButton* Button2;   // "期間変更"
  QPushButton* Button7;   // "印　　刷"
  QPushButton* Button11;  // "一括印刷"
  QPushButton* Button5;   // "エクセル出力"
  QPushButton* Button10;  // "全科目エクセル"
  QPushButton* Button12;  // "全科目CSV出力"
  QPushButton* Button6;   // "インデックス"
  QPushButton* Button4;   // "伝票の訂正"
  QPushButton* Panel8;    // "総勘定元帳について"
  QPushButton* BitBtn1;   // close
  QLineEdit* Edit3;       // 件数
  QLineEdit* EditEx1;     // total debit
  QLineEdit* EditEx2;     // total credit
  QLineEdit* EditEx3;     // closing balance
  QLabel* Label5;         // tax-class legend
  TLibXGrid* DBGrid1;

  // The save dialog of "全科目CSV出力" (tests replace it): the chosen file, or
  // empty when cancelled.
  using FileChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
  static void setCsvFileChooser(FileChooser chooser);

  // Whether a row has a voucher to correct: not the carry-forward, subtotal
  // and total rows (no voucher number), nor an elimination line of the
  // internal transactions (department 999).
  static bool correctable(const QVariant& voucher, const QVariant& flgT);

  // The CSV fields of "全科目CSV出力", in file order.
  static QList<core::TableField> csvFields();

  // The builders with the screen's figures; rebuild by the kind of the last build.
  void MotoMake();
  void HojoMotoMake();
  // Rows of the grid and the SNo of a row (for reselecting).
  int rowCount() const;
  QVariant rowValue(int row, const QString& field) const;
  void selectSNo(qint64 sNo);
  // The builders with the period dialog's options; the grid lets go of
  // WTBL2 while others rebuild it (the builders above take it up again).
  books::LedgerBuilder builder();
  void openTable();
  void closeTable();
  // The grid reads its rows as they are shown: before WTBL2 is rewritten
  // while the grid stays (a print), it reads the rest of them.
  void keepRows();
  // What the ledger print takes of this screen.
  books::ShownLedger shownLedger();

 public slots:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void Button10Click();
  void Button12Click();
  void Panel8Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The constructor's parts, in this order: the fields and buttons, the grid
  // over WTBL2, their layout, the buttons' handlers.
  void buildControls();
  void buildGrid();
  void buildLayout();
  void connectButtons();
  void activate();
  void showHead();
  // Builds the ledgers with the step given, shows its figures and the grid
  // again (also after a failure).
  void rebuild(books::Figures (books::LedgerBuilder::*make)());
  void adjustColumnWidth();
  // The figures of the period again after a voucher correction.
  void recompute();
  // A view of the ledger for the spreadsheet: the exported columns with their
  // field labels.
  void exportToExcel();
  // "全科目…": every account's ledger, the action, then the remembered ledger.
  void allAccounts(const std::function<void()>& action);

  core::Scope scope_;
  widgets::StoredRowsModel* query_;
  widgets::FieldModel* fields_;
  widgets::ColumnFit* columnFit_ = nullptr;  // the grid kept within its width
  bool activated_ = false;
};

namespace books {
// Shows the ledger screen modally, maximised, and releases it.
int openLedger(const core::ReportRequest& request, QWidget* parent);
}  // namespace books
