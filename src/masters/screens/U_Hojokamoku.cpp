/*
 * Shows and edits one chart account's sub-accounts in a grid dialog. SubAccountGridModel keeps its
 * own list of rows, read from SubAccounts by reload(). Each cell edit marks its row pending and
 * posts it through SubAccounts as soon as the row has a code, passing the code last stored so a
 * renamed row is found. THojokamoku builds the top panel from the account's chart row and handles
 * the grid's keys in its event filter: Down on the last row appends a row, and Enter moves from
 * code to name and then to the next row. Its done() commits an open editor and stays open while
 * finish() reports a row that cannot be written. A hidden generator edit, revealed by a
 * double-click on a label, passes its text to SubAccounts and reloads the model.
 */
#include "masters/screens/U_Hojokamoku.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/tables/AAA_kamoku.h"
#include "masters/ChartEditor.h"
#include "masters/SubAccountRowsModel.h"
#include "platform/db/Db.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibGrid.h"

namespace form = widgets::form;

using namespace masters;

namespace masters {

// The account's sub-accounts as the grid shows them. A row is written as soon
// as it has a valid code; a row without one waits (and keeps the dialog open).
struct SubAccountGridRow {
  // The key the row has in the table. post() passes it so SubAccounts can find a row whose code
  // was changed, and removeAt() deletes from the table only when it is non-empty.
  QString stored;  // code as stored, "" for a row not yet written
  QString code, name;
  // Set by every edit and cleared only by a successful post(); finish() checks it to find the rows
  // that still need writing.
  bool pending = false;
};

// reload() is the only method that reads SubAccounts' rows, so a change made outside the model,
// such as the generator's, appears only after a reload.
class SubAccountGridModel : public SubAccountRowsModel<SubAccountGridRow> {
 public:
  using Row = SubAccountGridRow;

  // logic_ is a reference, not a copy, so the SubAccounts passed in must stay alive while the
  // model is used.
  SubAccountGridModel(const SubAccounts& logic, const QString& account, QObject* parent)
      : SubAccountRowsModel(QStringLiteral("コード"), parent), logic_(logic), account_(account) {}

  void reload() {
    beginResetModel();
    rows_.clear();
    // A loaded row starts with stored equal to code and pending false, so it is written again only
    // after an edit.
    for (const SubAccounts::Row& r : logic_.rows(account_)) rows_.append({r.code, r.code, r.name});
    endResetModel();
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // With locked data no cell is editable; store(), append() and the dialog's deleteRow() also
    // refuse, so nothing reaches SubAccounts.
    if (!logic_.locked()) f |= Qt::ItemIsEditable;
    return index.isValid() ? f : Qt::NoItemFlags;
  }
  // An edit is stored through the program's handler: a failure shows its
  // message and leaves the cell as it was.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    bool stored = false;
    core::runHandler([&] { stored = store(index, value, role); });
    return stored;
  }
  bool store(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || logic_.locked()) return false;
    Row& r = rows_[index.row()];
    // Column 0 is the code and goes through SubAccounts::checkedCode; any other column is the
    // name, taken as typed.
    if (index.column() == 0)
      r.code = SubAccounts::checkedCode(value.toString());
    else
      r.name = value.toString();
    // The row is marked pending even when post() below cannot write it yet, for example while its
    // code is empty; finish() then warns about it.
    r.pending = true;
    emit dataChanged(index, index);
    // The result is ignored here: post() has already shown any failure, and the row stays pending
    // for finish().
    post(index.row());
    return true;
  }

  // Writes a pending row that has a code; "" or the message.
  QString post(int row) {
    Row& r = rows_[row];
    // A row that was not edited, or has no code yet, gives "" without writing; a new row passes an
    // empty stored code.
    if (!r.pending || r.code.isEmpty()) return QString();
    const QString error = logic_.post(account_, r.stored, {r.code, r.name});
    if (!error.isEmpty()) {
      core::ui().warning(error);
      return error;
    }
    // stored follows the code only after success, so a later rename posts against the code now in
    // the table.
    r.stored = r.code;
    r.pending = false;
    return QString();
  }

  void append() {
    if (logic_.locked()) return;
    // A blank row at the end is reused. Example: rows 001 and 002 plus one empty row; Down on the
    // empty row still leaves three rows.
    if (!rows_.isEmpty() && rows_.last().stored.isEmpty() && rows_.last().code.isEmpty() &&
        rows_.last().name.isEmpty())
      return;  // the new row is already there
    beginInsertRows({}, int(rows_.size()), int(rows_.size()));
    rows_.append(Row{});
    endInsertRows();
  }

  void removeAt(int row) {
    if (row < 0 || row >= rows_.size()) return;
    // A row never written (stored "") is only dropped from the grid; a written row is removed
    // through SubAccounts first, and a returned message keeps the row in place.
    if (!rows_[row].stored.isEmpty()) {
      const QString error = logic_.remove(account_, rows_[row].stored);
      if (!error.isEmpty()) {
        core::ui().warning(error);
        return;
      }
    }
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    endRemoveRows();
  }

  // Before closing: an untouched new row is dropped; a row that cannot be
  // written keeps the dialog open (false).
  bool finish() {
    // Walks from the end so that removing a row does not shift the rows still to be checked.
    for (int i = int(rows_.size()) - 1; i >= 0; --i) {
      const Row& r = rows_[i];
      if (r.stored.isEmpty() && r.code.isEmpty() && r.name.isEmpty()) {
        beginRemoveRows({}, i, i);
        rows_.removeAt(i);
        endRemoveRows();
        continue;
      }
      if (!r.pending) continue;
      // A pending row without a code, such as a new row with only a name typed, cannot be written,
      // so closing stops here with the code rule.
      if (r.code.isEmpty()) {
        core::ui().warning(
            QStringLiteral("補助科目コードは001から999までの3桁で入力してください。"));
        return false;
      }
      // post() has already shown its warning.
      if (!post(i).isEmpty()) return false;
    }
    return true;
  }

 private:
  const SubAccounts& logic_;
  QString account_;
};

}  // namespace masters

