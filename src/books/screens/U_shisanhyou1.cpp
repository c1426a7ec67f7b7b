/*
 * Shows the trial balance on two tabs, the balance sheet and the income statement, for the scope
 * the screen was given or chose later. On the first show, refresh() fills the period head, checks
 * the carry-overs, sets the footer totals and opens both lists. Each list is an SQL query on the
 * WWW database, wrapped in a FieldModel that adds labels, formats and header colours, and shown in
 * a TLibXGrid that colours cells by two hidden flag columns. The buttons open the period dialog,
 * the sub-account and description screens, the print form, the spreadsheet export and the help.
 * Each sub-screen is followed by refresh(), which reloads everything from scope_; closeLists()
 * clears both queries before a period change and in the destructor.
 */
#include "books/screens/U_shisanhyou1.h"
#include "books/screens/ListParts.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QVBoxLayout>

#include "books/TrialBalance.h"
#include "books/screens/TrialBalanceOpen.h"
#include "books/screens/U_shisanhyou1PForm.h"
#include "books/screens/U_shisanhyou2.h"
#include "books/screens/U_shisanhyou3.h"
#include "core/services/Handled.h"
#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"
#include "core/services/SilentAbort.h"
#include "core/session/ScreenTitle.h"
#include "core/session/TDM.h"
#include "core/tables/WWW_kamoku.h"
#include "platform/db/Db.h"
#include "widgets/DBGridToExcel.h"
#include "widgets/FieldModel.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibMail.h"
#include "widgets/LibXGrid.h"

using namespace books;

namespace {

// Cell shades for the code, name and closing columns, and their header colours in openList().
const QColor kPaleGreen(0xDF, 0xFF, 0xDF);
const QColor kPaleYellow(0xFF, 0xFF, 0xDF);
const QColor kLime(0x00, 0xFF, 0x00);
const QColor kYellow(0xFF, 0xFF, 0x00);

// The grid column of the closing balance: 5 on the balance sheet tab, 6 on the income statement
// tab. It is used for both the cell shade and the header colour.
int closingColumn(books::trialbalance::Tab tab) {
  return tab == books::trialbalance::BalanceSheet ? 5 : 6;
}

namespace form = widgets::form;

// The boxes the screen fills: read only; totals right-aligned.
const form::BoxLook kShown{.readOnly = true};
const form::BoxLook kTotal{.readOnly = true, .alignment = Qt::AlignRight | Qt::AlignVCenter};
void setUpGrid(TLibXGrid* grid, widgets::FieldModel* fields, books::trialbalance::Tab tab) {
  grid->setModel(fields);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setWordWrap(false);
  // The listed columns come first; the two hidden flag columns follow at positions columns and
  // columns + 1.
  const int columns = int(books::trialbalance::listColumns(tab).size());
  const int closing = closingColumn(tab);
  grid->setCellStyler(
      [fields, columns, closing](const QModelIndex& index, QStyleOptionViewItem& option) {
        // Example on the balance sheet tab: columns 0 and 1 are pale green and column 5 is pale
        // yellow; the text colour is chosen separately below.
        if (index.column() <= 1) option.backgroundBrush = kPaleGreen;
        if (index.column() == closing) option.backgroundBrush = kPaleYellow;
        const QVariant flgA = fields->index(index.row(), columns).data(widgets::Stored);
        const QVariant flgD = fields->index(index.row(), columns + 1).data(widgets::Stored);
        // Red text when the second flag is 1 takes precedence over blue when the first flag is 3;
        // a null flag never colours.
        if (!flgD.isNull() && flgD.toInt() == 1)
          option.palette.setColor(QPalette::Text, Qt::red);
        else if (!flgA.isNull() && flgA.toInt() == 3)
          option.palette.setColor(QPalette::Text, Qt::blue);
      });
}

void openList(QSqlQueryModel* query, widgets::FieldModel* fields, TLibXGrid* grid,
              books::trialbalance::Tab tab, bool showZero) {
  // The zero-row choice is built into the SQL, so changing it needs the query run again.
  query->setQuery(books::trialbalance::listSql(tab, showZero), db::database(db::WWW));
  fields->setColumnsFromTable(db::WWW, core::tables::www::kamoku::kTable.name());
  const auto columns = books::trialbalance::listColumns(tab);
  for (int c = 0; c < columns.size(); ++c) {
    // An empty title or format leaves the column as setColumnsFromTable set it.
    if (!columns[c].title.isEmpty()) fields->setDisplayLabel(c, columns[c].title);
    if (!columns[c].format.isEmpty()) fields->setDisplayFormat(c, columns[c].format);
  }
  // Titles: lime over code and name, yellow over the closing balance (kept by
  // the query model until the list is closed).
  for (int c : {0, 1}) fields->setHeaderData(c, Qt::Horizontal, kLime, Qt::BackgroundRole);
  fields->setHeaderData(closingColumn(tab), Qt::Horizontal, kYellow, Qt::BackgroundRole);
  // The two flag columns are hidden; the cell styler and currentRow() still read them.
  grid->setColumnHidden(int(columns.size()), true);
  grid->setColumnHidden(int(columns.size()) + 1, true);
  // All rows are fetched before column 1 is sized, so the name width fits every row, not just the
  // first ones loaded.
  grid->fetchAll();
  grid->resizeColumnToContents(1);
}

}  // namespace

