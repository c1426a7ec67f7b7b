/*
 * A dialog that shows one department's (bId_) sub-accounts of one account (code_) with their
 * opening balances, loaded from KurikoshiCalc into rows_. SubBalanceModel reads rows_ through the
 * dialog and edits only the balance column, unless readOnly. Each accepted edit is parsed and
 * saved immediately through calc_.saveSubBalance by storeCell. Enter and a posted editor move the
 * cursor down, and closing posts any open editor first.
 */
#include "masters/U_kurikoshi2.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/SilentAbort.h"
#include "core/Ui.h"
#include "masters/BalanceGrid.h"
#include "platform/db/Db.h"
#include "widgets/FieldModel.h"
#include "widgets/LibGrid.h"

using namespace opening;

namespace {
// kColumnCount must stay last, since it is the column count.
enum Column { HojoColumn, NameColumn, BalanceColumn, kColumnCount };
}  // namespace

// Holds no data of its own; every call reads the dialog's rows(), so the dialog must outlive it
// (it is the model's parent).
class SubBalanceModel : public QAbstractTableModel {
 public:
  explicit SubBalanceModel(Tkurikoshi2* dialog) : QAbstractTableModel(dialog), d_(dialog) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(d_->rows().size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : kColumnCount;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const SubRow& r = d_->rows().at(std::size_t(index.row()));
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
      case Qt::TextAlignmentRole:
        // Display, edit and alignment of the balance column all come from balancegrid::amountCell;
        // the other columns have no alignment.
        if (index.column() == BalanceColumn) return balancegrid::amountCell(r.balance, role);
        if (role == Qt::TextAlignmentRole) return {};
        return index.column() == HojoColumn ? r.hojo : r.name;
      default:
        return {};
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal)
      return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
      switch (section) {
        case HojoColumn:
          return QStringLiteral("コード番号");
        case NameColumn:
          return QStringLiteral("補助科目名");
        default:
          return QStringLiteral("期首繰越");
      }
    }
    // Marks only the balance column as money for the grid.
    if (role == gridrole::Kind && section == BalanceColumn) return int(db::ColumnKind::Money);
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == BalanceColumn && !d_->readOnly())
      f |= Qt::ItemIsEditable;
    return f;
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    // Only the balance column of a dialog that is not read-only passes. dataChanged is emitted
    // only after storeCell succeeded, so a rejected value leaves the old one showing.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    if (!d_->storeCell(index.row(), value)) return false;
    emit dataChanged(index, index);
    return true;
  }

 private:
  Tkurikoshi2* d_;
};

Tkurikoshi2::Tkurikoshi2(KurikoshiCalc& calc, int bId, const QString& code, bool readOnly,
                         QWidget* parent)
    : QDialog(parent), calc_(calc), bId_(bId), code_(code), readOnly_(readOnly) {
  setObjectName(QStringLiteral("Tkurikoshi2"));
  setWindowTitle(QStringLiteral("補助科目の繰越金設定"));
  // rows_ is filled before the model is created, so the grid's first rowCount already sees the
  // loaded rows.
  runHandler([this] { rows_ = calc_.subAccounts(bId_, code_); });

  grid_ = new TLibGrid(this);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  model_ = new SubBalanceModel(this);
  grid_->setModel(model_);
  balancegrid::setUp(grid_, this);
  grid_->setColumnWidth(HojoColumn, 80);
  grid_->setColumnWidth(NameColumn, 180);
  grid_->horizontalHeader()->setStretchLastSection(true);
  balancegrid::onEditorPosted(grid_, this, [this] { moveDown(); });

  auto* close = new QPushButton(QStringLiteral("閉じる"), this);
  close->setObjectName(QStringLiteral("BitBtn1"));
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
  resize(460, 451);
}

// Unparsable text beeps and is refused. The cached balance changes only when saveSubBalance
// returns true, and stored starts false for the case where that never happens.
bool Tkurikoshi2::storeCell(int row, const QVariant& value) {
  const std::optional<Amount> a = Amount::parse(value.toString().trimmed());
  if (!a) {
    ui().beep();
    return false;
  }
  SubRow& r = rows_.at(std::size_t(row));
  bool stored = false;
  runHandler([&] { stored = calc_.saveSubBalance(bId_, code_, r.hojo, *a); });
  if (stored) r.balance = *a;
  return stored;
}

void Tkurikoshi2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // On activation the cursor stands on the balance column.
  const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(row, BalanceColumn));
  grid_->setFocus();
}

void Tkurikoshi2::moveDown() {
  const QModelIndex at = grid_->currentIndex();
  // Stays put on the last row.
  if (at.isValid() && at.row() + 1 < model_->rowCount())
    grid_->setCurrentIndex(model_->index(at.row() + 1, at.column()));
}

bool Tkurikoshi2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && balancegrid::enterPressed(grid_, event, [this] { moveDown(); }))
    return true;
  return QDialog::eventFilter(watched, event);
}

void Tkurikoshi2::done(int result) {
  // Posts an open editor before closing, so a typed balance is stored or refused first.
  balancegrid::postOpenEditor(grid_);
  QDialog::done(result);
}
