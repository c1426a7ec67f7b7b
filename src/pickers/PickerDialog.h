#pragma once
// What the account, sub-account, department and recent-account lists share:
// a modal dialog around a read-only grid over a PickerTable whose current row
// follows the table's cursor both ways, and the rules that decide which rows
// a picker accepts.

#include <QDialog>
#include <QSqlRecord>
#include <QVariant>
#include <functional>
#include <optional>

#include "widgets/LibGrid.h"

namespace pickers {
class PickerTable;
}

class QKeyEvent;

namespace pickers {
// The account picker accepts a posting account (FlgA "0"; an empty FlgA is not
// "0") that is neither a total or difference line (FlgG 110, 112, 119, 120,
// 31, 41), nor FlgH 130, nor a balance-sheet system row (FlgB 1 with FlgG 901
// to 919).
bool kamokuSelectable(const QSqlRecord& row);
// The department picker accepts an input department (F1 1) or department 0.
bool bumonSelectable(const QSqlRecord& row);

// What a picker hands back when it closes: the row it was left on (nothing
// when its table has no current row) and whether it was closed by choosing
// that row (Enter, a double-click) rather than cancelled.
struct PickedRow {
  std::optional<QSqlRecord> row;
  bool chosen = false;
  // A column of the row; an empty value when there is no row.
  QVariant value(const QString& column) const { return row ? row->value(column) : QVariant(); }
};

// A read-only, whole-row grid that hands its key presses to the dialog first.
class PickerGrid : public TLibGrid {
  Q_OBJECT
 public:
  explicit PickerGrid(QWidget* parent = nullptr);
  // Returns true when it handled the key; other keys work as in any grid.
  std::function<bool(QKeyEvent*)> onKey;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class PickerDialog : public QDialog {
  Q_OBJECT
 public:
  PickerDialog(const QString& caption, QWidget* parent);

  PickerGrid* grid() const { return grid_; }
  // Shows the picker modally over its table as the caller has positioned it
  // and returns what it closed on.
  PickedRow pick();

 protected:
  // Puts the grid ("DBGrid1") over the table, named tableName (current row
  // and cursor kept together). A table the caller has not opened is opened
  // when the dialog is shown.
  void bindGrid(PickerTable* table, const QString& tableName);
  void showEvent(QShowEvent* event) override;
  // The keys of a picker that jumps on a typed code: a digit is added to
  // `typed`; with nothing typed, Enter closes on an acceptable row and any
  // other character (Enter on a refused row too) moves one row down; Enter
  // with a typed code moves to the first row whose `column` is not below it
  // and empties the typed code. False for keys without text (arrows).
  bool typedCodeKey(QKeyEvent* event, QString& typed, const QString& column,
                    const std::function<bool(const QSqlRecord&)>& acceptable);

  PickerGrid* grid_ = nullptr;
  PickerTable* table_ = nullptr;
};

// The digit keys of a grid: the digit typed, or nothing.
QString typedDigit(const QKeyEvent* event);
bool isEnter(const QKeyEvent* event);
}  // namespace pickers
