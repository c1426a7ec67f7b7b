/*
 * Shows four breakdown tables of the utiwake table in tabs. Each tab has a QSqlQueryModel, wrapped
 * by a BreakdownFields proxy and shown in a TLibXGrid. The queries open on the first show and
 * reopen whenever the zero-row choice changes. Each opening relabels, recolours and resizes the
 * money columns from the BreakdownColumns the screen was built with. BreakdownFields answers
 * Qt::BackgroundRole from per-column colour maps, and ColouredHeaderStyle reads those title
 * colours back from the model while painting header sections.
 */
#include "books/screens/U_bumonbetu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QVBoxLayout>

#include "books/RowFilter.h"
#include "books/screens/U_BumonPForm.h"
#include "core/services/Handled.h"
#include "core/services/SilentAbort.h"
#include "core/services/TextUtils.h"
#include "core/services/WebAddresses.h"
#include "core/session/ScreenTitle.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "platform/report/ReportUnits.h"
#include "widgets/DBGridToExcel.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibMail.h"
#include "widgets/LibXGrid.h"
#include "widgets/RadioGroup.h"

using namespace books;

namespace {

// Position of the first money column of `utiwake`: code, 科目名, FlgA, FlgB,
// FlgC, FlgE, FlgH and kubun lie before it.
constexpr int kFirstMoney = 8;

// The rows of each tab.
const char* const kTabRows[4] = {"\"FlgB\" = 1 AND \"kubun\" = 1", "\"FlgB\" = 2 AND \"kubun\" = 1",
                                 "\"FlgB\" = 2 AND \"kubun\" = 2",
                                 "\"FlgB\" = 2 AND \"kubun\" = 3"};
// Tab 0 is ordered by FlgC before code, and the other three tabs only by code. Each string starts
// with a space because it is appended straight after the WHERE conditions.
const char* const kTabOrder[4] = {" ORDER BY \"FlgC\", \"code\"", " ORDER BY \"code\"",
                                  " ORDER BY \"code\"", " ORDER BY \"code\""};
// The statement-title slot of each tab.
constexpr int kTitleSlot[4] = {7, 8, 11, 14};

namespace form = widgets::form;

// One tab's grid: coloured titles over the fields, whole rows chosen, read only.
void setUpBreakdownGrid(TLibXGrid* g, BreakdownFields* fields) {
  // The style is parented to the header, so it is destroyed with the header and no pointer to it
  // needs keeping.
  new ColouredHeaderStyle(g->horizontalHeader());
  g->setModel(fields);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setWordWrap(false);
  g->setFixedColumns(2);
}

}  // namespace

// ---- fields with colours ----

void BreakdownFields::setTitleColour(int column, const QColor& colour) {
  // Emitting headerDataChanged for just this column makes the header repaint that section in the
  // new colour.
  titles_.insert(column, colour);
  emit headerDataChanged(Qt::Horizontal, column, column);
}

void BreakdownFields::setBodyColour(int column, const QColor& colour) {
  // No signal is emitted here. setUpColumns sets body colours before the grid fetches and resizes
  // its rows.
  bodies_.insert(column, colour);
}

void BreakdownFields::clearColours() {
  titles_.clear();
  bodies_.clear();
}

// Only the background role is overridden, and only for columns that have a body colour. Every
// other role and column goes to FieldModel unchanged.
QVariant BreakdownFields::data(const QModelIndex& index, int role) const {
  if (role == Qt::BackgroundRole) {
    const auto c = bodies_.constFind(index.column());
    if (c != bodies_.constEnd()) return QBrush(*c);
  }
  return widgets::FieldModel::data(index, role);
}

QVariant BreakdownFields::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::BackgroundRole && orientation == Qt::Horizontal) {
    const auto c = titles_.constFind(section);
    // A horizontal section without a colour gets an invalid QVariant instead of FieldModel's
    // answer. ColouredHeaderStyle's canConvert check then fails and the base style paints that
    // section.
    return c != titles_.constEnd() ? QVariant(QBrush(*c)) : QVariant();
  }
  return widgets::FieldModel::headerData(section, orientation, role);
}

// ---- header colours ----

