#pragma once
// The ledger print's option form ("総勘定元帳の印刷"): what to print, the range
// bounds picked from the account or sub-account picker, and the print
// options, the stored ones kept in Regist row 600. The print itself is in
// books/print/LedgerPrint.h; printLedgers() and printAllLedgers() are the ledger
// screen's "印　　刷" and "一括印刷".

#include <QDialog>
#include <QStringList>
#include <functional>

#include "books/LedgerBuilder.h"
#include "books/print/LedgerPrint.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
namespace widgets {
class RadioGroup;
}

class Tmotocyou_P : public QDialog {
  Q_OBJECT
 public:
  explicit Tmotocyou_P(QWidget* parent = nullptr);

  widgets::RadioGroup* RadioGroup2;  // "印刷範囲の選択"
  QFrame* Panel1;                    // range
  QPushButton* Button1;              // "印刷開始科目"
  QPushButton* Button2;              // "印刷終了科目"
  QLabel* Label1;                    // start code
  QLabel* Label2;                    // start name
  QLabel* Label3;                    // end code
  QLabel* Label4;                    // end name
  QLabel* Label5;                    // account code of the start sub-account (hidden)
  QLabel* Label7;                    // account code of the end sub-account (hidden)
  widgets::RadioGroup* RadioGroup3;  // "範囲期間内に取引のない科目"
  widgets::RadioGroup* RadioGroup1;  // "ページ番号"
  QCheckBox* CheckBox1;              // "両面印刷時科目改頁"
  QCheckBox* CheckBox2;              // "科目改頁しないで印刷"
  widgets::RadioGroup* RadioGroup4;  // "右端の部門表示"
  widgets::RadioGroup* RadioGroup5;  // "補助科目付き科目"
  QPushButton* BitBtn1;              // "印刷実行"
  QPushButton* BitBtn2;              // cancel

  // The batch print's form: no range choice.
  void setBatch();
  books::ledgerprint::Options options() const;

  void Button1Click();
  void Button2Click();

 protected:
  void done(int result) override;

 private:
  void buildRangePanel();
  void buildOptions(const QStringList& printOrNot);
  void layOut();
  void RadioGroup2Click(int index);
  // Picks a bound into the code, name and (for a sub-account) account labels.
  void pick(QLabel* code, QLabel* name, QLabel* account);
  QWidget* rangeSide_;  // the range choice and its panel
  bool batch_ = false;
};

namespace books {
// What a print takes of the ledger shown: the window it is shown over, the
// ledger computation with that window's options, the grid's rows read in full
// (the print rewrites their table) and the ledger of a kind (MotoKind) made
// again for the window afterwards.
struct ShownLedger {
  QWidget* window = nullptr;
  core::Scope scope;  // the period dialog's run the ledger shows
  std::function<LedgerBuilder()> newBuilder;
  std::function<void()> holdRows;
  std::function<void(int kind)> makeAgain;
};
// "印　　刷" and "一括印刷" of the ledger screen.
void printLedgers(const ShownLedger& shown);
void printAllLedgers(const ShownLedger& shown);
}  // namespace books
