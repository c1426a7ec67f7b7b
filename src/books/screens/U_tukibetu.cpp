/*
 * Shows three monthly-totals tables in a modal dialog, one grid per tab, each grid reading a
 * QSqlQueryModel through a FieldModel that labels, hides and formats its columns. On the first
 * show, and again when the movement/cumulative choice or the checkbox changes, post() runs a
 * books::monthly::Posting for the chosen mode and then openQueries() reloads all three grids from
 * Mtukibetu and Mtukibetu2. A change of the zero-amount choice only re-runs the queries. posted_
 * is the shared state: after a stopped posting the grids stay empty and printing stays off. The
 * print button opens TtukibetuPForm with the current tab and mode, and the Excel button exports
 * the current tab's grid.
 */
#include "books/screens/U_tukibetu.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QVBoxLayout>

#include "books/MonthlyPosting.h"
#include "books/print/MonthlyPrint.h"
#include "books/screens/U_tukibetuPForm.h"
#include "core/services/Handled.h"
#include "core/services/SilentAbort.h"
#include "core/session/ScreenTitle.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "widgets/DBGridToExcel.h"
#include "widgets/FieldModel.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibXGrid.h"
#include "widgets/RadioGroup.h"

using namespace books;

namespace {

// Position of the first month column of both monthly tables; the flags,
// kubun and 前残高 lie between the name and it.
constexpr int kFirstMonth = 18;

namespace form = widgets::form;

// Case-insensitive linear search over the field model's column names; -1 means the table has no
// such column.
int columnOf(const widgets::FieldModel* fields, const QString& name) {
  for (int c = 0; c < fields->columnCount(); ++c)
    if (fields->columnName(c).compare(name, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

void setUpGrid(TLibXGrid* grid, widgets::FieldModel* fields) {
  grid->setModel(fields);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setWordWrap(false);
  grid->setFixedColumns(2);
  // Rows of level 3 in blue, rows with FlgD 1 in red (red when both).
  grid->setCellStyler([fields](const QModelIndex& index, QStyleOptionViewItem& option) {
    // The flag columns are looked up on every painted cell rather than once, so the styler stays
    // right after setColumnsFromTable rebuilds the columns on each reload; without either flag
    // column the default colours stand.
    const int a = columnOf(fields, QStringLiteral("FlgA"));
    const int d = columnOf(fields, QStringLiteral("FlgD"));
    if (a < 0 || d < 0) return;
    const QVariant flgA = fields->index(index.row(), a).data(widgets::Stored);
    const QVariant flgD = fields->index(index.row(), d).data(widgets::Stored);
    // A null flag counts as unset and never colours the row.
    if (!flgD.isNull() && flgD.toInt() == 1)
      option.palette.setColor(QPalette::Text, Qt::red);
    else if (!flgA.isNull() && flgA.toInt() == 3)
      option.palette.setColor(QPalette::Text, Qt::blue);
  });
}

}  // namespace

Ttukibetu::Ttukibetu(const core::Scope& scope, QWidget* parent) : QDialog(parent), scope_(scope) {
  setObjectName(QStringLiteral("tukibetu"));
  setWindowTitle(QStringLiteral("月別集計"));

  // Index 0 is movement and 1 is cumulative; post() maps the index to the books::monthly mode.
  RadioGroup1 =
      new widgets::RadioGroup(QStringLiteral("RadioGroup1"), QString(),
                              {QStringLiteral("月別増減"), QStringLiteral("月別累計")}, this, 2);
  RadioGroup1->setItemIndex(0);
  RadioGroup2 =
      new widgets::RadioGroup(QStringLiteral("RadioGroup2"), QStringLiteral("０円科目の表示"),
                              {QStringLiteral("する"), QStringLiteral("しない")}, this, 2);
  RadioGroup2->setItemIndex(0);
  CheckBox1 = form::checkBox(QStringLiteral("CheckBox1"), QStringLiteral("増減＋繰越額"));
  // Hidden at first; PageControl1Change shows it only on the second tab in movement mode.
  CheckBox1->setVisible(false);
  Button2 = form::button(QStringLiteral("Button2"), QStringLiteral("印　　刷"), nullptr,
                         form::kQtDefault);
  Button3 = form::button(QStringLiteral("Button3"), QStringLiteral("エクセル出力"), nullptr,
                         form::kQtDefault);
  Button1 =
      form::button(QStringLiteral("Button1"), QStringLiteral("閉じる"), nullptr, form::kQtDefault);
  // Printing stays off until a posting succeeds; post() sets it from posted_.
  Button2->setEnabled(false);

  PageControl1 = form::named(new QTabWidget, QStringLiteral("PageControl1"));
  TabSheet1 = form::named(new QWidget, QStringLiteral("TabSheet1"));
  TabSheet2 = form::named(new QWidget, QStringLiteral("TabSheet2"));
  TabSheet3 = form::named(new QWidget, QStringLiteral("TabSheet3"));
  DBGrid1 = form::named(new TLibXGrid(TabSheet1), QStringLiteral("DBGrid1"));
  DBGrid2 = form::named(new TLibXGrid(TabSheet2), QStringLiteral("DBGrid2"));
  DBGrid3 = form::named(new TLibXGrid(TabSheet3), QStringLiteral("DBGrid3"));
  (new QVBoxLayout(TabSheet1))->addWidget(DBGrid1);
  (new QVBoxLayout(TabSheet2))->addWidget(DBGrid2);
  (new QVBoxLayout(TabSheet3))->addWidget(DBGrid3);
  // The tab captions are left empty here; showEvent fills them from the open data set.
  PageControl1->addTab(TabSheet1, QString());
  PageControl1->addTab(TabSheet2, QString());
  PageControl1->addTab(TabSheet3, QString());

  // grid_ is indexed by tab position, so its order must match the addTab order for activeGrid and
  // openQueries.
  grid_[0] = DBGrid1;
  grid_[1] = DBGrid2;
  grid_[2] = DBGrid3;
  // Each tab chains a query model into a field model into its grid.
  for (int i = 0; i < 3; ++i) {
    query_[i] = new QSqlQueryModel(this);
    fields_[i] = new widgets::FieldModel(this);
    fields_[i]->setSourceModel(query_[i]);
    setUpGrid(grid_[i], fields_[i]);
  }

  auto* top = new QHBoxLayout;
  top->addWidget(RadioGroup1);
  top->addWidget(CheckBox1);
  top->addWidget(RadioGroup2);
  top->addStretch();
  for (QPushButton* b : {Button2, Button3, Button1}) top->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(PageControl1, 1);
  resize(1080, 660);

  connect(RadioGroup1, &widgets::RadioGroup::itemIndexChanged, this, &Ttukibetu::RadioGroup1Click);
  connect(RadioGroup2, &widgets::RadioGroup::itemIndexChanged, this, &Ttukibetu::RadioGroup2Click);
  // The checkbox value goes to the posting, so toggling it posts again just as a mode change does.
  connect(CheckBox1, &QCheckBox::toggled, this, &Ttukibetu::RadioGroup1Click);
  connect(PageControl1, &QTabWidget::currentChanged, this, &Ttukibetu::PageControl1Change);
  connect(Button2, &QPushButton::clicked, this, core::handled(this, &Ttukibetu::Button2Click));
  connect(Button3, &QPushButton::clicked, this, &Ttukibetu::Button3Click);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

// The query models are cleared before the dialog's children are destroyed.
Ttukibetu::~Ttukibetu() { closeQueries(); }

TLibXGrid* Ttukibetu::activeGrid() const { return grid_[PageControl1->currentIndex()]; }

void Ttukibetu::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The posting runs only on the first show, not each time the dialog is shown again.
  if (shown_) return;
  shown_ = true;
  // Without a data module the default title and empty captions stay, but the posting still runs.
  core::runHandler([this] {
    if (hasDM()) {
      const std::shared_ptr<const core::OpenDataSet> ds = DM().dataSet();
      setWindowTitle(core::screenTitle(*ds, QStringLiteral("月別集計"), DM().CurBumonName));
      for (int i = 0; i < 3; ++i)
        PageControl1->setTabText(i, books::monthlyprint::statementCaption(*ds, i));
    }
    post();
    PageControl1Change();
  });
}

void Ttukibetu::post() {
  // The grids' queries are cleared before posting, so they hold no result set while the tables are
  // posted.
  closeQueries();
  const auto mode =
      RadioGroup1->itemIndex() == 1 ? books::monthly::Cumulative : books::monthly::Movement;
  books::monthly::Posting posting(scope_);
  posted_ = posting.run(mode, CheckBox1->isChecked());
  Button2->setEnabled(posted_);
  openQueries();
}

// Rebuilds all three grids from the posted tables; a stopped posting leaves them cleared.
void Ttukibetu::openQueries() {
  if (!posted_) return;  // a stopped posting shows nothing
  const bool all = RadioGroup2->itemIndex() == 0;
  // With "しない" (index 1) only rows with kubun 1 are kept: the first query becomes SELECT * FROM
  // "Mtukibetu" WHERE "FlgB" = 1 AND "kubun" = 1 ORDER BY "code". The third table has no other
  // condition, so it needs its own WHERE.
  const QString zero = all ? QString() : QStringLiteral(" AND \"kubun\" = 1");
  const QString sql[3] = {QStringLiteral("SELECT * FROM \"Mtukibetu\" WHERE \"FlgB\" = 1") + zero +
                              QStringLiteral(" ORDER BY \"code\""),
                          QStringLiteral("SELECT * FROM \"Mtukibetu\" WHERE \"FlgB\" >= 2") + zero +
                              QStringLiteral(" ORDER BY \"code\""),
                          QStringLiteral("SELECT * FROM \"Mtukibetu2\"") +
                              (all ? QString() : QStringLiteral(" WHERE \"kubun\" = 1")) +
                              QStringLiteral(" ORDER BY \"SNo\"")};
  const QString tables[3] = {QStringLiteral("Mtukibetu"), QStringLiteral("Mtukibetu"),
                             QStringLiteral("Mtukibetu2")};
  for (int i = 0; i < 3; ++i) {
    query_[i]->setQuery(sql[i], db::database(db::WWW));
    widgets::FieldModel* f = fields_[i];
    // The column definitions come from the table itself, so the grid follows whatever columns the
    // table has.
    f->setColumnsFromTable(db::WWW, tables[i]);
    const int columns = f->columnCount();
    f->setDisplayLabel(0, i == 2 ? QStringLiteral("連番") : QStringLiteral("コード"));
    // Columns 2 to 17 are hidden and every column from 18 on is shown as a month, formatted
    // "#,###" and labelled with its trimmed name; with 31 columns, 18 to 30 are shown.
    for (int c = 2; c < columns && c < kFirstMonth; ++c) grid_[i]->setColumnHidden(c, true);
    for (int c = kFirstMonth; c < columns; ++c) {
      grid_[i]->setColumnHidden(c, false);
      f->setDisplayFormat(c, QStringLiteral("#,###"));
      f->setDisplayWidth(c, 15);
      f->setDisplayLabel(c, f->columnName(c).trimmed());
    }
    // All rows are fetched before sizing, so column 1 fits every row and not just the first batch
    // fetched.
    grid_[i]->fetchAll();
    grid_[i]->resizeColumnToContents(1);
    // Each month column is as wide as 15 digit zeros in the grid's font, matching the display
    // width of 15.
    for (int c = kFirstMonth; c < columns; ++c)
      grid_[i]->setColumnWidth(c, grid_[i]->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 15);
  }
  DBGrid3->setColumnWidth(0, 50);
}

void Ttukibetu::closeQueries() {
  for (QSqlQueryModel* q : query_) q->clear();
}

// Posting again also re-evaluates the checkbox, whose visibility depends on the mode.
void Ttukibetu::RadioGroup1Click() {
  core::runHandler([this] {
    post();
    PageControl1Change();
  });
}

// The zero-amount choice only changes the WHERE clause, so no new posting is needed.
void Ttukibetu::RadioGroup2Click() {
  core::runHandler([this] {
    closeQueries();
    openQueries();
  });
}

// Hiding the checkbox does not uncheck it, so post() still passes its checked state.
void Ttukibetu::PageControl1Change() {
  CheckBox1->setVisible(PageControl1->currentIndex() == 1 && RadioGroup1->itemIndex() == 0);
}

void Ttukibetu::Button2Click() {
  if (!posted_) return;
  TtukibetuPForm form(scope_, this);
  // The print form opens on the current tab's statement and the screen's mode.
  form.RG3 = PageControl1->currentIndex();
  form.setMode(RadioGroup1->itemIndex());
  form.exec();
}

void Ttukibetu::Button3Click() {
  // The button is off during the export and is enabled again once runHandler returns.
  Button3->setEnabled(false);
  core::runHandler([this] { DBGridToExcel(activeGrid()); });
  Button3->setEnabled(true);
}

// Runs the screen modally and maximised and returns the exec() result.
int books::openMonthlyTotals(const core::Scope& scope, QWidget* parent) {
  Ttukibetu screen(scope, parent);
  screen.setWindowState(screen.windowState() | Qt::WindowMaximized);
  return screen.exec();
}
