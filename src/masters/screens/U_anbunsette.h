#pragma once
// Tanbunsette: the apportionment ratios ("自動按分比設定"), per account of
// statement class 2, 3 or 4 the per-mille shares of the departments (one
// column per department; summary departments' columns green and read-only,
// 合計 blue). Enter on a posting row stores its total; "按分比自動設定" copies
// the cursor row's ratios to the posting rows below it; "再計算";
// "テーブル新規作成"; the CSV exchange of the chart's account-selection
// columns. The screen
// cannot be left while a posting row's total is other than 1000 or 0. The
// rules live in ApportionRatios; with the data locked nothing is written.

#include <QDialog>
#include <functional>

#include "masters/ApportionRatios.h"

class QHBoxLayout;
class QPushButton;
class QTabWidget;
class TLibXGrid;
namespace masters {
class AnbunGridModel;
}

class Tanbunsette : public QDialog {
  Q_OBJECT
 public:
  explicit Tanbunsette(QWidget* parent = nullptr);
  ~Tanbunsette() override;

  QString Ckey;  // the code the cursor goes to

  // The file dialogs of "CSV出力" and "CSV入力" (replaced in tests); "" = cancelled.
  std::function<QString()> chooseSaveFile;
  std::function<QString()> chooseOpenFile;

  // Leaving (any close) is refused while a posting row's total is not 1000 or 0.
  void done(int result) override;

  // Used by the grid model.
  const QList<masters::ApportionRatios::Department>& departments() const { return departments_; }
  const QList<masters::ApportionRatios::Row>& rows() const { return rows_; }
  QList<masters::ApportionRatios::Row>& rows() { return rows_; }
  bool locked() const { return ratios_.locked(); }
  bool storeRatio(int row, int department, const QVariant& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QHBoxLayout* buildTitles();
  QHBoxLayout* buildButtons();
  QTabWidget* buildGrid();
  void activate();
  void present();  // columns, titles, widths, colours
  void reload(const QString& code);
  QString cursorCode() const;
  void post();  // an open cell editor hands its text over
  void enter();
  void tableCreateClick();  // テーブル新規作成
  void Button1Click();      // 再計算
  void Button2Click();      // 按分比自動設定
  void csvOutClick();       // CSV出力
  void csvInClick();        // CSV入力

  masters::ApportionRatios ratios_;
  QList<masters::ApportionRatios::Department> departments_;
  QList<masters::ApportionRatios::Row> rows_;
  TLibXGrid* grid_ = nullptr;
  masters::AnbunGridModel* model_ = nullptr;
  QList<QPushButton*> writing_;
};