ColouredHeaderStyle::ColouredHeaderStyle(QHeaderView* header) : QProxyStyle(nullptr) {
  // With a null base, QProxyStyle uses the application style for everything not overridden.
  // Parenting to the header makes the header own this object.
  setParent(header);
  header->setStyle(this);
}

void ColouredHeaderStyle::drawControl(ControlElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const {
  const auto* header = qobject_cast<const QHeaderView*>(widget);
  const auto* o = qstyleoption_cast<const QStyleOptionHeader*>(option);
  // Only header sections of a view that has a model are handled. Any other element, or a missing
  // header, option or model, falls through to the base style.
  if (element == CE_HeaderSection && header && o && header->model()) {
    const QVariant brush =
        header->model()->headerData(o->section, header->orientation(), Qt::BackgroundRole);
    if (brush.canConvert<QBrush>()) {
      painter->save();
      // Fills the section and draws its right and bottom edges in the palette's mid colour. The
      // early return skips the base section drawing, which would paint over the fill.
      painter->fillRect(o->rect, brush.value<QBrush>());
      painter->setPen(o->palette.color(QPalette::Mid));
      painter->drawLine(o->rect.topRight(), o->rect.bottomRight());
      painter->drawLine(o->rect.bottomLeft(), o->rect.bottomRight());
      painter->restore();
      return;
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

// ---- the screen ----

QColor Tbumonbetu::levelColour(int level) {
  switch (level) {
    case 1:
      return report::colorFromTColor(0x00DFDFFF);
    case 2:
      return report::colorFromTColor(0x00FFEFDF);
    case 3:
      return report::colorFromTColor(0x00DFFFFF);
    case 4:
      return report::colorFromTColor(0x00F0FFF0);
    // Any level outside 1 … 4 yields an invalid QColor.
    default:
      return QColor();
  }
}

QColor Tbumonbetu::totalColour() { return report::colorFromTColor(0x00EFEFEF); }

QString Tbumonbetu::manualAddress() { return core::site() + QStringLiteral("manual/utiwake.html"); }

Tbumonbetu::Tbumonbetu(const core::Scope& scope, const aggregation::BreakdownColumns& columns,
                       QWidget* parent)
    : QDialog(parent), scope_(scope), columns_(columns) {
  setObjectName(QStringLiteral("bumonbetu"));
  setWindowTitle(QStringLiteral("部門別集計"));

  DBEdit1 = form::edit(QStringLiteral("DBEdit1"));
  DBEdit2 = form::edit(QStringLiteral("DBEdit2"));
  // Both date fields are display only: read-only, never focused, white bold text on blue.
  for (QLineEdit* e : {DBEdit1, DBEdit2}) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setStyleSheet(
        QStringLiteral("QLineEdit { color: white; background: blue; font-weight: bold; }"));
    e->setMinimumWidth(150);
  }
  RadioGroup1 =
      new widgets::RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("０円科目の表示"),
                              {QStringLiteral("する"), QStringLiteral("しない")}, this, 2);
  // Index 0 ("する") shows zero rows, so the first openQueries runs without the chk condition.
  RadioGroup1->setItemIndex(0);
  Button1 = form::button(QStringLiteral("Button1"), QStringLiteral("印　　刷"), nullptr,
                         form::kQtDefault);
  Button2 = form::button(QStringLiteral("Button2"), QStringLiteral("エクセル出力"), nullptr,
                         form::kQtDefault);
  Panel2 =
      form::button(QStringLiteral("Panel2"), QStringLiteral("操作説明"), nullptr, form::kQtDefault);
  BitBtn1 =
      form::button(QStringLiteral("BitBtn1"), QStringLiteral("閉じる"), nullptr, form::kQtDefault);

  // The legend of the level colours.
  auto* legend = form::named(new QWidget, QStringLiteral("Panel3"));
  auto* legendLayout = new QHBoxLayout(legend);
  legendLayout->setContentsMargins(0, 0, 0, 0);
  const QString digits[4] = {QStringLiteral("１"), QStringLiteral("２"), QStringLiteral("３"),
                             QStringLiteral("４")};
  // The legend labels take their backgrounds from levelColour, so they match the coloured
  // department titles.
  for (int level = 1; level <= 4; ++level) {
    auto* label = form::label(QStringLiteral("LabelLevel%1").arg(level),
                              QStringLiteral("階層（%1）").arg(digits[level - 1]));
    label->setAutoFillBackground(true);
    label->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: black; padding: 2px 6px; }")
            .arg(levelColour(level).name()));
    legendLayout->addWidget(label);
  }

  PageControl1 = form::named(new QTabWidget, QStringLiteral("PageControl1"));
  // Each tab gets its own query model, proxy and grid. The models are children of the dialog and
  // each grid of its sheet. Tab texts stay empty until showEvent fills them.
  for (int t = 0; t < 4; ++t) {
    auto* sheet = form::named(new QWidget, QStringLiteral("TabSheet%1").arg(t + 1));
    grid_[t] = form::named(new TLibXGrid(sheet), QStringLiteral("LibXGrid%1").arg(t + 1));
    (new QVBoxLayout(sheet))->addWidget(grid_[t]);
    PageControl1->addTab(sheet, QString());
    query_[t] = new QSqlQueryModel(this);
    fields_[t] = new BreakdownFields(this);
    fields_[t]->setSourceModel(query_[t]);
    setUpBreakdownGrid(grid_[t], fields_[t]);
  }
  // The LibXGridN members are aliases of the grid_ entries, not separate grids.
  LibXGrid1 = grid_[0];
  LibXGrid2 = grid_[1];
  LibXGrid3 = grid_[2];
  LibXGrid4 = grid_[3];

  auto* top = new QHBoxLayout;
  top->addWidget(DBEdit1);
  top->addWidget(form::label(QStringLiteral("Label1"), QStringLiteral("～")));
  top->addWidget(DBEdit2);
  top->addWidget(RadioGroup1);
  top->addWidget(legend);
  top->addStretch();
  for (QPushButton* b : {Button1, Button2, Panel2, BitBtn1}) top->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(PageControl1, 1);
  resize(1080, 660);

  // RadioGroup1Click ignores changes made before the first show, since showEvent opens the queries
  // with whatever choice is current then.
  connect(RadioGroup1, &widgets::RadioGroup::itemIndexChanged, this, &Tbumonbetu::RadioGroup1Click);
  connect(Button1, &QPushButton::clicked, this, core::handled(this, &Tbumonbetu::Button1Click));
  connect(Button2, &QPushButton::clicked, this, &Tbumonbetu::Button2Click);
  connect(Panel2, &QPushButton::clicked, this, core::handled(this, &Tbumonbetu::Panel2Click));
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

// Clears all four query models before the dialog and its children are torn down.
Tbumonbetu::~Tbumonbetu() { closeQueries(); }

// The index is clamped: -1 (no current tab) gives grid 0, and 5 gives grid 3.
TLibXGrid* Tbumonbetu::grid(int tab) const { return grid_[qBound(0, tab, 3)]; }

TLibXGrid* Tbumonbetu::activeGrid() const { return grid(PageControl1->currentIndex()); }

BreakdownFields* Tbumonbetu::fields(int tab) const { return fields_[qBound(0, tab, 3)]; }

void Tbumonbetu::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Later shows, after the dialog has been hidden, return here. Titles, dates and queries are
  // loaded once per dialog.
  if (shown_) return;
  shown_ = true;
  core::runHandler([this] {
    setWindowTitle(
        core::screenTitle(*DM().dataSet(), QStringLiteral("部門別集計"), DM().CurBumonName));
    DBEdit1->setText(DM().dspDate(scope_.from, 0));
    DBEdit2->setText(DM().dspDate(scope_.to, 0));
    for (int t = 0; t < 4; ++t)
      PageControl1->setTabText(t, DM().dataSet()->syohyoMei[size_t(kTitleSlot[t])]);
    openQueries();
  });
}

