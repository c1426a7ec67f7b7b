/*
 * Gives the balance screens a table model and grid helpers. Model reads each cell through the
 * Source callbacks and routes the balance column through amountCell. Edits go back to the source
 * through store, and changes are signalled row by row or for all rows. setUp fixes the grid's
 * selection and edit triggers and installs the given event filter. enterPressed and onEditorPosted
 * run the onEnter handler for a Return, whether it comes from the grid itself or from a cell
 * editor that has just committed.
 */
#include "masters/screens/BalanceGrid.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include "core/services/SilentAbort.h"
#include "platform/db/Columns.h"
#include "widgets/FieldModel.h"

namespace masters {

// A zero balance shows as display() gives it but edits as an empty text, so the editor opens
// blank.
QVariant amountCell(const Amount& amount, int role) {
  switch (role) {
    case Qt::DisplayRole:
      return amount.display();
    case Qt::EditRole:
      return amount.isZero() ? QString() : amount.plainText();
    case Qt::TextAlignmentRole:
      return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
      return {};
  }
}

Model::Model(QObject* parent, const QStringList& titles, Source source)
    : QAbstractTableModel(parent), titles_(titles), source_(std::move(source)) {}

int Model::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : source_.count();
}

int Model::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(titles_.size());
}

QVariant Model::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::TextAlignmentRole:
      // Only the balance column is aligned; the other columns return no alignment and keep the
      // view's default.
      if (index.column() == kBalance) return amountCell(source_.balance(index.row()), role);
      if (role == Qt::TextAlignmentRole) return {};
      return source_.text(index.row(), index.column());
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
      // colours is optional; without it the rows keep the view's own colours.
      return source_.colours ? source_.colours(index.row(), role) : QVariant();
    default:
      return {};
  }
}

QVariant Model::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal)
    return QAbstractTableModel::headerData(section, orientation, role);
  if (role == Qt::DisplayRole) return titles_.value(section);
  // The Kind role marks the balance column as money; every other header section answers only its
  // title.
  if (role == widgets::Kind && section == kBalance) return int(db::ColumnKind::Money);
  return {};
}

Qt::ItemFlags Model::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // A cell is editable only in the balance column, and only for rows the source allows.
  if (index.isValid() && index.column() == kBalance && source_.editable(index.row()))
    f |= Qt::ItemIsEditable;
  return f;
}

bool Model::setData(const QModelIndex& index, const QVariant& value, int role) {
  // setData goes through flags, so any other role or a read-only cell is refused. A store that
  // fails returns false without signalling the row.
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  if (!source_.store(index.row(), value)) return false;
  rowChanged(index.row());
  return true;
}

void Model::reset() {
  // Nothing changes between begin and end; the views simply re-read the counts and cells from the
  // source.
  beginResetModel();
  endResetModel();
}

void Model::rowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }

void Model::allChanged() {
  // Skipped when empty, because index(-1, …) would be invalid.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void setUp(QAbstractItemView* grid, QObject* filter) {
  if (auto* table = qobject_cast<QTableView*>(grid)) table->verticalHeader()->hide();
  grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                        QAbstractItemView::EditKeyPressed);
  grid->installEventFilter(filter);
}

void onEditorPosted(QAbstractItemView* grid, QObject* context, std::function<void()> onEnter) {
  QObject::connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, context,
                   [context, onEnter](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                     // Only an editor closed with SubmitModelCache runs onEnter. The call is
                     // queued, so it runs after the editor has closed and its value has been
                     // stored.
                     if (hint == QAbstractItemDelegate::SubmitModelCache)
                       QMetaObject::invokeMethod(
                           context, [onEnter] { core::runHandler(onEnter); }, Qt::QueuedConnection);
                   });
}

bool enterPressed(QAbstractItemView* grid, QEvent* event, const std::function<void()>& onEnter) {
  // Returns true for every Return or Enter key press, which consumes it; other events pass through
  // untouched.
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // From the cell being edited the key only passes by: its editor posts
  // first and then runs onEnter (onEditorPosted).
  if (!grid->indexWidget(grid->currentIndex())) core::runHandler(onEnter);
  return true;
}

}  // namespace masters
