#include "masters/screens/U_heigou.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <array>

#include "core/services/SilentAbort.h"
#include "core/services/TextUtils.h"
#include "core/services/Ui.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/WWW_head.h"
#include "platform/db/Db.h"
#include "widgets/FormBuilder.h"
#include "widgets/ScreenFit.h"

using namespace masters;

namespace {

namespace bumon = core::tables::aaa::BUMON;

// The grid's columns with F11, the mark the grid colours by.
QString gridColumns() {
  return core::tables::sqlList(std::array{bumon::code, bumon::Bumonmei, bumon::F1, bumon::F4,
                                          bumon::F12, bumon::F3, bumon::F11});
}

}  // namespace

namespace masters {

// BUMON as the dialog's grid shows it: code, Bumonmei, F1, F4 read-only; F12
// and F3 edited by the user.
class BumonGridModel : public QAbstractTableModel {
 public:
  enum Column { Code, Name, F1, F4, F12, F3, ColumnCount };

  explicit BumonGridModel(DepartmentTree& tree, QObject* parent)
      : QAbstractTableModel(parent), tree_(tree) {}

  void reload() {
    beginResetModel();
    rows_.clear();
    db::Query q(db::AAA);
    q.execOrThrow(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                      .arg(gridColumns(), bumon::kTable.sql(), bumon::code.sql()));
    while (q.next()) {
      Row r;
      for (int i = 0; i < 7; ++i) r.v[i] = q.value(i);
      rows_ << r;
    }
    endResetModel();
  }

  int codeAt(int row) const { return rows_.value(row).v[Code].toInt(); }
  int rowOf(int code) const {
    for (int i = 0; i < rows_.size(); ++i)
      if (rows_[i].v[Code].toInt() == code) return i;
    return -1;
  }
  // Called after a change to a row: marks F11 from F12 as a key press does.
  std::function<void(int code)> onRowChanged;

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : ColumnCount;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const Row& r = rows_[index.row()];
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return r.v[index.column()].isNull() ? QVariant(QString()) : r.v[index.column()];
      case Qt::BackgroundRole:
        if (r.v[6].toInt() == 1 && r.v[F1].toInt() == 1) return QColor(255, 128, 128);
        if (index.column() < F12) return QColor(235, 240, 245);
        return {};
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal)
      return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
      static const char* titles[] = {"部門番号", "部門名",     "入力区分=1",
                                     "部門区分", "集計対象=1", "非表示=1"};
      return QString::fromUtf8(titles[section]);
    }
    if (role == Qt::FontRole && section >= F12) {
      QFont f;
      f.setBold(true);
      return f;
    }
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() >= F12) f |= Qt::ItemIsEditable;
    return f;
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || index.column() < F12) return false;
    const QString text = value.toString().trimmed();
    std::optional<int> v;
    if (!text.isEmpty()) {
      bool ok = false;
      v = text.toInt(&ok);
      if (!ok) return false;
    }
    const int code = codeAt(index.row());
    bool accepted = false;
    core::runHandler([&] {
      accepted = tree_.setFlag(code, (index.column() == F12 ? bumon::F12 : bumon::F3).name(), v);
      if (accepted && onRowChanged) onRowChanged(code);
    });
    if (accepted) refreshRow(index.row());
    return accepted;
  }

  void refreshRow(int row) {
    db::Query q(db::AAA);
    q.prepareOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                         .arg(gridColumns(), bumon::kTable.sql(), bumon::code.sql()));
    q.addBind(codeAt(row)).execOrThrow();
    if (!q.next()) return;
    for (int i = 0; i < 7; ++i) rows_[row].v[i] = q.value(i);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
  }

 private:
  struct Row {
    QVariant v[7];  // code, Bumonmei, F1, F4, F12, F3, F11
  };
  DepartmentTree& tree_;
  QList<Row> rows_;
};

}  // namespace masters