Tshisanhyou1::Tshisanhyou1(const core::ReportRequest& request, QWidget* parent)
    : QDialog(parent), scope_(request.scope) {
  setObjectName(QStringLiteral("shisanhyou1"));
  setWindowTitle(QStringLiteral("試算表"));

  // Each builder creates widgets that layOut() then places, so layOut() must come last.
  buildPeriod();
  buildLists();
  buildButtons();
  layOut();

  connect(Button1, &QPushButton::clicked, this, core::handled(this, &Tshisanhyou1::Button1Click));
  connect(Button2, &QPushButton::clicked, this, core::handled(this, &Tshisanhyou1::Button2Click));
  connect(Button3, &QPushButton::clicked, this, core::handled(this, &Tshisanhyou1::Button3Click));
  connect(Button4, &QPushButton::clicked, this, core::handled(this, &Tshisanhyou1::Button4Click));
  // Button5 is connected without core::handled, because Button5Click wraps only the export in
  // runHandler and re-enables the button itself.
  connect(Button5, &QPushButton::clicked, this, &Tshisanhyou1::Button5Click);
  connect(Button6, &QPushButton::clicked, this, core::handled(this, &Tshisanhyou1::Button6Click));
  connect(Button7, &QPushButton::clicked, this, &QDialog::accept);
  connect(PageControl1, &QTabWidget::currentChanged, this,
          [this] { core::runHandler([this] { refreshFooter(); }); });
  // Only RadioButton1 is connected: choosing either button of the pair toggles it, so each change
  // reopens the lists once.
  connect(RadioButton1, &QRadioButton::toggled, this,
          [this] { core::runHandler([this] { openLists(); }); });
}

// The period of the computation, read only.
void Tshisanhyou1::buildPeriod() {
  DBEdit1 = form::edit(QStringLiteral("DBEdit1"), kShown);
  DBEdit2 = form::edit(QStringLiteral("DBEdit2"), kShown);
  Label1 = form::label(QStringLiteral("Label1"), QStringLiteral("～"));
  for (QLineEdit* e : {DBEdit1, DBEdit2}) {
    e->setStyleSheet(QStringLiteral("color: white; background: blue; font-weight: bold;"));
    e->setAlignment(Qt::AlignCenter);
    // Wide enough for the longest date of the period ("令和10年12月31日"), in bold.
    QFont bold = e->font();
    bold.setBold(true);
    e->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("令和10年12月31日")) +
                       16);
  }
}

// The two lists, one tab each.
void Tshisanhyou1::buildLists() {
  PageControl1 = form::named(new QTabWidget, QStringLiteral("PageControl1"));
  TabSheet1 = form::named(new QWidget, QStringLiteral("TabSheet1"));
  TabSheet2 = form::named(new QWidget, QStringLiteral("TabSheet2"));
  LibXGrid1 = form::named(new TLibXGrid(TabSheet1), QStringLiteral("LibXGrid1"));
  LibXGrid2 = form::named(new TLibXGrid(TabSheet2), QStringLiteral("LibXGrid2"));
  (new QVBoxLayout(TabSheet1))->addWidget(LibXGrid1);
  (new QVBoxLayout(TabSheet2))->addWidget(LibXGrid2);
  // Without DM the titles are all empty and the default names below are used; otherwise entries 0
  // and 1 of the data set's syohyoMei name the tabs when not empty.
  const std::array<QString, 25> titles =
      hasDM() ? DM().dataSet()->syohyoMei : std::array<QString, 25>{};
  const QString bs = titles[0].isEmpty() ? QStringLiteral("貸借対照表") : titles[0];
  const QString pl = titles[1].isEmpty() ? QStringLiteral("収支計算書") : titles[1];
  // Tab 0 is the balance sheet and tab 1 the income statement; activeGrid(), refreshFooter(),
  // currentRow() and the print form's statement all rely on this order.
  PageControl1->addTab(TabSheet1, bs + QStringLiteral("（試算表）"));
  PageControl1->addTab(TabSheet2, pl + QStringLiteral("（試算表）"));

  query1_ = new QSqlQueryModel(this);
  query2_ = new QSqlQueryModel(this);
  fields1_ = new widgets::FieldModel(this);
  fields2_ = new widgets::FieldModel(this);
  // Each FieldModel sits over its own query; the grids read from the FieldModel, never from the
  // query directly.
  fields1_->setSourceModel(query1_);
  fields2_->setSourceModel(query2_);
  setUpGrid(LibXGrid1, fields1_, books::trialbalance::BalanceSheet);
  setUpGrid(LibXGrid2, fields2_, books::trialbalance::IncomeStatement);
}

