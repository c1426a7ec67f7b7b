#pragma once
// The department breakdown screen (内訳表) of a summary department: the four
// breakdown tables of the last breakdown computation (balance sheet, income
// and expenditure, this year's and next year's budget), one money column per
// department and the total, department titles coloured by level. Read only.

#include <QColor>
#include <QDialog>
#include <QHeaderView>
#include <QProxyStyle>

#include "aggregation/BreakdownTable.h"
#include "core/services/Scope.h"
#include "widgets/FieldModel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTabWidget;
namespace widgets {
class RadioGroup;
}

class TLibXGrid;

namespace books {
// The fields of a breakdown table with the colours of the screen: department
// titles by level, the body of the total column grey.
class BreakdownFields : public widgets::FieldModel {
  Q_OBJECT
 public:
  using widgets::FieldModel::FieldModel;
  void setTitleColour(int column, const QColor& colour);
  void setBodyColour(int column, const QColor& colour);
  void clearColours();

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  QHash<int, QColor> titles_;
  QHash<int, QColor> bodies_;
};

// The style of a column header that paints the model's title colours
// (Qt::BackgroundRole, which the header hands to the style as the button
// colour, and which many styles ignore) as a flat fill.
class ColouredHeaderStyle : public QProxyStyle {
  Q_OBJECT
 public:
  // Installs itself on the header, owned by it.
  explicit ColouredHeaderStyle(QHeaderView* header);
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
};
}  // namespace books

class Tbumonbetu : public QDialog {
  Q_OBJECT
 public:
  // scope: the period dialog's run whose breakdown it shows; columns: the
  // columns of the breakdown table that run built.
  Tbumonbetu(const core::Scope& scope, const aggregation::BreakdownColumns& columns,
             QWidget* parent = nullptr);
  ~Tbumonbetu() override;

  QLineEdit* DBEdit1;                // 自期日
  QLineEdit* DBEdit2;                // 至期日
  widgets::RadioGroup* RadioGroup1;  // "０円科目の表示"
  QPushButton* Button1;              // "印　　刷"
  QPushButton* Button2;              // "エクセル出力"
  QPushButton* Panel2;               // "操作説明"
  QPushButton* BitBtn1;              // close
  QTabWidget* PageControl1;
  TLibXGrid* LibXGrid1;
  TLibXGrid* LibXGrid2;
  TLibXGrid* LibXGrid3;
  TLibXGrid* LibXGrid4;

  TLibXGrid* grid(int tab) const;
  TLibXGrid* activeGrid() const;
  books::BreakdownFields* fields(int tab) const;

  // Title colours of the department levels 1 … 4 ($BBGGRR as on the legend).
  static QColor levelColour(int level);
  // Body colour of the "合計" column.
  static QColor totalColour();
  // The manual document of this screen.
  static QString manualAddress();

 public slots:
  void RadioGroup1Click();
  void Button1Click();
  void Button2Click();
  void Panel2Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const core::Scope scope_;
  const aggregation::BreakdownColumns columns_;
  void openQueries();
  void closeQueries();
  void setUpColumns(int tab);

  QSqlQueryModel* query_[4];
  books::BreakdownFields* fields_[4];
  TLibXGrid* grid_[4];
  bool shown_ = false;
};

namespace books {
// Shows the breakdown screen of the run `scope` (whose table has these
// columns) modally, maximised, and releases it.
int openBreakdown(const core::Scope& scope, const aggregation::BreakdownColumns& columns,
                  QWidget* parent);
}  // namespace books
