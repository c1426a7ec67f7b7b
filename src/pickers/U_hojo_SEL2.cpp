#include "pickers/U_hojo_SEL2.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "pickers/PickerTable.h"
#include "platform/db/Database.h"

using namespace pickers;

QString Thojo_SEL2::TypedCode;

Thojo_SEL2::Thojo_SEL2(QWidget* parent) : PickerDialog(QStringLiteral("補助科目選択"), parent) {
  setObjectName(QStringLiteral("hojo_SEL2"));
  Table1 = new PickerTable(
      db::WWW,
      QStringLiteral(
          "SELECT h.*, k.\"科目名\" AS \"kamokumei\", k.\"FlgC\" AS \"FlgC\" "
          "FROM \"hojokamoku\" h LEFT JOIN \"kamoku\" k ON k.\"code\" = h.\"kamoku_CD\""),
      QStringLiteral("h.\"kamoku_CD\", h.\"hojo_CD\""),
      {{QStringLiteral("kamoku_CD"), QStringLiteral("科目code")},
       {QStringLiteral("kamokumei"), QStringLiteral("科目名")},
       {QStringLiteral("hojo_CD"), QStringLiteral("補助code")},
       {QStringLiteral("補助科目名"), QStringLiteral("補助科目名")}},
      this);
  bindGrid(Table1, QStringLiteral("Table1"));
  grid_->onKey = [this](QKeyEvent* e) {
    return typedCodeKey(e, TypedCode, QStringLiteral("kamoku_CD"),
                        [](const QSqlRecord&) { return true; });
  };
  connect(grid_, &QAbstractItemView::doubleClicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      new QLabel(QStringLiteral("エンターキーまたはダブルクリックすると選択できます。"), this));
  layout->addWidget(grid_, 1);
  grid_->setColumnWidth(0, 70);
  grid_->setColumnWidth(1, 160);
  grid_->setColumnWidth(2, 70);
  resize(520, 460);
}
