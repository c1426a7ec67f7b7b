/*
 * Builds the ledger's sub-account picker over every WWW hojokamoku row, joined to its kamoku row
 * for the account name and FlgC, ordered by account and then sub-account code. Key presses go to
 * typedCodeKey with the static TypedCode and the kamoku_CD column. A double-click accepts the
 * current row.
 */
#include "pickers/U_hojo_SEL2.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/tables/WWW_hojokamoku.h"
#include "core/tables/WWW_kamoku.h"
#include "pickers/PickerTable.h"
#include "platform/db/Database.h"
#include "widgets/FormBuilder.h"

using namespace pickers;

namespace {

namespace hojo = core::tables::www::hojokamoku;
namespace kamoku = core::tables::www::kamoku;

}  // namespace

QString Thojo_SEL2::TypedCode;

Thojo_SEL2::Thojo_SEL2(QWidget* parent) : PickerDialog(QStringLiteral("補助科目選択"), parent) {
  setObjectName(QStringLiteral("hojo_SEL2"));
  // The LEFT JOIN keeps sub-accounts whose account has no kamoku row; their kamokumei and FlgC
  // come back NULL.
  Table1 = new PickerTable(
      db::WWW,
      QStringLiteral("SELECT h.*, k.%1 AS \"kamokumei\", k.%2 AS %2 FROM %3 h LEFT JOIN %4 k ON "
                     "k.%5 = h.%6")
          .arg(kamoku::科目名.sql(), kamoku::FlgC.sql(), hojo::kTable.sql(), kamoku::kTable.sql(),
               kamoku::code.sql(), hojo::kamoku_CD.sql()),
      QStringLiteral("h.%1, h.%2").arg(hojo::kamoku_CD.sql(), hojo::hojo_CD.sql()),
      {{hojo::kamoku_CD.name(), QStringLiteral("科目code")},
       {QStringLiteral("kamokumei"), QStringLiteral("科目名")},
       {hojo::hojo_CD.name(), QStringLiteral("補助code")},
       {hojo::補助科目名.name(), QStringLiteral("補助科目名")}},
      this);
  bindGrid(Table1, QStringLiteral("Table1"));
  grid_->onKey = [this](QKeyEvent* e) {
    return typedCodeKey(e, TypedCode, hojo::kamoku_CD.name(),
                        [](const QSqlRecord&) { return true; });
  };
  connect(grid_, &QAbstractItemView::doubleClicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(widgets::form::caption(
      QStringLiteral("エンターキーまたはダブルクリックすると選択できます。"), this));
  layout->addWidget(grid_, 1);
  // Widths cover account code, account name and sub-account code; the last column keeps the
  // default width.
  grid_->setColumnWidth(0, 70);
  grid_->setColumnWidth(1, 160);
  grid_->setColumnWidth(2, 70);
  resize(520, 460);
}
