/*
 * Edits the property inventory in a grid. InventoryRows keeps the rows in memory with at most one
 * pending change, either an edited row or a newly inserted one. InventoryDelegate limits what the
 * cell editors accept, and a FieldModel formats the four columns for a TLibGrid. On first show
 * Tzaisan loads the rows through books::refresh. It writes the pending row through
 * books::insertRow or updateRow when the cursor leaves it, and before a navigator move, printing,
 * export or close, then reloads every row from books::storedRows. A read-only data set, or a
 * failed writing refresh, turns off editing and the editing navigator buttons. The posting_ flag
 * stops cursor moves made by posting or inserting from starting another post.
 */
#include "books/screens/U_zaisan.h"

#include <QAbstractItemDelegate>
#include <QAbstractTableModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "books/screens/ListParts.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_zaisan.h"
#include "platform/db/Db.h"
#include "widgets/DBGridToExcel.h"
#include "widgets/DBNavigator.h"
#include "widgets/FieldModel.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibGrid.h"
#include "widgets/RadioGroup.h"

namespace form = widgets::form;

using namespace books;

namespace books {

// The rows of the grid with the edit of one row held until it is posted.
// Values are the stored ones (texts, amounts in 1/10000 yen); the field model
// on top formats them.
class InventoryRows : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Replacing the rows drops any pending edit or inserted row.
  void setRows(const QList<books::Row>& rows) {
    beginResetModel();
    rows_ = rows;
    pending_ = -1;
    inserted_ = false;
    endResetModel();
  }
  const QList<books::Row>& rows() const { return rows_; }
  void setEditable(bool on) { editable_ = on; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : int(rows_.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : 4;
  }

  // An empty text is returned as a null value, so the field model shows an empty cell.
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
    const books::Row& r = rows_[index.row()];
    switch (index.column()) {
      case Tzaisan::CodeColumn:
        return r.code.isEmpty() ? QVariant() : QVariant(r.code);
      case Tzaisan::NameColumn:
        return r.name.isEmpty() ? QVariant() : QVariant(r.name);
      case Tzaisan::NoteColumn:
        return r.note.isEmpty() ? QVariant() : QVariant(r.note);
      default:
        return db::moneyToSql(r.balance);
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    // The pending row is marked "*" when it was inserted and "I" when it is an edited stored row;
    // all other rows are blank.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
      return section == pending_ ? QVariant(inserted_ ? QStringLiteral("*") : QStringLiteral("I"))
                                 : QVariant(QString());
    return QAbstractTableModel::headerData(section, orientation, role);
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The balance column is never editable; the other columns are editable only while editable_ is
    // set.
    if (editable_ && index.column() != Tzaisan::BalanceColumn) f |= Qt::ItemIsEditable;
    return f;
  }

  // A typed value: refused with its message, or held as the row's edit.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || !index.isValid() || !editable_) return false;
    const QString text = value.toString();
    books::Row& r = rows_[index.row()];
    // The balance column falls to the default case below and returns false before this field is
    // written.
    QString& field = index.column() == Tzaisan::CodeColumn   ? r.code
                     : index.column() == Tzaisan::NameColumn ? r.name
                                                             : r.note;
    // Unchanged text is accepted without a check and without starting a pending edit.
    if (field == text) return true;
    QString refusal;
    switch (index.column()) {
      case Tzaisan::CodeColumn:
        refusal = books::refusalOfCode(text);
        break;
      case Tzaisan::NameColumn:
        refusal = books::refusalOfName(text);
        break;
      case Tzaisan::NoteColumn:
        refusal = books::refusalOfNote(text);
        break;
      default:
        return false;
    }
    // A refused value is reported and the old value stays, since false leaves the cell unchanged.
    if (!refusal.isEmpty()) {
      core::ui().warning(refusal);
      return false;
    }
    // The first change to a row snapshots it into original_ for cancel(); further changes to the
    // same row keep that first snapshot.
    if (pending_ != index.row()) {
      pending_ = index.row();
      inserted_ = false;
      original_ = r;
    }
    field = text;
    emit dataChanged(index, index);
    // The header is updated so the row's pending marker appears.
    emit headerDataChanged(Qt::Vertical, index.row(), index.row());
    return true;
  }