// The chart of the data set or of a template chart: the same columns.
namespace kamoku = core::tables::aaa::kamoku;

// logic_ gets the chart's connection and its locked and view-only flags; the account name and FlgH
// are read from the chart table's row for this account.
THojokamoku::THojokamoku(QWidget* parent, const ChartEditor& chart, const QString& account)
    : QDialog(parent),
      logic_(chart.connection(), chart.locked(), chart.viewOnly()),
      account_(account) {
  setObjectName(QStringLiteral("Hojokamoku"));
  setWindowTitle(QStringLiteral("Hojokamoku"));
  resize(520, 560);

  auto* top = new QFrame(this);
  top->setObjectName(QStringLiteral("Panel1"));
  top->setFrameShape(QFrame::StyledPanel);
  auto* topLayout = new QHBoxLayout(top);
  auto* left = new QVBoxLayout;
  const QString accountName =
      db::scalar(chart.connection(),
                 QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                     .arg(kamoku::科目名.sql(), kamoku::kTable.sql(), kamoku::code.sql()),
                 {account})
          .toString()
          .trimmed();
  auto* title = form::label(
      QStringLiteral("LabelAccount"),
      QStringLiteral("科目コード：") + account + QStringLiteral("　") + accountName, top);
  left->addWidget(title);
  left->addWidget(form::label(QStringLiteral("LabelNote"),
                              QStringLiteral("科目の追加は［↓］キーを押してください。"), top));
  topLayout->addLayout(left);
  const int FlgH =
      db::scalar(chart.connection(),
                 QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                     .arg(kamoku::FlgH.sql(), kamoku::kTable.sql(), kamoku::code.sql()),
                 {account})
          .toInt();
  auto* legend =
      form::label(QStringLiteral("LabelLegend"),
                  QStringLiteral("コード　科目名\n001  　　○○○\n002　　　□□□\n003　　　◇◇◇"), top);
  // The legend is hidden only for FlgH 210 and 220; any other value, including 0, shows it.
  legend->setVisible(FlgH != 210 && FlgH != 220);
  topLayout->addWidget(legend);
  topLayout->addStretch();
  // Hidden until revealGenerator(); the event filter on this edit and on the blank label below
  // turns their double-clicks into the generator steps.
  generatorEdit_ = form::edit(QStringLiteral("EditGenerate"), {.width = 60}, top);
  generatorEdit_->setVisible(false);
  generatorEdit_->installEventFilter(this);
  topLayout->addWidget(generatorEdit_);
  generatorLabel_ = form::label(QStringLiteral("LabelGenerate"), QString(), top);
  generatorLabel_->setFixedWidth(40);
  generatorLabel_->setMinimumHeight(40);
  generatorLabel_->installEventFilter(this);
  topLayout->addWidget(generatorLabel_);

  // The model is filled before the grid gets it, so row 0 can be made current at the end of the
  // constructor.
  model_ = new SubAccountGridModel(logic_, account_, this);
  model_->reload();
  grid_ = new TLibGrid(this);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  grid_->setModel(model_);
  grid_->setSelectLine(true);
  grid_->setColumnWidth(0, 80);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->installEventFilter(this);

  auto* bottom = new QHBoxLayout;
  QPushButton* del = form::button(QStringLiteral("BtnDelete"), QStringLiteral("削    除"), this);
  // Delete stays disabled on locked data, and deleteRow() checks the lock again.
  del->setEnabled(!logic_.locked());
  bottom->addStretch();
  bottom->addWidget(del);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(top);
  layout->addWidget(grid_, 1);
  layout->addLayout(bottom);

  connect(del, &QPushButton::clicked, this, [this] { core::runHandler([this] { deleteRow(); }); });
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
}