void Tbumonbetu::openQueries() {
  // Index 1 ("しない") appends a condition that the chk value equals 1. For tab 0 that gives SELECT *
  // FROM "utiwake" WHERE "FlgB" = 1 AND "kubun" = 1 AND … = 1 ORDER BY "FlgC", "code". Index 0
  // appends nothing.
  const QString zero =
      RadioGroup1->itemIndex() == 1
          ? QStringLiteral(" AND ") + books::value(QStringLiteral("chk")) + QStringLiteral(" = 1")
          : QString();
  for (int t = 0; t < 4; ++t) {
    query_[t]->setQuery(QStringLiteral("SELECT * FROM \"utiwake\" WHERE ") +
                            QString::fromUtf8(kTabRows[t]) + zero + QString::fromUtf8(kTabOrder[t]),
                        db::database(db::WWW));
    // After each new query the field list is read from the utiwake table again, and setUpColumns
    // then relabels and sizes it.
    fields_[t]->setColumnsFromTable(db::WWW, QStringLiteral("utiwake"));
    setUpColumns(t);
  }
}

void Tbumonbetu::setUpColumns(int t) {
  BreakdownFields* f = fields_[t];
  TLibXGrid* g = grid_[t];
  const aggregation::Columns& columns = columns_.map;
  const int n = columns.UtiwakeCount;
  // Colours are cleared first so a reopening does not keep colours from the previous pass.
  f->clearColours();
  f->setDisplayLabel(0, QStringLiteral("コード"));
  // The loop runs n + 2 times. With UtiwakeCount n = 5, columns 8 … 14 get captions, display width
  // 15 and the #,### format. Columns 13 and 14 are then hidden, and column 12 gets the grey body.
  for (int k = 0; k <= n + 1; ++k) {
    const int c = k + kFirstMoney;
    f->setDisplayLabel(c, ZenSpaceTrim(columns.UtiwakeCaption.value(k)));
    f->setDisplayWidth(c, 15);
    f->setDisplayFormat(c, QStringLiteral("#,###"));
    // A level is read only where UtiwakeLevel has an entry for k. A missing entry counts as 0 and,
    // like any value outside 1 … 4, leaves the title uncoloured.
    const int level = size_t(k) < columns.UtiwakeLevel.size() ? columns.UtiwakeLevel[size_t(k)] : 0;
    if (level >= 1 && level <= 4) f->setTitleColour(c, levelColour(level));
  }
  f->setBodyColour(n + 7, totalColour());
  for (int c = 0; c < f->columnCount(); ++c) {
    const QString name = f->columnName(c);
    // Hidden columns are the flag and kubun columns 2 … 7, the two money columns after the first
    // n, and any column named FlgG, chk, G1 or G2.
    const bool hidden = (c >= 2 && c < kFirstMoney) || c == n + 8 || c == n + 9 ||
                        name == QLatin1String("FlgG") || name == QLatin1String("chk") ||
                        name == QLatin1String("G1") || name == QLatin1String("G2");
    g->setColumnHidden(c, hidden);
  }
  g->fetchAll();
  g->resizeColumnToContents(1);
  // The first n money columns are sized to fifteen widths of the digit 0 in the grid's font. With
  // a 7-pixel digit each is 105 pixels wide. Column 1 instead fits its contents.
  const int digit = g->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  for (int k = 0; k < n; ++k) g->setColumnWidth(k + kFirstMoney, digit * 15);
}

