/*
 * Builds the account picker over the AAA kamoku table in code order, with a code jump by keys and
 * a name filter beside the grid. Choosing by double-click succeeds only on rows kamokuSelectable
 * accepts, and the same test colours the rows. The name filter is installed once with no binds.
 * applyNameFilter switches it on with a contains pattern; clearNameFilter switches it off and also
 * forgets the typed code.
 */
#include "pickers/U_kamoku_SEL.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/journal/RecentLists.h"
#include "core/services/SilentAbort.h"
#include "core/tables/AAA_kamoku.h"
#include "pickers/PickerTable.h"
#include "platform/db/Database.h"
#include "widgets/FormBuilder.h"

using namespace pickers;

namespace {

namespace kamoku = core::tables::aaa::kamoku;

// Filter clause for a contains-match on 科目名. Its ? takes a likeContains pattern, whose backslashes
// the ESCAPE clause reads.
QString nameLike() { return kamoku::科目名.sql() + QStringLiteral(" LIKE ? ESCAPE '\\'"); }

}  // namespace

QString Tkamoku_SEL::TypedCode;

Tkamoku_SEL::Tkamoku_SEL(QWidget* parent) : PickerDialog(QStringLiteral("科目選択"), parent) {
  setObjectName(QStringLiteral("kamoku_SEL"));
  Table1 = new PickerTable(db::AAA, QStringLiteral("SELECT * FROM %1").arg(kamoku::kTable.sql()),
                           kamoku::code.sql(),
                           {{kamoku::code.name(), QStringLiteral("科目コード")},
                            {kamoku::科目名.name(), QStringLiteral("科目名")}},
                           this);
  // Installed with no binds and not switched on yet; applyNameFilter supplies the pattern.
  Table1->setFilter(nameLike(), {});
  // Refused rows in blue; accounts with sub-accounts in red, which wins.
  Table1->setRowColour([](const QSqlRecord& r) {
    // The red check comes first, so an account with FlgD '1' is red even if kamokuSelectable would
    // also refuse it.
    if (r.value(kamoku::FlgD.name()).toString() == u"1") return QColor(Qt::red);
    if (!pickers::kamokuSelectable(r)) return QColor(Qt::blue);
    return QColor();
  });
  bindGrid(Table1, QStringLiteral("Table1"));
  grid_->onKey = [this](QKeyEvent* e) {
    // typedCodeKey gets the same kamokuSelectable test that double-click applies below.
    return typedCodeKey(e, TypedCode, kamoku::code.name(), pickers::kamokuSelectable);
  };
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this] {
    if (pickers::kamokuSelectable(Table1->record(Table1->cursor()))) accept();
  });

  Edit1 = widgets::form::edit(QStringLiteral("Edit1"), {}, this);
  // Input method is enabled so account names can be typed into the filter through it.
  Edit1->setAttribute(Qt::WA_InputMethodEnabled, true);
  connect(Edit1, &QLineEdit::returnPressed, this,
          [this] { core::runHandler([this] { applyNameFilter(); }); });
  Button1 = widgets::form::button(QStringLiteral("Button1"), QStringLiteral("解除"), this);
  connect(Button1, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { clearNameFilter(); }); });

  const widgets::form::LabelLook bold{.bold = true, .styleSheet = {}};
  auto* heading = widgets::form::label(QString(), QStringLiteral("科目の選択"), bold, this);
  auto* jump = widgets::form::label(QString(), QStringLiteral("科目コードジャンプ"), bold, this);
  auto* narrow = widgets::form::label(QString(), QStringLiteral("科目名での絞り込み"), bold, this);
  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(Edit1, 1);
  filterRow->addWidget(Button1);

  auto* side = new QVBoxLayout;
  side->addWidget(jump);
  side->addWidget(widgets::form::caption(QStringLiteral("例）　科目コード ＋ Enter "), this));
  side->addSpacing(12);
  side->addWidget(narrow);
  side->addWidget(widgets::form::caption(QStringLiteral("例）　消耗品 　＋　Enter "), this));
  side->addLayout(filterRow);
  side->addStretch(1);

  auto* body = new QHBoxLayout;
  body->addWidget(grid_, 1);
  body->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addLayout(body, 1);
  grid_->setColumnWidth(0, 70);
  resize(560, 480);
}

void Tkamoku_SEL::applyNameFilter() {
  // A new pattern replaces the previous one. Empty text gives '%%', which lists every account with
  // a non-NULL name.
  Table1->setFilter(nameLike(), {core::likeContains(Edit1->text())});
  Table1->setFiltered(true);
  Table1->refresh();
  grid_->setFocus();
}

void Tkamoku_SEL::clearNameFilter() {
  Table1->setFiltered(false);
  Table1->refresh();
  Edit1->clear();
  // Clearing TypedCode drops any half-typed code, so the next jump starts fresh.
  TypedCode.clear();
  grid_->setFocus();
}
