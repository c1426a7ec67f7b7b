/*
 * Builds the department picker over the AAA department table, showing code, a display name and the
 * input class. It closes only on a department that bumonSelectable accepts. Enter and double-click
 * both go through choose, which shows a message instead of closing when the row is refused.
 */
#include "pickers/U_Bumon_SEL.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/tables/AAA_BUMON.h"
#include "pickers/PickerTable.h"
#include "platform/db/Database.h"
#include "widgets/FormBuilder.h"

using namespace pickers;

namespace {

namespace bumon = core::tables::aaa::BUMON;

}  // namespace

TBumon_SEL::TBumon_SEL(QWidget* parent) : PickerDialog(QStringLiteral("部門選択"), parent) {
  setObjectName(QStringLiteral("Bumon_SEL"));
  // Code 0 shows '自動按分' instead of its Bumonmei. The code > 0 filter set below is there to hide
  // that row once filtering is switched on.
  BumonTB = new PickerTable(
      db::AAA,
      QStringLiteral("SELECT *, CASE WHEN %1 = 0 THEN '自動按分' ELSE %2 END AS \"部門名\" FROM %3")
          .arg(bumon::code.sql(), bumon::Bumonmei.sql(), bumon::kTable.sql()),
      bumon::code.sql(),
      {{bumon::code.name(), QStringLiteral("部門番号")},
       {QStringLiteral("部門名"), QStringLiteral("部門名")},
       {bumon::F1.name(), QStringLiteral("入力区分")}},
      this);
  BumonTB->setFilter(bumon::code.sql() + QStringLiteral(" > 0"), {});
  BumonTB->setRowColour([](const QSqlRecord& r) {
    // Rows whose F1 is anything other than '1' are drawn blue.
    return r.value(bumon::F1.name()).toString() == u"1" ? QColor() : QColor(Qt::blue);
  });
  bindGrid(BumonTB, QStringLiteral("BumonTB"));
  grid_->onKey = [this](QKeyEvent* e) {
    if (isEnter(e)) core::runHandler([this] { choose(); });
    // Typed characters are consumed, so they never start a search or edit in the grid.
    return !e->text().isEmpty() || isEnter(e);  // other character keys do nothing
  };
  connect(grid_, &QAbstractItemView::doubleClicked, this,
          [this] { core::runHandler([this] { choose(); }); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(widgets::form::caption(
      QStringLiteral("選択してエンターキーを押すか、ダブルクリックをしてください。"), this));
  layout->addWidget(grid_, 1);
  grid_->setColumnWidth(0, 50);
  grid_->setColumnWidth(1, 220);
  resize(420, 420);
}

void TBumon_SEL::choose() {
  // With no current row (cursor < 0) choosing does nothing.
  if (BumonTB->cursor() < 0) return;
  if (pickers::bumonSelectable(BumonTB->record(BumonTB->cursor()))) {
    accept();
    return;
  }
  core::ui().information(QStringLiteral("入力部門ではないために選択できません。"));
}
