/*
 * Runs the description picker for one debit/credit pair: a one-column list of the pair's
 * descriptions plus a blank row for a new one, a search box above it, and delete and insert
 * buttons. pick stores the pair and runs the dialog modally. Showing it clears the choice and
 * reloads the list. Enter, in the grid or in a cell editor, chooses the current row, records it at
 * the top of the pair's list and closes the dialog. Text typed into a row is held in the model as
 * pending until the row is chosen or left, when rowLeft saves it. restoring_ marks cursor moves
 * the dialog makes itself, so they are not taken as the user leaving a row.
 */
#include "pickers/U_tekiyou.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/session/TDM.h"
#include "core/tables/HM_HeadM.h"
#include "widgets/FormBuilder.h"

using namespace pickers;

namespace pickers {

// The descriptions the list shows, then (outside the search results) one blank
// row where a new description is typed. A text typed into a row stays pending
// until the row is chosen or left.
class DescriptionModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Replacing the rows also drops any pending text, since its row number would no longer point at
  // the same row.
  void reset(QList<core::RecentLists::Description> rows, bool search) {
    beginResetModel();
    rows_ = std::move(rows);
    search_ = search;
    pending_.reset();
    endResetModel();
  }
  bool search() const { return search_; }
  // The blank row sits just past the last description, for example row 3 of a three-description
  // list, and exists only outside search results.
  bool isBlank(int row) const { return !search_ && row == rows_.size(); }
  const core::RecentLists::Description* at(int row) const {
    return row >= 0 && row < rows_.size() ? &rows_[row] : nullptr;
  }
  // What the row holds now: its pending text, else its stored text.
  QString textAt(int row) const {
    if (pending_ && pending_->first == row) return pending_->second;
    const auto* d = at(row);
    return d ? d->text : QString();
  }
  // Returns and clears the pending text, so a later rowLeft finds nothing to save.
  std::optional<std::pair<int, QString>> takePending() {
    auto p = pending_;
    pending_.reset();
    return p;
  }
  const std::optional<std::pair<int, QString>>& pending() const { return pending_; }

  int rowCount(const QModelIndex& parent = {}) const override {
    // For example, 3 descriptions give 4 rows in list mode and 3 as search results; an empty
    // search gives 0.
    return parent.isValid() ? 0 : int(rows_.size()) + (search_ ? 0 : 1);
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 1;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return textAt(index.row());
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || role != Qt::EditRole) return false;
    // Edits are only held here; nothing reaches the database until choose or rowLeft. Only one row
    // can have pending text, so editing a second row replaces the first row's text.
    pending_ = std::make_pair(index.row(), value.toString());
    emit dataChanged(index, index);
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    // Every cell is editable, the blank row included; the view's edit triggers decide when editing
    // starts.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return QStringLiteral("摘要名");
    return QAbstractTableModel::headerData(section, orientation, role);
  }

 private:
  QList<core::RecentLists::Description> rows_;
  bool search_ = false;
  // Row index and typed text of the one edited row; empty when nothing is pending.
  std::optional<std::pair<int, QString>> pending_;
};

}  // namespace pickers

namespace {

// Enter in the grid chooses; Up on the first row goes to the search box.
class DescriptionGrid : public QTableView {
 public:
  using QTableView::QTableView;
  std::function<void()> onEnter;
  std::function<void()> onUpFromTop;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // From a cell editor the text is stored first, and the closing editor
      // chooses the row.
      if (state() != EditingState && onEnter) onEnter();
      event->accept();
      return;
    }
    // row <= 0 also covers having no current row (-1). The key is consumed without reaching the
    // base handler.
    if (event->key() == Qt::Key_Up && currentIndex().row() <= 0 && onUpFromTop) {
      onUpFromTop();
      return;
    }
    QTableView::keyPressEvent(event);
  }
};

}  // namespace