namespace {

// The grid: every key press marks the current row from its F12; Enter moves on.
class HeigouGrid : public QTableView {
 public:
  explicit HeigouGrid(QWidget* parent) : QTableView(parent) {}
  std::function<void(int row)> onKey;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // A key that types something marks the current row before it moves on
    // (an edit started by the key marks it again when it is stored).
    const QModelIndex current = currentIndex();
    if (current.isValid() && state() != EditingState && !event->text().isEmpty() && onKey)
      onKey(current.row());
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // From an open cell editor the closing editor moves down once its text is stored.
      if (state() != EditingState) moveDown();
    } else
      QTableView::keyPressEvent(event);
  }

 public:
  void moveDown() {
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() + 1 < model()->rowCount())
      setCurrentIndex(model()->index(current.row() + 1, current.column()));
  }
};

namespace form = widgets::form;

// The notes to the treasurer, wrapped to the dialog's width.
const form::LabelLook kNote{.wordWrap = true, .styleSheet = {}};

// A view-only login over a choice stored for another total.
const QString kOtherChoiceText = QStringLiteral(
    "保存されている集計部門の選択がこの合計のものではありませんので、表示できません。");

}  // namespace

Theigou::Theigou(QWidget* parent)
    : QDialog(parent), tree_(db::AAA, DM().access()), viewOnly_(DM().access().viewOnly()) {
  setObjectName(QStringLiteral("heigou"));
  setWindowTitle(QStringLiteral("heigou"));
  setModal(true);

  QLabel* heading = form::label(QString(), QStringLiteral("合計処理を取りたい会計の選択"),
                                {.bold = true, .styleSheet = {}}, this);
  Edit1 = form::edit(QStringLiteral("Edit1"), {}, this);
  Edit1->setAttribute(Qt::WA_InputMethodEnabled, true);

  model_ = new BumonGridModel(tree_, this);
  model_->onRowChanged = [this](int code) { rowKeyPressed(model_->rowOf(code)); };
  auto* grid = new HeigouGrid(this);
  grid->onKey = [this](int row) { rowKeyPressed(row); };
  FixDBGrid1 = grid;
  FixDBGrid1->setObjectName(QStringLiteral("FixDBGrid1"));
  FixDBGrid1->setModel(model_);
  FixDBGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                              QAbstractItemView::EditKeyPressed);
  FixDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  FixDBGrid1->verticalHeader()->hide();
  // Enter in a cell editor stores the value, then moves to the next row.
  connect(FixDBGrid1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [grid](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            if (hint == QAbstractItemDelegate::SubmitModelCache) grid->moveDown();
          });
  // A view-only login sees the choice as stored and changes nothing of it.
  if (viewOnly_) {
    Edit1->setReadOnly(true);
    FixDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->onKey = nullptr;
  }
  runButton_ =
      form::button(QStringLiteral("Button1"), QStringLiteral("実　　行"), this, form::kQtDefault);
  LibBtBtn1 = form::button(QStringLiteral("LibBtBtn1"), QStringLiteral("キャンセル"), this,
                           form::kQtDefault);
  connect(runButton_, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { execute(); }); });
  connect(LibBtBtn1, &QPushButton::clicked, this, &Theigou::reject);

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(form::caption(QStringLiteral("合計の名称"), this));
  nameRow->addWidget(Edit1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(runButton_);
  buttons->addWidget(LibBtBtn1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addLayout(nameRow);
  layout->addWidget(form::label(
      QString(), QStringLiteral("【集計対象】　集計したい部門に「１」をいれます。"), kNote, this));
  layout->addWidget(form::label(
      QString(),
      QStringLiteral("【非表示】　集計対象のうち、非表示にしたい部門は「１」を入れる。　"), kNote,
      this));
  layout->addWidget(
      form::label(QString(), QStringLiteral("赤くマークされた部門が集計されます。"), kNote, this));
  layout->addWidget(
      form::label(QString(), QStringLiteral("外す場合は１をとってエンターキーを押してください。"),
                  kNote, this));
  layout->addWidget(FixDBGrid1, 1);
  layout->addWidget(
      form::label(QString(), QStringLiteral("赤くマークされた部門が集計されます。"), kNote, this));
  layout->addWidget(
      form::label(QString(), QStringLiteral("外す場合は１をとってエンターキーを押してください。"),
                  kNote, this));
  layout->addLayout(buttons);
  resize(640, 520);
}

Theigou::~Theigou() = default;

int Theigou::open(QWidget*) {
  Theigou dialog(QApplication::activeWindow());
  dialog.exec();
  return dialog.HeigouC;
}

void Theigou::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (activated_) return;
  activated_ = true;
  core::runHandler([this] { activate(); });
}