void Tbumonbetu::closeQueries() {
  for (QSqlQueryModel* q : query_) q->clear();
}

void Tbumonbetu::RadioGroup1Click() {
  if (!shown_) return;
  core::runHandler([this] { openQueries(); });
}

void Tbumonbetu::Button1Click() {
  TBumonPForm form(scope_, columns_, this);
  form.setReport(PageControl1->currentIndex());
  form.exec();
}

void Tbumonbetu::Button2Click() {
  // The button is disabled while the export runs and enabled again once runHandler returns.
  Button2->setEnabled(false);
  core::runHandler([this] { DBGridToExcel(activeGrid()); });
  Button2->setEnabled(true);
}

void Tbumonbetu::Panel2Click() {
  // The manual address is stored in the session's HelpURL before the help opens.
  DM().HelpURL = manualAddress();
  widgets::openHelp(DM().HelpURL);
}

int books::openBreakdown(const core::Scope& scope, const aggregation::BreakdownColumns& columns,
                         QWidget* parent) {
  // The dialog lives on the stack: it is shown maximised and modal, destroyed on return, and its
  // exec result is returned.
  Tbumonbetu screen(scope, columns, parent);
  screen.setWindowState(screen.windowState() | Qt::WindowMaximized);
  return screen.exec();
}