THojokamoku::~THojokamoku() = default;

void THojokamoku::deleteRow() {
  if (logic_.locked()) return;
  const QModelIndex current = grid_->currentIndex();
  if (!current.isValid()) return;
  // No editor is left open on the row that is about to be removed.
  grid_->closePersistentEditor(current);
  model_->removeAt(current.row());
}

void THojokamoku::revealGenerator() {
  if (logic_.locked()) return;
  generatorEdit_->setVisible(true);
  generatorEdit_->setFocus();
}

void THojokamoku::runGenerator() {
  // A failure is shown as a warning, and the model reloads in either case.
  const QString error = logic_.generate(account_, generatorEdit_->text());
  if (!error.isEmpty()) core::ui().warning(error);
  model_->reload();
}

bool THojokamoku::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == generatorLabel_) {
      core::runHandler([this] { revealGenerator(); });
      return true;
    }
    if (watched == generatorEdit_) {
      core::runHandler([this] { runGenerator(); });
      return true;
    }
  }
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QModelIndex current = grid_->currentIndex();
    // Down is taken over only on the last row or with no current cell; elsewhere the grid moves
    // the cursor as usual. Example: three rows, cursor on row 2: a row is appended and row 3
    // becomes current.
    if (key->key() == Qt::Key_Down &&
        (!current.isValid() || current.row() == model_->rowCount() - 1)) {
      core::runHandler([this] {
        model_->append();
        grid_->setCurrentIndex(model_->index(model_->rowCount() - 1, 0));
      });
      return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && current.isValid()) {
      // Enter goes from the code to the name in the same row, then to the code of the next row; on
      // the last row's name the cursor stays put.
      const auto move = [this] {
        const QModelIndex at = grid_->currentIndex();
        if (!at.isValid()) return;
        if (at.column() == 0)
          grid_->setCurrentIndex(model_->index(at.row(), 1));
        else if (at.row() + 1 < model_->rowCount())
          grid_->setCurrentIndex(model_->index(at.row() + 1, 0));
      };
      if (grid_->indexWidget(current))
        // Enter from the cell's editor: the editor hands its text over and
        // closes once this key is done; the cursor moves only after that, or
        // the view would close an editor the delegate still reports on.
        QMetaObject::invokeMethod(grid_, move, Qt::QueuedConnection);
      else
        move();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void THojokamoku::done(int result) {
  // Ends a pending edit of the grid first: leaving the cell commits an open
  // editor.
  grid_->setCurrentIndex(QModelIndex());
  bool ok = true;
  core::runHandler([this, &ok] { ok = model_->finish(); });
  // A row that cannot be written keeps the dialog open, whether it was closed by accept or by
  // reject.
  if (!ok) return;
  QDialog::done(result);
}