// The zero-row choice, the buttons and the footer's totals.
void Tshisanhyou1::buildButtons() {
  const form::Radios zeroRows = books::zeroRowChoice();
  RadioGroup1 = zeroRows.box;
  RadioButton1 = zeroRows.buttons[0];
  RadioButton2 = zeroRows.buttons[1];

  Button1 = form::button(QStringLiteral("Button1"), QStringLiteral("集計期間の変更"), nullptr,
                         form::kQtDefault);
  Button2 =
      form::button(QStringLiteral("Button2"), QStringLiteral("補助科目集計"), nullptr,
                   form::kQtDefault, QStringLiteral("補助科目を付けた科目で実行してください。"));
  Button3 = form::button(
      QStringLiteral("Button3"), QStringLiteral("摘要名集計"), nullptr, form::kQtDefault,
      QStringLiteral("カーソル位置の科目について、「摘要名」別に金額集計します。"));
  Button4 = form::button(QStringLiteral("Button4"), QStringLiteral("印　　刷"), nullptr,
                         form::kQtDefault, QStringLiteral("貸借形式での印刷をします。"));
  Button5 = form::button(QStringLiteral("Button5"), QStringLiteral("エクセル出力"), nullptr,
                         form::kQtDefault);
  Button6 = form::button(QStringLiteral("Button6"), QStringLiteral("試算表について"), nullptr,
                         form::kQtDefault);
  Button7 =
      form::button(QStringLiteral("Button7"), QStringLiteral("閉じる"), nullptr, form::kQtDefault);

  Label3 = form::label(QStringLiteral("Label3"));
  Label4 = form::label(QStringLiteral("Label4"));
  EditEx1 = form::edit(QStringLiteral("EditEx1"), kTotal);
  EditEx2 = form::edit(QStringLiteral("EditEx2"), kTotal);
}

void Tshisanhyou1::layOut() {
  auto* top = new QHBoxLayout;
  top->addWidget(DBEdit1);
  top->addWidget(Label1);
  top->addWidget(DBEdit2);
  top->addWidget(Button1);
  top->addWidget(RadioGroup1);
  top->addStretch();
  for (QPushButton* b : {Button2, Button3, Button4, Button5, Button6, Button7}) top->addWidget(b);

  auto* footer = new QGridLayout;
  footer->addWidget(Label3, 0, 1);
  footer->addWidget(EditEx1, 0, 2);
  footer->addWidget(Label4, 1, 1);
  footer->addWidget(EditEx2, 1, 2);
  footer->setColumnStretch(0, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(footer);
  resize(1080, 660);  // room for a screenful of accounts
}

Tshisanhyou1::~Tshisanhyou1() { closeLists(); }

TLibXGrid* Tshisanhyou1::activeGrid() const {
  return PageControl1->currentIndex() == 0 ? LibXGrid1 : LibXGrid2;
}

void Tshisanhyou1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Loading happens only on the first show; later loads come from refresh() after each button's
  // sub-screen.
  if (shown_) return;
  shown_ = true;
  if (hasDM())
    setWindowTitle(core::screenTitle(*DM().dataSet(), QStringLiteral("試算表"), DM().CurBumonName));
  refresh();
}

void Tshisanhyou1::refresh() {
  core::runHandler([this] {
    showHead();
    // carryOvers_ is computed once per refresh and kept for refreshFooter(), which also runs on
    // every tab change without computing it again.
    carryOvers_ = books::trialbalance::checkCarryOvers();
    refreshFooter();
    openLists();
  });
}