  // The row being edited, -1 when none; whether it is a new row; the row as
  // it was before the edit.
  int pending() const { return pending_; }
  bool inserted() const { return inserted_; }
  const books::Row& original() const { return original_; }

  // Inserts a blank row that is pending and marked inserted; its original is blank too.
  void insertAt(int row) {
    beginInsertRows(QModelIndex(), row, row);
    rows_.insert(row, books::Row{});
    endInsertRows();
    pending_ = row;
    inserted_ = true;
    original_ = books::Row{};
  }

  void cancel() {
    if (pending_ < 0) return;
    const int row = pending_;
    pending_ = -1;
    // An inserted row is removed outright; an edited row is restored from its snapshot and
    // repainted.
    if (inserted_) {
      inserted_ = false;
      beginRemoveRows(QModelIndex(), row, row);
      rows_.removeAt(row);
      endRemoveRows();
      return;
    }
    rows_[row] = original_;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
  }

 private:
  QList<books::Row> rows_;
  bool editable_ = false;
  int pending_ = -1;
  bool inserted_ = false;
  books::Row original_;
};

}  // namespace books

namespace {

// The data set as it stands now (its lock may change while the list is open).
std::shared_ptr<const core::OpenDataSet> openedDataSet() {
  return hasDM() ? DM().dataSet() : std::make_shared<const core::OpenDataSet>();
}

// A text column without a width: the rows model checks the lengths itself,
// so nothing typed is cut on its way.
db::ColumnInfo textColumn(const QString& name) {
  db::ColumnInfo info;
  info.name = name;
  info.kind = db::ColumnKind::Text;
  return info;
}

}  // namespace

namespace books {

// Cell editors: the code takes digits (no input method), the name and the
// note at most their characters, in the input method the user chose.
class InventoryDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // True while a cell editor is open (keys the editor leaves unhandled, such
  // as Enter, reach the grid too).
  bool editing() const { return editor_ && !editor_->isHidden(); }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    // The last editor created is remembered so editing() can tell whether one is still open; only
    // line editors get limits.
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    editor_ = w;
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (!edit) return w;
    switch (index.column()) {
      case Tzaisan::CodeColumn:
        // Code editors take digits only, up to kCodeDigits; the final checks on all columns are
        // the refusal functions in setData.
        edit->setMaxLength(books::kCodeDigits);
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferLatin);
        break;
      case Tzaisan::NameColumn:
        // The name is capped at kNameBytes characters and the note at kNoteChars.
        edit->setMaxLength(books::kNameBytes);
        break;
      case Tzaisan::NoteColumn:
        edit->setMaxLength(books::kNoteChars);
        break;
      default:
        break;
    }
    return w;
  }

 private:
  // QPointer turns null when the editor is deleted, so editing() is then false.
  mutable QPointer<QWidget> editor_;
};

}  // namespace books

Tzaisan::Tzaisan(const core::Scope& scope, QWidget* parent) : QDialog(parent), scope_(scope) {
  setObjectName(QStringLiteral("zaisan"));
  setWindowTitle(QStringLiteral("財産目録"));

  QHBoxLayout* top = buildHint();
  buildGrid();
  QHBoxLayout* options = buildPrintOptions();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(DBGrid1, 1);
  layout->addLayout(options);
  resize(1000, 640);

  // The start page label and box are shown only while page numbers are printed (index 0).
  const auto showStart = [this] {
    const bool on = RadioGroup1->itemIndex() == 0;
    Label3->setVisible(on);
    Edit1->setVisible(on);
  };
  showStart();
  connect(RadioGroup1, &widgets::RadioGroup::itemIndexChanged, this, showStart);

  connectNavigator();
  connect(Button1, &QPushButton::clicked, this, &Tzaisan::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &Tzaisan::Button2Click);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connectGrid();
}

