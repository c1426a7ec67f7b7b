#pragma once
// TInput_Work2 ("補助作業"): the voucher tools screen the voucher entry screen
// opens. Range delete and renumbering by date (JournalRenumberer), the
// maintenance tools (JournalTools), the account-code re-assignment
// (TdenpyoReNo), the department change (Tdenpyo_Bhenkou, followed by the
// renumbering), the load from another data folder (Tdenpyo_Load), the CSV
// exchange (TCSV_Out) and the outside-office import (TCSV_denpyo).
// Every tool that writes asks the login's gate first (vouchers/ToolGate.h):
// a view-only login finds them disabled and refused, a login held to some
// departments is refused the tools that act on every department.

#include <QDialog>
#include <functional>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class RadioGroup;
}

class TInput_Work2 : public QDialog {
  Q_OBJECT
 public:
  explicit TInput_Work2(QWidget* parent = nullptr);

  QLineEdit* Edit1;                  // "伝票番号の範囲" from
  QLineEdit* Edit2;                  // … to
  QPushButton* BtnDelete;            // １ "伝票削除の実行"
  QPushButton* BtnRenumber;          // ２ "伝票番号の付替え"
  widgets::RadioGroup* RadioGroup1;  // "伝票番号" (head.PM1)
  QPushButton* BtnCsv;               // ３ "ＣＳＶ入力・出力"
  QPushButton* BtnReNo;              // ４ "科目コードの付け替え"
  QPushButton* BtnLearn;             // ５ "学習箱の再編成"
  widgets::RadioGroup* RadioGroup2;  // ６ "範囲選択" (HeadM.PM15)
  QPushButton* BtnBhenkou;           // ７ "伝票の部門変更"
  QDateEdit* DateEdit1;              // ８ "期間範囲"
  QDateEdit* DateEdit2;
  QLineEdit* EditZ1;                 // "消費税区分コードを入力" from
  QLineEdit* EditZ2;                 // … to
  widgets::RadioGroup* RadioGroup3;  // "選択"
  QPushButton* BtnTaxSet;            // "一括設定の実行"
  QLineEdit* EditOld;                // ９ old class
  QLineEdit* EditNew;                // new class
  QPushButton* BtnTaxChange;         // "一括変更の実行"
  QPushButton* BtnLoad;              // 10 "期間指定した伝票の読込"
  QLineEdit* Edit3;                  // 11 "削除対象の科目コード"
  QLabel* KamokuName;                // the account's name
  QPushButton* BtnHojoDelete;        // "補助コードの削除"
  QPushButton* BtnOffice;            // "ツラノ税理士事務所（オプション）"
  QPushButton* BtnClose;

  // The renumbering of tool ２; without the question when asked is false.
  void renumber(bool ask);
  // Enter in the code box of tool 11.
  void accountEntered();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The screen's parts: the numbered tools, row by row, and the buttons at the bottom.
  struct Tools;
  void addVoucherTools(Tools& tools);
  void addTaxTools(Tools& tools);
  void addDataTools(Tools& tools);
  QHBoxLayout* bottomRow();
  void connectTools();

  void activate();
  void deleteRange();
  void openReNo();
  void openBhenkou();
  void openLoad();
  void openCsv();
  void openOffice();
  void guarded(const std::function<bool()>& tool, bool closeAfter);
  QLabel* hiddenSpot_ = nullptr;
  QPushButton* about_ = nullptr;   // "補助作業について"
  QPushButton* manual_ = nullptr;  // "操作説明"
};
