/*
 * Builds the sub-account picker over the WWW hojokamoku table, ordered by account and then
 * sub-account code, showing the sub-account code and name. Enter or a double-click accepts
 * whatever row is current, with no check on it.
 */
#include "pickers/U_hojo_SEL.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/tables/WWW_hojokamoku.h"
#include "pickers/PickerTable.h"
#include "platform/db/Database.h"
#include "widgets/FormBuilder.h"

using namespace pickers;

Thojo_SEL::Thojo_SEL(QWidget* parent) : PickerDialog(QStringLiteral("補助科目選択"), parent) {
  setObjectName(QStringLiteral("hojo_SEL"));
  namespace hojo = core::tables::www::hojokamoku;
  Table1 = new PickerTable(db::WWW, QStringLiteral("SELECT * FROM %1").arg(hojo::kTable.sql()),
                           QStringLiteral("%1, %2").arg(hojo::kamoku_CD.sql(), hojo::hojo_CD.sql()),
                           {{hojo::hojo_CD.name(), QStringLiteral("コード")},
                            {hojo::補助科目名.name(), QStringLiteral("補助科目名")}},
                           this);
  bindGrid(Table1, QStringLiteral("Table1"));
  grid_->onKey = [this](QKeyEvent* e) {
    // Keys other than Enter return false and are not handled here.
    if (!isEnter(e)) return false;
    accept();
    return true;
  };
  connect(grid_, &QAbstractItemView::doubleClicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      widgets::form::caption(QStringLiteral("エンターキーまたはダブルクリックで選択選択"), this));
  layout->addWidget(grid_, 1);
  grid_->setColumnWidth(0, 60);
  resize(360, 420);
}