// The navigator and the hint beside it.
QHBoxLayout* Tzaisan::buildHint() {
  DBNavigator1 = widgets::createDBNavigator(this);
  Label1 = form::label(QStringLiteral("Label1"), QStringLiteral("行を追加する場合"));
  Label2 =
      form::label(QStringLiteral("Label2"), QStringLiteral("[+]を押して、行挿入をしてください。"));
  auto* top = new QHBoxLayout;
  top->addWidget(DBNavigator1);
  top->addSpacing(16);
  auto* hint = new QVBoxLayout;
  hint->addWidget(Label1);
  hint->addWidget(Label2);
  top->addLayout(hint);
  top->addStretch(1);
  return top;
}

void Tzaisan::buildGrid() {
  rows_ = new InventoryRows(this);
  fields_ = new widgets::FieldModel(this);
  fields_->setSourceModel(rows_);
  namespace zai = core::tables::aaa::zaisan;
  // The columns are defined by hand because the source is the in-memory rows model, not a table.
  fields_->setColumn(CodeColumn, textColumn(zai::code.name()));
  fields_->setColumn(NameColumn, textColumn(zai::科目名.name()));
  fields_->setColumn(NoteColumn, textColumn(zai::注記.name()));
  db::ColumnInfo balance;
  balance.name = zai::残高.name();
  balance.declaredType = QStringLiteral("MONEY");
  balance.kind = db::ColumnKind::Money;
  fields_->setColumn(BalanceColumn, balance);
  const QStringList titles = {QStringLiteral("コード"), QStringLiteral("科目名"),
                              QStringLiteral("注記"), QStringLiteral("年度末")};
  // The balance has width 0 and so gets no display width.
  const int widths[] = {books::kCodeDigits, books::kNameBytes, books::kNoteBytes, 0};
  for (int c = 0; c < 4; ++c) {
    fields_->setDisplayLabel(c, titles[c]);
    if (widths[c] > 0) fields_->setDisplayWidth(c, widths[c]);
  }
  // Positive, negative (marked △) and zero values each have their own section.
  fields_->setDisplayFormat(BalanceColumn, QStringLiteral("#,#;△#,#;#,#"));

  DBGrid1 = new TLibGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setModel(fields_);
  delegate_ = new InventoryDelegate(DBGrid1);
  DBGrid1->setItemDelegate(delegate_);
  DBGrid1->setSelectLine(true);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setWordWrap(false);
  // Any key typed on a cell starts editing it.
  DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
  DBGrid1->setColumnWidth(CodeColumn, 70);
  DBGrid1->setColumnWidth(NameColumn, 260);
  DBGrid1->setColumnWidth(NoteColumn, 420);
  DBGrid1->horizontalHeader()->setStretchLastSection(false);
  // The filter takes Enter and Escape on the grid itself; see eventFilter.
  DBGrid1->installEventFilter(this);
}

