/*
 * Shows and edits the opening balances of one account's sub-accounts in one department. The
 * constructor reads the rows once from the shared OpeningBalanceCalc into rows_, and the grid's
 * masters::Model reaches them only through callbacks that index rows_, so the grid always shows
 * rows_ as it stands. A typed balance goes through storeCell, which writes it through calc_ and
 * changes rows_ only after the write succeeds. Closing first commits any open cell editor, so a
 * figure still being typed is stored before the dialog returns.
 */
#include "masters/screens/U_kurikoshi2.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "masters/screens/BalanceGrid.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibGrid.h"

using namespace masters;

using namespace masters::opening;

namespace {
enum Column { HojoColumn, NameColumn, BalanceColumn };
}  // namespace

Tkurikoshi2::Tkurikoshi2(OpeningBalanceCalc& calc, int bId, const QString& code, bool readOnly,
                         QWidget* parent)
    : QDialog(parent), calc_(calc), bId_(bId), code_(code), readOnly_(readOnly) {
  setObjectName(QStringLiteral("Tkurikoshi2"));
  setWindowTitle(QStringLiteral("補助科目の繰越金設定"));
  // rows_ is filled once, here; every callback below reads it by index, so its size must stay
  // fixed while the grid is shown.
  core::runHandler([this] { rows_ = calc_.subAccounts(bId_, code_); });

  grid_ = new TLibGrid(this);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  masters::Model::Source source;
  source.count = [this] { return int(rows_.size()); };
  source.text = [this](int row, int column) {
    const SubRow& r = rows_.at(std::size_t(row));
    return column == HojoColumn ? r.hojo : r.name;
  };
  source.balance = [this](int row) { return rows_.at(std::size_t(row)).balance; };
  // Every row is editable unless the dialog was opened read-only; the model asks this per cell.
  source.editable = [this](int) { return !readOnly_; };
  source.store = [this](int row, const QVariant& value) { return storeCell(row, value); };
  model_ = new masters::Model(
      this,
      {QStringLiteral("コード番号"), QStringLiteral("補助科目名"), QStringLiteral("期首繰越")},
      std::move(source));
  grid_->setModel(model_);
  masters::setUp(grid_, this);
  grid_->setColumnWidth(HojoColumn, 80);
  grid_->setColumnWidth(NameColumn, 180);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setEnterMovesDown(true);

  QPushButton* close =
      widgets::form::button(QStringLiteral("BitBtn1"), QStringLiteral("閉じる"), this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
  resize(460, 451);
}

bool Tkurikoshi2::storeCell(int row, const QVariant& value) {
  // The text is trimmed before parsing; text that does not parse gives a beep and false, and the
  // cell keeps its old balance.
  const std::optional<Amount> a = Amount::parse(value.toString().trimmed());
  if (!a) {
    core::ui().beep();
    return false;
  }
  SubRow& r = rows_.at(std::size_t(row));
  bool stored = false;
  core::runHandler([&] { stored = calc_.saveSubBalance(bId_, code_, r.hojo, *a); });
  // The shown balance changes only when calc_ reports the value stored, so the grid never shows a
  // figure that was not written.
  if (stored) r.balance = *a;
  return stored;
}

void Tkurikoshi2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // On activation the cursor stands on the balance column.
  const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
  // An empty model has no valid index, so the cursor is only set when there is at least one row.
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(row, BalanceColumn));
  grid_->setFocus();
}

void Tkurikoshi2::done(int result) {
  // An open editor holds a typed figure that has not yet reached storeCell; committing it here
  // stores it before the dialog closes.
  grid_->commitOpenEditor();
  QDialog::done(result);
}
