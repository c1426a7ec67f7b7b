/*
 * Implements the per-department sub-account name dialog: a department list, a grid backed by
 * DepartmentNamesModel, and a note. The model's rows come from SubAccounts::departmentRows for one
 * department and the dialog's account code. Only the name column can be edited, and each edit is
 * written through SubAccounts::setDepartmentName before the cached row changes. The first show
 * displays DM()'s current department, or department 1 when none is set. Picking another department
 * must pass DM().BumonChk before it becomes current and the model reloads.
 */
#include "masters/screens/U_kamoku_hojo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/TDM.h"
#include "masters/SubAccountRowsModel.h"
#include "masters/SubAccounts.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibGrid.h"

using namespace masters;

namespace masters {

class DepartmentNamesModel : public SubAccountRowsModel<SubAccounts::Row> {
 public:
  DepartmentNamesModel(const QString& account, QObject* parent)
      : SubAccountRowsModel(QStringLiteral("補助科目コード"), parent), account_(account) {}

  // The reset covers both the department change and the new rows, so attached views drop every old
  // index.
  void load(int department) {
    beginResetModel();
    department_ = department;
    rows_ = SubAccounts::departmentRows(department, account_);
    endResetModel();
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Column 1 holds the name. It is editable unless a TDM exists and its data set is
    // write-locked, so without DM every name cell is editable.
    if (index.column() == 1 && !(hasDM() && DM().writeLocked())) f |= Qt::ItemIsEditable;
    return f;
  }
  // An edit is stored through the program's handler: a failure shows its
  // message and leaves the cell as it was.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    bool stored = false;
    core::runHandler([&] { stored = store(index, value, role); });
    return stored;
  }
  bool store(const QModelIndex& index, const QVariant& value, int role) {
    // Only an EditRole edit of the name column at a valid index is stored. Any other role or
    // column returns false and changes nothing.
    if (!index.isValid() || index.column() != 1 || role != Qt::EditRole) return false;
    SubAccounts::Row& r = rows_[index.row()];
    const QString error = SubAccounts::setDepartmentName(
        department_, account_, r.code, value.toString(), DM().DataLock == 1, DM().ViewOnly != 0);
    if (!error.isEmpty()) {
      core::ui().warning(error);
      return false;
    }
    // The cache is updated only on success, and dataChanged reports just the one cell.
    r.name = value.toString();
    emit dataChanged(index, index);
    return true;
  }

 private:
  QString account_;
  int department_ = 0;
};

}  // namespace masters

Tkamoku_hojo::Tkamoku_hojo(QWidget* parent, const QString& kamoku_CD)
    : QDialog(parent), kamoku_CD_(kamoku_CD) {
  setObjectName(QStringLiteral("kamoku_hojo"));
  setWindowTitle(QStringLiteral("kamoku_hojo"));
  resize(680, 520);

  QLabel* note = widgets::form::label(
      QStringLiteral("LabelNote"),
      QStringLiteral("補助科目名の変更しか出来ません。\n\n補助科目の追加をしたい場合は、\n"
                     "勘定科目の設定画面で追加してから\nこの画面に再度入ってください。\n\n"
                     "補助科目名を空白にすると、共通の\n補助科目名になります。\n\n"
                     "補助科目名を表示させたくない場合は\n空白のスペースを一文字入れてください。"),
      {.alignment = Qt::AlignTop | Qt::AlignLeft, .styleSheet = {}}, this);

  list_ = new QComboBox(this);
  list_->setObjectName(QStringLiteral("ComboBumon"));
  list_->setMaxVisibleItems(21);
  list_->addItems(SubAccounts::departmentList());
  list_->setMinimumWidth(240);

  model_ = new DepartmentNamesModel(kamoku_CD_, this);
  grid_ = new TLibGrid(this);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  grid_->setModel(model_);
  grid_->setSelectLine(true);
  grid_->setColumnWidth(0, 110);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->installEventFilter(this);

  auto* right = new QVBoxLayout;
  auto* top = new QHBoxLayout;
  QLabel* caption =
      widgets::form::label(QStringLiteral("LabelBumon"), QStringLiteral("部門"), this);
  top->addWidget(caption);
  top->addWidget(list_);
  top->addStretch();
  right->addLayout(top);
  right->addWidget(grid_, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(note);
  layout->addLayout(right, 1);

  connect(list_, &QComboBox::activated, this, [this](int position) {
    core::runHandler([this, position] { chooseDepartment(position); });
  });
}

Tkamoku_hojo::~Tkamoku_hojo() = default;

void Tkamoku_hojo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!activated_) {
    activated_ = true;
    // activate runs only on the first show, once the widgets exist. Later shows leave the
    // department as it is.
    core::runHandler([this] { activate(); });
  }
}

void Tkamoku_hojo::activate() {
  TDM& dm = DM();
  // With no current department, department 1 becomes current and takes its name from list position
  // 1, because a list position is used as the department code.
  if (dm.CurBumonStr.isEmpty() || dm.CurBumonCode == -1) {
    dm.CurBumonName = list_->itemText(1);
    dm.CurBumonStr = QStringLiteral("1");
    dm.CurBumonCode = 1;
  }
  const int position = dm.CurBumonStr.toInt();
  list_->setCurrentIndex(position);
  shown_ = position;
  model_->load(position);
}

void Tkamoku_hojo::chooseDepartment(int position) {
  // An out-of-range position, or the department already shown, returns without a check or a
  // reload.
  if (position < 0 || position >= list_->count() || position == shown_) return;
  grid_->setCurrentIndex(QModelIndex());  // a pending name is written first
  TDM& dm = DM();
  // A change of the current department passes the department check (password
  // and rights) as from the main menu; summing is not asked here.
  if (!dm.BumonChk(false, position, {.withoutMergeDialog = true})) {
    // A refused department puts the list back on the department on show and leaves the model as it
    // was.
    list_->setCurrentIndex(shown_);
    return;
  }
  dm.CurBumonCode = position;
  dm.CurBumonStr = QString::number(position);
  dm.CurBumonName = list_->itemText(position);
  shown_ = position;
  model_->load(position);
}

bool Tkamoku_hojo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QModelIndex current = grid_->currentIndex();
    // Return or Enter on a valid cell moves to the same column of the next row. The key is
    // consumed even on the last row, where the cell stays where it is.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && current.isValid()) {
      if (current.row() + 1 < model_->rowCount())
        grid_->setCurrentIndex(model_->index(current.row() + 1, current.column()));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void Tkamoku_hojo::done(int result) {
  grid_->setCurrentIndex(QModelIndex());  // leaving the cell commits an open editor
  QDialog::done(result);
}

void masters::openDepartmentNames(QWidget* parent, const QString& kamoku_CD) {
  // A view-only login sees the names as they are: none is filled in.
  const QString error = DM().ViewOnly != 0
                            ? QString()
                            : SubAccounts::fillDepartmentNames(DM().BumonCount, DM().DataLock == 1);
  // An error from filling the names is shown as a warning, and the dialog is not opened.
  if (!error.isEmpty()) {
    core::ui().warning(error);
    return;
  }
  Tkamoku_hojo dialog(parent, kamoku_CD);
  dialog.exec();
}