// The print options (defaults at every opening) and the buttons.
QHBoxLayout* Tzaisan::buildPrintOptions() {
  const QStringList yesNo = {QStringLiteral("す　る"), QStringLiteral("しない")};
  RadioGroup1 = new widgets::RadioGroup(QStringLiteral("RadioGroup1"),
                                        QStringLiteral("ページ数の印刷"), yesNo, this, 2);
  RadioGroup1->setItemIndex(1);
  Label3 = form::label(QStringLiteral("Label3"), QStringLiteral("開始ページ番号"));
  Edit1 = form::numberBox(QStringLiteral("Edit1"), {.maxLength = 4, .maxWidth = 56});
  Edit1->setText(QStringLiteral("1"));
  RadioGroup2 = new widgets::RadioGroup(QStringLiteral("RadioGroup2"),
                                        QStringLiteral("法人名の印刷"), yesNo, this, 2);
  RadioGroup2->setItemIndex(0);
  RadioGroup3 = new widgets::RadioGroup(QStringLiteral("RadioGroup3"),
                                        QStringLiteral("部門名の印刷"), yesNo, this, 2);
  RadioGroup3->setItemIndex(0);
  Edit2 = form::numberBox(QStringLiteral("Edit2"), {.maxLength = 2, .maxWidth = 40});
  Edit2->setText(QStringLiteral("5"));
  auto* spacing = new QHBoxLayout;
  spacing->addWidget(form::label(QStringLiteral("Label4"), QStringLiteral("行間")));
  spacing->addWidget(Edit2);
  spacing->addWidget(form::label(QStringLiteral("Label5"), QStringLiteral("mm")));
  auto* start = new QHBoxLayout;
  start->addWidget(Label3);
  start->addWidget(Edit1);

  Button1 = form::button(QStringLiteral("Button1"), QStringLiteral("印　刷"), this);
  Button2 = form::button(QStringLiteral("Button2"), QStringLiteral("エクセル出力"), this);
  BitBtn1 = form::button(QStringLiteral("BitBtn1"), QStringLiteral("閉じる"), this);
  for (QPushButton* b : {Button1, Button2, BitBtn1}) b->setMinimumSize(110, 32);

  auto* options = new QHBoxLayout;
  auto* pages = new QVBoxLayout;
  pages->addWidget(RadioGroup1);
  pages->addLayout(start);
  options->addLayout(pages);
  options->addWidget(RadioGroup2);
  options->addWidget(RadioGroup3);
  options->addLayout(spacing);
  options->addStretch(1);
  options->addWidget(Button1);
  options->addWidget(Button2);
  options->addWidget(BitBtn1);
  return options;
}

void Tzaisan::connectNavigator() {
  const auto nav = [this](const char* name) {
    return widgets::navigatorButton(DBNavigator1, name);
  };
  // Out-of-range rows are ignored; the cursor keeps its column, or goes to the note column when
  // there is none. Moving it off a pending row triggers the post in connectGrid.
  const auto go = [this](int row) {
    if (row < 0 || row >= fields_->rowCount()) return;
    const QModelIndex cur = DBGrid1->currentIndex();
    DBGrid1->setCurrentIndex(fields_->index(row, cur.isValid() ? cur.column() : NoteColumn));
  };
  connect(nav("NavFirst"), &QPushButton::clicked, this, [go] { go(0); });
  connect(nav("NavPrior"), &QPushButton::clicked, this, [this, go] { go(currentRow() - 1); });
  connect(nav("NavNext"), &QPushButton::clicked, this, [this, go] { go(currentRow() + 1); });
  connect(nav("NavLast"), &QPushButton::clicked, this, [this, go] { go(fields_->rowCount() - 1); });
  connect(nav("NavInsert"), &QPushButton::clicked, this,
          [this] { core::runHandler([this] { insertRow(); }); });
  connect(nav("NavDelete"), &QPushButton::clicked, this,
          [this] { core::runHandler([this] { deleteRow(); }); });
  connect(nav("NavEdit"), &QPushButton::clicked, this, [this] {
    const QModelIndex cur = DBGrid1->currentIndex();
    if (!readOnly_ && cur.isValid()) DBGrid1->edit(cur);
  });
  // The post and cancel buttons act directly on the pending row.
  connect(nav("NavPost"), &QPushButton::clicked, this, [this] { post(); });
  connect(nav("NavCancel"), &QPushButton::clicked, this, [this] { cancelEdits(); });
}

void Tzaisan::connectGrid() {
  // Leaving an edited row posts it; a refused post brings the cursor back.
  connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            const int pending = rows_->pending();
            // The post is deferred until the selection change has finished, so its reload and
            // cursor moves do not run inside this signal. posting_ stops moves made by post or
            // insertRow from scheduling another post.
            if (pending >= 0 && current.row() != pending && !posting_)
              QTimer::singleShot(0, this, [this] { post(); });
          });
  connect(DBGrid1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            // Enter inside an editor commits the cell and moves to the next column.
            if (hint == QAbstractItemDelegate::SubmitModelCache) moveNextColumn();
          });
}