void Theigou::activate() {
  TDM& dm = DM();
  if (!viewOnly_) tree_.clearChoice();
  const std::optional<QSqlRecord> row = dm.bumonRow(dm.CurBumonCode);
  Edit1->setText(row ? row->value(bumon::Bumonmei.name()).toString() : QStringLiteral("合　計"));
  if (!viewOnly_) tree_.make(dm.CurBumonCode);
  model_->reload();
  fitColumns();
  const int current = std::max(0, model_->rowOf(dm.CurBumonCode));
  if (model_->rowCount() > 0)
    FixDBGrid1->setCurrentIndex(model_->index(current, BumonGridModel::Name));
  runButton_->setFocus();
}

// Every name on one line, the grid as wide as its columns and the dialog
// wide enough for the grid (the screen's edge permitting).
void Theigou::fitColumns() {
  FixDBGrid1->setWordWrap(false);
  FixDBGrid1->resizeColumnsToContents();
  int width = 2 * FixDBGrid1->frameWidth() + FixDBGrid1->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < model_->columnCount(); ++c) width += FixDBGrid1->columnWidth(c);
  FixDBGrid1->setMinimumWidth(width);
  if (QLayout* l = layout()) l->activate();
  const int wanted = std::max(this->width(), minimumSizeHint().width());
  resize(std::min(wanted, widgets::availableArea(this).width()), height());
}

void Theigou::execute() {
  if (viewOnly_) {
    // The choice stays as stored: it is summed only where it is this
    // department's own.
    if (!tree_.storedChoiceIs(DM().CurBumonCode)) {
      core::ui().information(core::Access::viewOnlyText() + u'\n' + kOtherChoiceText);
      HeigouC = 1;
      reject();
      return;
    }
  } else {
    tree_.make(DM().CurBumonCode);
  }
  HeigouC = 0;
  accept();
}

void Theigou::rowKeyPressed(int row) {
  if (viewOnly_ || row < 0 || row >= model_->rowCount()) return;
  core::runHandler([&] {
    const TDM& dm = DM();
    // With department passwords in force only the chosen department's own
    // range can be marked.
    tree_.markFromF12(model_->codeAt(row),
                      dm.BumonPassF == 1 ? std::optional<int>(dm.CurBumonCode) : std::nullopt);
    model_->refreshRow(row);
  });
}

void Theigou::closeEvent(QCloseEvent* event) {
  closeBox_ = true;  // the window's own close box counts as "実　　行"
  QDialog::closeEvent(event);
  closeBox_ = false;
}

void Theigou::reject() {
  if (!closeBox_) HeigouC = 1;
  // A view-only login's close box runs nothing: the choice is checked as
  // "実　　行" checks it.
  if (closeBox_ && viewOnly_ && !closing_) {
    bool same = false;
    core::runHandler([&] { same = tree_.storedChoiceIs(DM().CurBumonCode); });
    if (!same) {
      core::ui().information(core::Access::viewOnlyText() + u'\n' + kOtherChoiceText);
      HeigouC = 1;
    }
  }
  QDialog::reject();
}

void Theigou::done(int result) {
  if (!closing_) {
    closing_ = true;
    if (!viewOnly_)
      core::runHandler([this] {
        TDM& dm = DM();
        const QString name = Edit1->text();
        tree_.rename(dm.CurBumonCode, name);
        dm.CurBumonName = name;
        dm.writeDS_head({{core::tables::www::head::施設名.name(), ZenSpaceTrim(name)}});
      });
  }
  QDialog::done(result);
}
