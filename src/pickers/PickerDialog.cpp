/*
 * Holds the row rules for the account and department pickers and the machinery all pickers share.
 * PickerGrid offers each key press first to its onKey hook. PickerDialog binds the grid to a
 * PickerTable so that the grid's current row and the table's cursor follow each other, and opens
 * the table on show if the caller has not. pick reads the cursor row as the result once exec
 * returns. typedCodeKey is the typed-code key logic that pickers plug into onKey.
 */
#include "pickers/PickerDialog.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "core/services/SilentAbort.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_kamoku.h"
#include "pickers/PickerTable.h"

using namespace pickers;

namespace pickers {

bool kamokuSelectable(const QSqlRecord& row) {
  namespace kamoku = core::tables::aaa::kamoku;
  const auto text = [&row](const core::tables::Column& c) {
    return row.value(c.name()).toString();
  };
  // A missing or empty FlgA reads as an empty string and is refused, like any value other than
  // "0".
  if (text(kamoku::FlgA) != u"0") return false;
  const QString g = text(kamoku::FlgG);
  static const QStringList refused{QStringLiteral("110"), QStringLiteral("112"),
                                   QStringLiteral("119"), QStringLiteral("120"),
                                   QStringLiteral("31"),  QStringLiteral("41")};
  if (refused.contains(g)) return false;
  if (text(kamoku::FlgH) == u"130") return false;
  // The 901–919 range applies only with FlgB "1" and a non-empty FlgG. For example, FlgB "1" with
  // FlgG "905" is refused, while FlgB "0" with FlgG "905" passes.
  if (text(kamoku::FlgB) == u"1" && !g.isEmpty()) {
    const int flgG = g.toInt();
    if (flgG >= 901 && flgG <= 919) return false;
  }
  return true;
}

bool bumonSelectable(const QSqlRecord& row) {
  namespace bumon = core::tables::aaa::BUMON;
  // A null code would give toInt 0, so the isNull check keeps a row without a code from passing as
  // department 0.
  return row.value(bumon::F1.name()).toString() == u"1" ||
         (!row.value(bumon::code.name()).isNull() && row.value(bumon::code.name()).toInt() == 0);
}

}  // namespace pickers

QString pickers::typedDigit(const QKeyEvent* event) {
  const QString t = event->text();
  // Only a single ASCII digit counts; full-width digits, multi-character text and keys without
  // text all give an empty string.
  return t.size() == 1 && t[0] >= u'0' && t[0] <= u'9' ? t : QString();
}

bool pickers::isEnter(const QKeyEvent* event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

PickerGrid::PickerGrid(QWidget* parent) : TLibGrid(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
}

void PickerGrid::keyPressEvent(QKeyEvent* event) {
  // onKey is asked first; an unset hook or a false result falls through to the Enter check and
  // then the grid.
  if (onKey && onKey(event)) {
    event->accept();
    return;
  }
  // Enter never falls through to the dialog's buttons.
  if (isEnter(event)) {
    event->accept();
    return;
  }
  TLibGrid::keyPressEvent(event);
}

PickerDialog::PickerDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
  setWindowTitle(caption);
  setModal(true);
  grid_ = new PickerGrid(this);
}

PickedRow PickerDialog::pick() {
  PickedRow picked;
  picked.chosen = exec() == QDialog::Accepted;
  // The cursor row is read even when the dialog was cancelled; chosen tells the two cases apart.
  if (table_ && table_->cursor() >= 0) picked.row = table_->record(table_->cursor());
  return picked;
}

void PickerDialog::bindGrid(PickerTable* table, const QString& tableName) {
  table_ = table;
  table->setObjectName(tableName);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  grid_->setModel(table);
  // follow puts the grid on the cursor row, keeping the current column (0 when there is none), and
  // ignores -1 from an empty table. It does nothing when the grid is already on that row, which
  // keeps the two directions below from feeding each other.
  const auto follow = [this](int row) {
    if (row < 0) return;
    const QModelIndex current = grid_->currentIndex();
    if (current.row() != row) {
      grid_->setCurrentIndex(table_->index(row, std::max(0, current.column())));
      grid_->scrollTo(grid_->currentIndex());
    }
  };
  connect(table, &PickerTable::cursorChanged, this, follow);
  connect(table, &QAbstractItemModel::modelReset, this,
          [this, follow] { follow(table_->cursor()); });
  // The other direction: moving the grid's current row moves the cursor. setCursor emits only on a
  // real change, and follow then finds the grid already there.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) table_->setCursor(current.row());
          });
}

void PickerDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (table_ && !table_->isOpen()) core::runHandler([this] { table_->open(); });
  // After opening, the grid is placed on the cursor row in column 0, so that row is current before
  // focus arrives.
  if (table_ && table_->cursor() >= 0) grid_->setCurrentIndex(table_->index(table_->cursor(), 0));
  grid_->setFocus();
}

bool PickerDialog::typedCodeKey(QKeyEvent* event, QString& typed, const QString& column,
                                const std::function<bool(const QSqlRecord&)>& acceptable) {
  const QString digit = typedDigit(event);
  if (!digit.isEmpty()) {
    typed += digit;
    return true;
  }
  const bool enter = isEnter(event);
  // Keys with no text, such as arrows, return false so the grid handles them.
  if (!enter && event->text().isEmpty()) return false;
  if (typed.isEmpty()) {
    // For example, with nothing typed, Enter on a row that acceptable refuses moves the cursor one
    // row down instead of closing.
    if (enter && table_->cursor() >= 0 && acceptable(table_->record(table_->cursor())))
      accept();
    else
      table_->next();
    return true;
  }
  // Other text keys while a code is being typed are swallowed and keep the digits; only Enter uses
  // them.
  if (enter) {
    table_->findNearest(column, typed);
    typed.clear();
  }
  return true;
}