Tzaisan::~Tzaisan() = default;

void Tzaisan::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // The dialog is centred on its screen's available area before loading.
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  refresh();
}

void Tzaisan::refresh() {
  readOnly_ = books::readOnly(*openedDataSet());
  QList<books::Row> rows;
  if (!core::runHandler([&] { rows = books::refresh(!readOnly_); })) {
    // The data folder was left as it was: the rows are shown without writing.
    readOnly_ = true;
    // A second, non-writing load; if that also throws, the list opens empty.
    try {
      rows = books::refresh(false);
    } catch (const std::exception&) {
      rows.clear();
    }
  }
  rows_->setRows(rows);
  applyReadOnly();
  // The cursor starts on the first row's note column.
  if (fields_->rowCount() > 0) DBGrid1->setCurrentIndex(fields_->index(0, NoteColumn));
  DBGrid1->setFocus();
}

void Tzaisan::applyReadOnly() {
  rows_->setEditable(!readOnly_);
  // Edit triggers are only narrowed here; refresh runs once per dialog, so they are never widened
  // again.
  if (readOnly_) DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (const char* name : {"NavInsert", "NavDelete", "NavEdit", "NavPost", "NavCancel"})
    widgets::navigatorButton(DBNavigator1, name)->setEnabled(!readOnly_);
}

QList<books::Row> Tzaisan::rows() const { return rows_->rows(); }

books::PrintOptions Tzaisan::printOptions() const {
  books::PrintOptions o;
  o.pageNumbers = RadioGroup1->itemIndex();
  // The start page and spacing are passed on as typed text.
  o.startPage = Edit1->text();
  o.organisation = RadioGroup2->itemIndex();
  o.department = RadioGroup3->itemIndex();
  o.spacing = Edit2->text();
  return o;
}

int Tzaisan::currentRow() const {
  const QModelIndex cur = DBGrid1->currentIndex();
  return cur.isValid() ? cur.row() : -1;
}

void Tzaisan::reload(const QString& code, int column) {
  // After a reload the cursor goes to the last row with the given code, or row 0 if none has it;
  // column -1 means the note column.
  rows_->setRows(books::storedRows());
  int row = 0;
  for (int r = 0; r < rows_->rowCount(); ++r)
    if (rows_->rows()[r].code == code) row = r;
  if (fields_->rowCount() > 0)
    DBGrid1->setCurrentIndex(fields_->index(row, column < 0 ? NoteColumn : column));
}

bool Tzaisan::post() {
  // Returns true when nothing is pending or the post succeeded, and false when already posting,
  // when a pending edit is dropped for read-only, or when the store call fails.
  if (posting_) return false;
  // A cell still being typed in counts as entered.
  DBGrid1->commitOpenEditor();
  const int pending = rows_->pending();
  if (pending < 0) return true;
  // A new row left as it was inserted is dropped; nothing to refuse.
  if (readOnly_ || (rows_->inserted() && rows_->rows()[pending] == books::Row{})) {
    rows_->cancel();
    return !readOnly_;
  }
  posting_ = true;
  // The row is copied because reload replaces the rows it came from.
  const books::Row row = rows_->rows()[pending];
  // The column is kept so reload puts the cursor back in the same column.
  const int column = DBGrid1->currentIndex().column();
  const bool ok = core::runHandler([&] {
    if (rows_->inserted())
      books::insertRow(row, *openedDataSet());
    else
      books::updateRow(rows_->original().code, row, *openedDataSet());
    reload(row.code, column);
  });
  // On failure the edit stays pending and the cursor returns to its code cell; posting_ is still
  // set, so this move schedules no post.
  if (!ok && rows_->pending() >= 0)
    DBGrid1->setCurrentIndex(fields_->index(rows_->pending(), CodeColumn));
  posting_ = false;
  return ok;
}