Ttekiyou::Ttekiyou(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("tekiyou"));
  setWindowTitle(QStringLiteral("tekiyou"));
  setModal(true);

  model_ = new DescriptionModel(this);
  auto* grid = new DescriptionGrid(this);
  DBGrid1 = grid;
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setModel(model_);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  // Any typed key opens the editor, so typing on a row starts replacing its text.
  DBGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->setAttribute(Qt::WA_InputMethodEnabled, true);
  // A view-only login chooses from the list and changes nothing of it.
  viewOnly_ = DM().access().viewOnly();
  // A view-only login chooses from the list but cannot change it.
  if (viewOnly_) DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->onEnter = [this] { core::runHandler([this] { choose(); }); };
  grid->onUpFromTop = [this] { Edit1->setFocus(); };
  // Enter in a cell editor stores the text in the row, then chooses it.
  connect(DBGrid1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            // The delegate closes the editor with SubmitModelCache when Enter commits it. Escape
            // or focus loss close it without choosing.
            if (hint == QAbstractItemDelegate::SubmitModelCache)
              core::runHandler([this] { choose(); });
          });
  connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex&, const QModelIndex& previous) {
            // Leaving a row passes its index to rowLeft, which may save that row's pending text.
            if (previous.isValid()) core::runHandler([this, r = previous.row()] { rowLeft(r); });
          });

  Edit1 = widgets::form::edit(QStringLiteral("Edit1"), {}, this);
  Edit1->setAttribute(Qt::WA_InputMethodEnabled, true);
  // The filter lets Down in the search box move into the grid.
  Edit1->installEventFilter(this);
  connect(Edit1, &QLineEdit::returnPressed, this,
          [this] { core::runHandler([this] { search(); }); });

  Button1 =
      widgets::form::button(QStringLiteral("Button1"), QStringLiteral("不要な摘要名の削除"), this);
  Button2 = widgets::form::button(QStringLiteral("Button2"), QStringLiteral("挿　　入"), this);
  connect(Button1, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { deleteRow(); }); });
  connect(Button2, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { insertRow(); }); });

  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(widgets::form::caption(QStringLiteral("検索"), this));
  searchRow->addWidget(Edit1, 1);
  searchRow->addWidget(widgets::form::caption(QStringLiteral("Enterを押す"), this));

  auto* notes = new QVBoxLayout;
  notes->addWidget(
      widgets::form::caption(QStringLiteral("摘要の選択はエンターキーを押してください。"), this));
  for (const char* line :
       {"○　新しい摘要名の登録は空白欄までカーソルを移動するか、[挿入]を",
        "　　押して挿入してください。", "○　水道代／６月分と登録すると、[／] までが記憶されます。",
        "○　摘要名は半角３０文字（全角15文字）以内です。"})
    notes->addWidget(widgets::form::caption(QString::fromUtf8(line), this));
  notes->setSpacing(2);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addStretch(1);
  buttons->addWidget(Button2);
  // The buttons are hidden for view-only logins; insertRow and deleteRow also check viewOnly_
  // themselves.
  Button1->setVisible(!viewOnly_);
  Button2->setVisible(!viewOnly_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(notes);
  layout->addLayout(searchRow);
  layout->addWidget(DBGrid1, 1);
  layout->addLayout(buttons);
  resize(480, 520);
}

Ttekiyou::~Ttekiyou() = default;

void Ttekiyou::setPair(const QString& debit, const QString& credit) {
  debit_ = debit;
  credit_ = credit;
}

std::optional<QString> Ttekiyou::pick(const QString& debit, const QString& credit) {
  setPair(debit, credit);
  // exec blocks until choose accepts or the dialog is rejected. chosen_ is empty after a cancel.
  exec();
  return chosen_;
}

bool Ttekiyou::searching() const { return model_->search(); }

std::optional<int> Ttekiyou::departmentFilter() const {
  const TDM& dm = DM();
  // Descriptions are limited to the current department only when HeadM's PM15 is 1.
  if (dm.HeadM().value(core::tables::hm::HeadM::PM15.name()).toInt() == 1) return dm.CurBumonCode;
  return std::nullopt;
}

void Ttekiyou::showEvent(QShowEvent* event) {
  // Cleared before each showing, so an earlier run's choice cannot carry into this one.
  chosen_.reset();
  QDialog::showEvent(event);
  core::runHandler([this] { activate(); });
}

void Ttekiyou::activate() {
  Edit1->clear();
  reload(0);
  DBGrid1->setFocus();
}

// The pair's descriptions (of the department under HeadM.PM15 = 1) with the
// cursor on `row`.
void Ttekiyou::reload(int row) {
  // Set while the model is reset and the cursor placed, so the resulting currentRowChanged does
  // not run rowLeft.
  restoring_ = true;
  model_->reset(core::RecentLists::descriptions(debit_, credit_, departmentFilter()), false);
  // The list always has the blank row, so rowCount - 1 is at least 0. For example, 3 descriptions
  // and row 10 put the cursor on row 3, the blank row.
  DBGrid1->setCurrentIndex(model_->index(std::clamp(row, 0, model_->rowCount() - 1), 0));
  restoring_ = false;
}

