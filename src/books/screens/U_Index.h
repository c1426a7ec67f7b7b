#pragma once
// TIndex ("Index"): the index labels of the ledger. The levels and categories
// of the accounts, all or only the used ones, the label stock; 実行 previews
// the labels (books/print/IndexLabels.h). Every opening starts from the defaults.

#include <QDialog>

#include "books/print/IndexLabels.h"
#include "core/services/Scope.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
namespace widgets {
class RadioGroup;
}

class TIndex : public QDialog {
  Q_OBJECT
 public:
  // scope: the ledger's run, for the preview's file name.
  explicit TIndex(const core::Scope& scope, QWidget* parent = nullptr);

  QCheckBox* CheckBox1;              // 資産科目
  QCheckBox* CheckBox2;              // 負債科目
  QCheckBox* CheckBox3;              // 収入科目
  QCheckBox* CheckBox4;              // 支出科目
  QCheckBox* CheckBox5;              // 大科目(FlgA=3)
  QCheckBox* CheckBox6;              // 中科目(FlgA=2)
  QCheckBox* CheckBox7;              // 小科目の計科目(FlgA=1)
  QCheckBox* CheckBox8;              // 入力科目(FlgA=0)
  widgets::RadioGroup* RadioGroup4;  // 全ての科目 / 使用科目のみ
  widgets::RadioGroup* RadioGroup1;  // 用紙規格
  QLineEdit* Edit1;                  // フォント数
  QPushButton* Button2;              // 実　　行
  QPushButton* BitBtn2;              // cancel

  books::indexlabels::Choice choice() const;

 public slots:
  void Button2Click();

 private:
  const core::Scope scope_;
};