void Tzaisan::insertRow() {
  // A pending edit is posted first; if it is refused, nothing is inserted.
  if (readOnly_ || !post()) return;
  // The new row goes at the cursor's position, or at the top when there is no cursor.
  const int row = std::max(currentRow(), 0);
  posting_ = true;  // the new row is not left while it is being placed
  rows_->insertAt(row);
  DBGrid1->setCurrentIndex(fields_->index(row, CodeColumn));
  posting_ = false;
  DBGrid1->setFocus();
  // The code cell of the new row opens for editing at once.
  DBGrid1->edit(DBGrid1->currentIndex());
}

void Tzaisan::deleteRow() {
  if (readOnly_) return;
  const int row = currentRow();
  if (row < 0) return;
  // Deleting an unsaved inserted row just cancels it, with no question asked.
  if (rows_->pending() == row && rows_->inserted()) {
    cancelEdits();
    return;
  }
  if (!post()) return;
  // The row is read again because the post may have reloaded the rows and moved the cursor.
  const int current = currentRow();
  if (current < 0) return;
  if (!core::confirmed(
          core::ui().ask({QStringLiteral("この行を削除しますか？"), core::QuestionIcon::Question,
                          core::Buttons::YesNo, core::Question::keepsData(core::Buttons::YesNo)})))
    return;
  const QString code = rows_->rows()[current].code;
  // The row is deleted by its code, and the cursor stays at the same index, clamped: deleting
  // index 4 of 5 rows leaves the cursor on index 3.
  books::deleteRow(code, *openedDataSet());
  rows_->setRows(books::storedRows());
  if (fields_->rowCount() > 0)
    DBGrid1->setCurrentIndex(
        fields_->index(std::min(current, fields_->rowCount() - 1), NoteColumn));
}

void Tzaisan::cancelEdits() {
  if (QWidget* editor = DBGrid1->indexWidget(DBGrid1->currentIndex()))
    emit DBGrid1->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
  const int row = rows_->pending();
  rows_->cancel();
  // The cursor is clamped after a removed row: cancelling an inserted row at index 2 with two rows
  // left moves it to index 1.
  if (row >= 0 && fields_->rowCount() > 0)
    DBGrid1->setCurrentIndex(fields_->index(std::min(row, fields_->rowCount() - 1), NoteColumn));
}

void Tzaisan::moveNextColumn() {
  const QModelIndex cur = DBGrid1->currentIndex();
  if (!cur.isValid()) return;
  // The last column wraps to column 0 of the same row, so from the balance (3) the cursor goes to
  // the code (0).
  const int next = cur.column() + 1 < fields_->columnCount() ? cur.column() + 1 : 0;
  DBGrid1->setCurrentIndex(fields_->index(cur.row(), next));
}

void Tzaisan::Button1Click() {
  Button1->setEnabled(false);
  core::runHandler([this] {
    // The pending row is posted first, and if the post is refused nothing is printed.
    if (!post()) return;
    books::PrintOptions o = printOptions();
    o.dataSet = *DM().dataSet();
    o.scope = scope_;
    books::print(rows(), o, this);
  });
  Button1->setEnabled(true);
}

void Tzaisan::Button2Click() {
  Button2->setEnabled(false);
  core::runHandler([this] {
    // The export also runs only after a successful post.
    if (post()) DBGridToExcel(DBGrid1);
  });
  Button2->setEnabled(true);
}

bool Tzaisan::eventFilter(QObject* watched, QEvent* event) {
  // Only keys reaching the grid while no editor is open are taken; Enter moves the cursor to the
  // next column and Escape cancels a pending edit.
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress && !delegate_->editing()) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      moveNextColumn();
      return true;
    }
    if (key->key() == Qt::Key_Escape && rows_->pending() >= 0) {
      cancelEdits();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void Tzaisan::done(int result) {
  // Closing is refused while a pending row cannot be posted, which keeps the dialog open; a
  // read-only list closes at once.
  if (!readOnly_ && !post()) return;
  QDialog::done(result);
}

// Runs the inventory dialog modally and returns the exec() result.
int books::openPropertyInventory(const core::Scope& scope, QWidget* parent) {
  Tzaisan screen(scope, parent);
  return screen.exec();
}