void Ttekiyou::search() {
  restoring_ = true;
  model_->reset(core::RecentLists::search(debit_, credit_, Edit1->text(), departmentFilter()), true);
  // Search results have no blank row and may be empty, so the cursor is placed only when a row
  // exists.
  if (model_->rowCount() > 0) DBGrid1->setCurrentIndex(model_->index(0, 0));
  restoring_ = false;
  DBGrid1->setFocus();
}

void Ttekiyou::choose() {
  const TDM& dm = DM();
  // With no current row, the first row is used.
  const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
  if (searching() && !model_->at(row)) return;  // no result to choose
  // Pending text takes precedence over stored text, so Enter in an editor chooses what was just
  // typed.
  const QString text = model_->textAt(row);
  const auto* stored = model_->at(row);
  // Taken here so the row change during closing cannot save the same text again through setText.
  model_->takePending();
  // A search result hands its own text back; a row of the list its text
  // unless one was already chosen in this showing.
  if (searching() || chosen_.value_or(QString()).isEmpty()) chosen_ = text;
  // The blank row has no stored entry, so RecentLists::choose adds a new row. A stored row moves
  // to rank 1 with its text cut at ／.
  if (!viewOnly_)
    core::RecentLists::choose(debit_, credit_, stored ? std::optional<int>(stored->renNo) : std::nullopt,
                        text, dm.CurBumonCode);
  restoring_ = true;  // closing: the row is not "left"
  accept();
}

void Ttekiyou::insertRow() {
  if (viewOnly_) core::failWith(core::Access::viewOnlyText());
  // The blank description is written at once and ranks first, so reload(0) and edit open it for
  // typing.
  core::RecentLists::insertBlank(debit_, credit_, DM().CurBumonCode);
  chosen_.reset();
  Edit1->clear();
  reload(0);
  DBGrid1->setFocus();
  DBGrid1->edit(model_->index(0, 0));
}

void Ttekiyou::deleteRow() {
  if (viewOnly_) core::failWith(core::Access::viewOnlyText());
  const int row = DBGrid1->currentIndex().row();
  const auto* d = model_->at(row);
  // On the blank row, or with no current row, there is no description to delete and nothing
  // happens.
  if (!d) return;
  core::RecentLists::removeDescription(debit_, credit_, d->renNo);
  Edit1->clear();
  // Keeps the cursor's position: deleting row 2 of 3 leaves two descriptions plus the blank row,
  // so row 2 is then the blank row.
  reload(row);
  DBGrid1->setFocus();
}

// A row with a typed text was left without Enter: a stored row keeps the
// text; the blank row has nothing to attach it to, so the cursor goes back.
void Ttekiyou::rowLeft(int previous) {
  // Nothing is saved for view-only logins, for moves the dialog makes itself, or when the pending
  // text belongs to another row.
  if (viewOnly_ || restoring_ || !model_->pending() || model_->pending()->first != previous) return;
  if (model_->isBlank(previous)) {
    restoring_ = true;
    // Moving the cursor back waits for the event loop, so it runs after the current move.
    // restoring_ stays set until then so the move back is not taken as leaving a row. The pending
    // text stays on the blank row.
    QTimer::singleShot(0, this, [this, previous] {
      DBGrid1->setCurrentIndex(model_->index(previous, 0));
      restoring_ = false;
      core::ui().information(QStringLiteral("エンターキーを押してください。"));
    });
    return;
  }
  // For a stored row, the text is written in place and its rank is kept.
  const auto pending = model_->takePending();
  core::runHandler(
      [&] { core::RecentLists::setText(debit_, credit_, model_->at(previous)->renNo, pending->second); });
  const int current = DBGrid1->currentIndex().row();
  if (searching()) {
    restoring_ = true;
    // Search results are fetched again with the same text, so the edited row shows its stored
    // form, cut at ／.
    model_->reset(core::RecentLists::search(debit_, credit_, Edit1->text(), departmentFilter()), true);
    DBGrid1->setCurrentIndex(model_->index(current, 0));
    restoring_ = false;
  } else {
    reload(current);
  }
}

void Ttekiyou::reject() {
  // Cancelling returns no description even if one was set earlier. Pending text is not saved,
  // since restoring_ blocks rowLeft while the dialog closes.
  chosen_.reset();
  restoring_ = true;
  QDialog::reject();
}

bool Ttekiyou::eventFilter(QObject* watched, QEvent* event) {
  // Down in the search box moves to the grid, the counterpart of Up from the grid's first row.
  if (watched == Edit1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
    DBGrid1->setFocus();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