void Tshisanhyou1::showHead() {
  const core::Scope& scope = scope_;
  DBEdit1->setText(DM().dspDate(scope.from, 0));
  DBEdit2->setText(DM().dspDate(scope.to, 0));
}

void Tshisanhyou1::openLists() {
  const bool showZero = RadioButton1->isChecked();
  openList(query1_, fields1_, LibXGrid1, books::trialbalance::BalanceSheet, showZero);
  openList(query2_, fields2_, LibXGrid2, books::trialbalance::IncomeStatement, showZero);
}

void Tshisanhyou1::closeLists() {
  query1_->clear();
  query2_->clear();
}

void Tshisanhyou1::refreshFooter() {
  // The footer follows the current tab: balance-sheet totals on tab 0, income-statement totals on
  // tab 1, both using the same carry-over result.
  const auto f = books::trialbalance::footer(PageControl1->currentIndex() == 0
                                                 ? books::trialbalance::BalanceSheet
                                                 : books::trialbalance::IncomeStatement,
                                             carryOvers_);
  Label3->setText(f.upperLabel);
  Label4->setText(f.lowerLabel);
  EditEx1->setText(books::trialbalance::footerText(f.upper));
  EditEx2->setText(books::trialbalance::footerText(f.lower));
}

bool Tshisanhyou1::currentRow(QVariant& flgA, QVariant& flgD, QString& code, QString& name) const {
  TLibXGrid* grid = activeGrid();
  const QAbstractItemModel* m = grid->model();
  // An empty or missing list gives false, and the callers then open nothing.
  if (!m || m->rowCount() == 0) return false;
  // Without a current index the first row is used.
  const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
  // The flag columns are read at 6 and 7 on tab 0, and at 9 and 10 on tab 1.
  const int n = PageControl1->currentIndex() == 0 ? 6 : 9;
  code = m->index(row, 0).data(widgets::RawText).toString();
  name = m->index(row, 1).data(widgets::RawText).toString();
  flgA = m->index(row, n).data(widgets::Stored);
  flgD = m->index(row, n + 1).data(widgets::Stored);
  return true;
}

void Tshisanhyou1::Button1Click() {
  // The lists are closed before the period dialog opens. refresh() reopens them whether or not the
  // dialog gave a scope; a cancel keeps the old scope_.
  closeLists();
  // The period dialog runs its computation on OK: the figures are then those
  // of its scope.
  if (const std::optional<core::Scope> scope = core::screens().take<core::Scope>(
          QStringLiteral("Tkikan1B"), core::PeriodRequest{}, this))
    scope_ = *scope;
  refresh();
}

void Tshisanhyou1::Button2Click() {
  QVariant flgA, flgD;
  QString code, name;
  if (!currentRow(flgA, flgD, code, name)) return;
  {
    Tshisanhyou2 screen(scope_, this);
    // The sub-account choice is built from the row's second flag and its code.
    screen.setAccount(books::trialbalance::subAccountChoice(flgD, code));
    screen.exec();
  }
  refresh();
}

void Tshisanhyou1::Button3Click() {
  QVariant flgA, flgD;
  QString code, name;
  if (!currentRow(flgA, flgD, code, name)) return;
  // The first flag decides whether the breakdown by description applies; when it does not, the
  // click does nothing and no refresh follows.
  if (!books::trialbalance::descriptionAllowed(flgA)) return;
  {
    Tshisanhyou3 screen(scope_, this);
    screen.Label1->setText(name);
    screen.setAccount(code);
    // A scope with naitori equal to 1 is passed on as setExcludesInternal(true).
    screen.setExcludesInternal(scope_.naitori == 1);
    screen.exec();
  }
  refresh();
}

void Tshisanhyou1::Button4Click() {
  {
    Tshisanhyou1PForm form(scope_, this);
    // The current tab index tells the print form which statement to start with.
    form.setStatement(PageControl1->currentIndex());
    form.exec();
  }
  refresh();
}

void Tshisanhyou1::Button5Click() {
  // The button is disabled during the export and enabled again once runHandler returns.
  Button5->setEnabled(false);
  core::runHandler([this] { DBGridToExcel(activeGrid()); });
  Button5->setEnabled(true);
}

void Tshisanhyou1::Button6Click() {
  // The help address is kept in DM before opening, so HelpURL holds the last help page shown.
  DM().HelpURL = books::trialbalance::manualAddress();
  widgets::openHelp(DM().HelpURL);
}
