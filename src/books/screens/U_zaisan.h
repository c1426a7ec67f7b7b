#pragma once
// The property inventory screen ("財産目録"): the rows of `zaisan`, refreshed
// from the last statements computation at the opening, in a grid whose code,
// name and note the user edits through a navigator; the print options, the
// print and the Excel hand-over.
//
// Edits are held for the current row and written when it is posted (the
// navigator's post, leaving the row, printing, closing). In a view-only
// session or on a locked data set the refreshed rows are only shown: the grid
// and the navigator's writing buttons are read-only from the start.

#include <QDialog>
#include <QList>

#include "books/PropertyInventory.h"
#include "books/print/PropertyInventoryPrint.h"
#include "core/services/Scope.h"

namespace widgets {
class FieldModel;
}

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class RadioGroup;
}

class TLibGrid;
namespace books {
class InventoryRows;
class InventoryDelegate;
}  // namespace books

class Tzaisan : public QDialog {
  Q_OBJECT
 public:
  // scope: the statements' run, whose period end the print dates.
  explicit Tzaisan(const core::Scope& scope, QWidget* parent = nullptr);
  ~Tzaisan() override;

  TLibGrid* DBGrid1;
  QWidget* DBNavigator1;             // NavFirst … NavCancel
  QLabel* Label1;                    // "行を追加する場合"
  QLabel* Label2;                    // "[+]を押して、行挿入をしてください。"
  widgets::RadioGroup* RadioGroup1;  // "ページ数の印刷"
  QLabel* Label3;                    // "開始ページ番号"
  QLineEdit* Edit1;                  // start page
  widgets::RadioGroup* RadioGroup2;  // "法人名の印刷"
  widgets::RadioGroup* RadioGroup3;  // "部門名の印刷"
  QLineEdit* Edit2;                  // "行間"
  QPushButton* Button1;              // "印　刷"
  QPushButton* Button2;              // "エクセル出力"
  QPushButton* BitBtn1;              // close

  // Grid columns.
  enum Column { CodeColumn = 0, NameColumn, NoteColumn, BalanceColumn };

  bool readOnly() const { return readOnly_; }
  // The rows as shown (a pending edit included).
  QList<books::Row> rows() const;
  books::PrintOptions printOptions() const;

  // Navigator actions on the current row.
  bool post();
  void insertRow();
  void deleteRow();
  void cancelEdits();

  void Button1Click();
  void Button2Click();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QHBoxLayout* buildHint();
  void buildGrid();
  QHBoxLayout* buildPrintOptions();
  void connectNavigator();
  void connectGrid();
  void refresh();
  void reload(const QString& code, int column);
  void moveNextColumn();
  void applyReadOnly();
  int currentRow() const;

  books::InventoryRows* rows_;
  widgets::FieldModel* fields_;
  books::InventoryDelegate* delegate_;
  const core::Scope scope_;
  bool readOnly_ = false;
  bool shown_ = false;
  bool posting_ = false;
};

namespace books {
// Shows the property inventory of the statements' run `scope` modally and
// releases it.
int openPropertyInventory(const core::Scope& scope, QWidget* parent);
}  // namespace books
