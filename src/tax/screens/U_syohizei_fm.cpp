/*
 * Builds the general-method result screen: five tabs, holding the income and expense account
 * totals, the computation page and two journal line lists, under a row of close, print and Excel
 * buttons. The first showing fills every grid from the work tables through fill(), runs Calc() and
 * sets the formula captions from the data set's rates. Calc() gets a result from TaxGeneralCalc
 * for the method chosen in RadioGroup1, writes it into read-only boxes looked up by name in
 * boxes_, shows that method's panel and passes its texts to the computation report loaded in the
 * constructor. Printing previews that report, or a report built for the current tab, headed with
 * the run's period.
 */
#include "tax/screens/U_syohizei_fm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/session/TDM.h"
#include "core/tables/Work_WTBL9_general.h"
#include "core/tables/Work_WTBL9a.h"
#include "core/tables/Work_WTBL9b_general.h"
#include "platform/db/Database.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "platform/report/ReportUnits.h"
#include "platform/text/DisplayFormat.h"
#include "widgets/DBGridToExcel.h"
#include "widgets/FieldModel.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibXGrid.h"
#include "widgets/RadioGroup.h"

using namespace tax;

using namespace tax::syohizeifm;

namespace form = widgets::form;

namespace {

const QColor kGrey = report::colorFromTColor(0x00E0E0E0);
const QColor kYellow = QColor(255, 255, 0);

// Width of every value box; the ratio boxes are made ten narrower than this.
const int kBoxWidth = 104;
// Column widths of the account and totals grids.
const int kCodeWidth = 60;
const int kNameWidth = 180;
const int kAmountWidth = 110;

// Tab indices in the order in which the constructor adds the tabs; excelGrid, PageControl1Change
// and Button2Click all depend on this order.
enum Page { IncomePage = 0, ExpensePage = 1, ComputationPage = 2, Lines1Page = 3, Lines2Page = 4 };

// Only the Base role is changed, which tints the box's text area and keeps its other colours.
void paint(QLineEdit* box, const QColor& colour) {
  QPalette p = box->palette();
  p.setColor(QPalette::Base, colour);
  box->setPalette(p);
}

form::LabelLook centred(bool bold, int fixedWidth = 0) {
  form::LabelLook look;
  look.alignment = Qt::AlignCenter;
  look.bold = bold;
  look.fixedWidth = fixedWidth;
  return look;
}
// A bold heading, centred over its column.
const form::LabelLook kHeading = centred(true);
// A column heading as wide as the value boxes under it.
const form::LabelLook kBoxHeading = centred(true, kBoxWidth);
// A caption centred under its box.
const form::LabelLook kCentred = centred(false);

}  // namespace

Tsyohizei_fm::Tsyohizei_fm(const core::RunPeriodRequest& run, QWidget* parent)
    : QDialog(parent), run_(run) {
  setObjectName(QStringLiteral("syohizei_fm"));
  setWindowTitle(QStringLiteral("消費税計算（本則）"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);

  BitBtn1 =
      form::button(QStringLiteral("BitBtn1"), QStringLiteral("閉じる"), nullptr, form::kQtDefault);
  Button2 = form::button(QStringLiteral("Button2"), QStringLiteral("印    刷"), nullptr,
                         form::kQtDefault);
  // Panel2 holds the Excel button. It is hidden at start because the computation tab is the one
  // first shown, and PageControl1Change shows it on every other tab.
  Panel2 = new QWidget;
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Button1 = form::button(QStringLiteral("Button1"), QStringLiteral("エクセル出力"), Panel2,
                         form::kQtDefault);
  auto* panel2Layout = new QHBoxLayout(Panel2);
  panel2Layout->setContentsMargins(0, 0, 0, 0);
  panel2Layout->addWidget(Button1);
  Panel2->hide();

  auto* top = new QHBoxLayout;
  top->addWidget(BitBtn1);
  top->addWidget(Button2);
  top->addWidget(Panel2);
  top->addStretch(1);

  PageControl1 = new QTabWidget;
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  // makeAccountPage assigns both grid pointers through its reference parameters.
  PageControl1->addTab(makeAccountPage(LibXGrid4, LibXGrid1, "LibXGrid4", "LibXGrid1"),
                       QStringLiteral("収入科目の集計"));
  PageControl1->addTab(makeAccountPage(LibXGrid5, LibXGrid3, "LibXGrid5", "LibXGrid3"),
                       QStringLiteral("支出科目の集計"));
  PageControl1->addTab(makeComputationPage(), QStringLiteral("消費税計算"));
  LibXGrid2 = newGrid("LibXGrid2", g2_);
  PageControl1->addTab(LibXGrid2, QStringLiteral("仕訳明細一覧１"));
  LibXGrid6 = newGrid("LibXGrid6", g6_);
  PageControl1->addTab(LibXGrid6, QStringLiteral("仕訳明細一覧２"));
  // Set before the currentChanged connection below, so PageControl1Change does not run during
  // construction.
  PageControl1->setCurrentIndex(ComputationPage);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(PageControl1, 1);

  computation_ = std::make_unique<report::Report>();
  // The computation template is loaded only here; Calc later sets its texts, and Button2Click
  // renews its head before each preview.
  core::runHandler([this] { load(*computation_, computationTemplate()); });

  // Maximised; 1024 × 710 when restored.
  resize(1024, 710);
  setWindowState(Qt::WindowMaximized);

  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button1, &QPushButton::clicked, this, &Tsyohizei_fm::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &Tsyohizei_fm::Button2Click);
  connect(PageControl1, &QTabWidget::currentChanged, this, &Tsyohizei_fm::PageControl1Change);
  // RadioGroup1 is created by makeComputationResult during the addTab calls above, so it already
  // exists when this connection is made.
  connect(RadioGroup1, &widgets::RadioGroup::itemIndexChanged, this,
          &Tsyohizei_fm::RadioGroup1Click);
}

Tsyohizei_fm::~Tsyohizei_fm() {
  // The queries close with the screen.
  for (GridModels* m : {&g1_, &g2_, &g3_, &g4_, &g5_, &g6_})
    if (m->query) m->query->clear();
}

TLibXGrid* Tsyohizei_fm::newGrid(const char* name, GridModels& models) {
  auto* grid = new TLibXGrid;
  grid->setObjectName(QString::fromUtf8(name));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Each grid gets its own query model under a FieldModel proxy, both owned by the dialog; fill
  // later sets the query and puts labels and formats on the proxy.
  models.query = new QSqlQueryModel(this);
  models.fields = new widgets::FieldModel(this);
  models.fields->setSourceModel(models.query);
  grid->setModel(models.fields);
  return grid;
}

QWidget* Tsyohizei_fm::makeAccountPage(TLibXGrid*& totals, TLibXGrid*& accounts,
                                       const char* totalsName, const char* accountsName) {
  // The page kind is decided by the totals grid's name: "LibXGrid4" takes the income models g4_
  // and g1_, and any other name takes the expense models g5_ and g3_.
  const bool income = QByteArray(totalsName) == "LibXGrid4";
  totals = newGrid(totalsName, income ? g4_ : g5_);
  accounts = newGrid(accountsName, income ? g1_ : g3_);
  // The totals grid has no scroll bars of its own; alignTotals later fixes its height to a single
  // row.
  totals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  totals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The sums scroll sideways with the accounts.
  connect(accounts->horizontalScrollBar(), &QScrollBar::valueChanged, totals->horizontalScrollBar(),
          &QScrollBar::setValue);
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(totals);
  layout->addWidget(accounts, 1);
  return page;
}

QLineEdit* Tsyohizei_fm::newBox(const QString& name) {
  form::BoxLook look;
  look.width = kBoxWidth;
  look.readOnly = true;
  look.alignment = Qt::AlignRight | Qt::AlignVCenter;
  QLineEdit* e = form::edit(name, look);
  // Each box starts at "0" and is registered by name in boxes_, which is how setBox and box() find
  // it. A second box with the same name would replace the first in the map.
  e->setText(QStringLiteral("0"));
  boxes_.insert(name, e);
  return e;
}

QLabel* Tsyohizei_fm::newLabel(const QString& name, const QString& t) {
  QLabel* l = form::label(name, t);
  QFont f = l->font();
  // Formula captions are drawn at nine tenths of the default point size and registered in labels_,
  // so showEvent can set their texts by name.
  f.setPointSizeF(f.pointSizeF() * 0.9);
  l->setFont(f);
  labels_.insert(name, l);
  return l;
}

QWidget* Tsyohizei_fm::makeComputationPage() {
  QVBoxLayout* left = makeComputationBasis();
  QVBoxLayout* right = makeComputationResult();

  auto* content = new QWidget;
  auto* h = new QHBoxLayout(content);
  h->addLayout(left);
  h->addSpacing(16);
  h->addLayout(right, 1);

  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("TabSheet3"));
  // The page scrolls when the window is smaller than the two blocks side by side.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(content);
  return scroll;
}

// Left: the base amounts, the ratios and the notes.
QVBoxLayout* Tsyohizei_fm::makeComputationBasis() {
  auto* base = new QGroupBox(QStringLiteral("計算基礎データ"));
  auto* g = new QGridLayout(base);
  int row = 0;
  // Row 0 holds the column headings. line() advances row before placing its widgets, so each call
  // takes the next row.
  g->addWidget(form::label({}, QStringLiteral("標準"), kHeading), row, 1);
  g->addWidget(form::label({}, QStringLiteral("軽減"), kHeading), row, 2);
  const auto line = [&](const QString& caption, const QString& std, const QString& reduced) {
    ++row;
    g->addWidget(form::caption(caption), row, 0);
    g->addWidget(newBox(std), row, 1);
    // An empty reduced name leaves column 2 empty; for example, aa0 and aa4 have only a standard
    // box.
    if (!reduced.isEmpty()) g->addWidget(newBox(reduced), row, 2);
  };
  g->addWidget(form::label({}, QStringLiteral("収入・売上"), kHeading), ++row, 0, Qt::AlignLeft);
  line(caption::kNonTaxable, QStringLiteral("aa0"), {});
  line(caption::kTaxableSales, QStringLiteral("aa1"), QStringLiteral("aa1gen"));
  line(QStringLiteral("税抜(1b)"), QStringLiteral("aa1a"), QStringLiteral("aa1agen"));
  g->addWidget(form::caption(QStringLiteral("課税仕入れに係わる特定収入")), ++row, 0, 1, 3);
  line(caption::kItemisedIncome, QStringLiteral("aa7"), QStringLiteral("aa7gen"));
  line(caption::kDesignated, QStringLiteral("aa3"), QStringLiteral("aa3gen"));
  line(caption::kUndesignated, QStringLiteral("aa4"), {});
  g->addWidget(form::label({}, QStringLiteral("支出・仕入"), kHeading), ++row, 0, Qt::AlignLeft);
  line(caption::kTaxablePurchases, QStringLiteral("bb1"), QStringLiteral("bb1gen"));
  line(caption::kItemisedPurchases, QStringLiteral("bb6"), QStringLiteral("bb6gen"));

  auto* ratios = new QGroupBox;
  auto* rg = new QGridLayout(ratios);
  struct Ratio {
    const char* caption;
    int first;  // E1, E4, E7
    const char* numerator;
    const char* denominator;
  };
  // Each ratio takes three consecutive boxes: for X, first = 1 gives E1 (percent), E2 (numerator)
  // and E3 (denominator); Y uses E4 to E6 and Z uses E7 to E9. Calc fills these from r.X, r.Y, r.Z
  // and r.E2 … r.E9.
  const Ratio rs[] = {{"課税売上割合（X)", 1, "(1b)", "(0)+(1b)"},
                      {"特定収入割合(Y)", 4, "(2)+(3)+(4)", "(0)+(1b)+(2)+(3)+(4)"},
                      {"調整割合(Z)", 7, "(4)", "(0)+(1b)+(4)"}};
  int r = 0;
  for (const Ratio& x : rs) {
    rg->addWidget(form::caption(QString::fromUtf8(x.caption)), r, 0);
    QLineEdit* percent = newBox(QStringLiteral("E%1").arg(x.first));
    QLineEdit* numerator = newBox(QStringLiteral("E%1").arg(x.first + 1));
    QLineEdit* denominator = newBox(QStringLiteral("E%1").arg(x.first + 2));
    for (QLineEdit* e : {percent, numerator, denominator}) e->setFixedWidth(kBoxWidth - 10);
    // The percent box starts grey; Calc repaints it grey or yellow according to the result.
    paint(percent, kGrey);
    rg->addWidget(percent, r, 1);
    rg->addWidget(form::caption(QStringLiteral("＝")), r, 2);
    rg->addWidget(numerator, r, 3);
    rg->addWidget(form::caption(QStringLiteral("／")), r, 4);
    rg->addWidget(denominator, r, 5);
    rg->addWidget(form::caption(QStringLiteral("×１００")), r, 6);
    QLabel* n = form::label({}, QString::fromUtf8(x.numerator), kCentred);
    QLabel* d = form::label({}, QString::fromUtf8(x.denominator), kCentred);
    rg->addWidget(n, r + 1, 3);
    rg->addWidget(d, r + 1, 5);
    // Each ratio takes two grid rows: the boxes, and under them the numerator and denominator
    // captions.
    r += 2;
  }

  form::LabelLook wrapped;
  wrapped.wordWrap = true;
  QLabel* notes = form::label(
      QString(),
      QStringLiteral(
          "注）\n"
          "課税売上割合(X)・・・95％以上の場合はX=１として右側の計算をします。\n"
          "特定収入割合(Y)・・・5％超か否かの計算です。右側①～⑤には直接使用しません。\n\n"
          "【ご注意】\n"
          "この消費税計算は法人内部での運用資料として活用してください。\n"
          "納税などは税理士さんのご指導の下でおこなってください。"),
      wrapped);

  auto* left = new QVBoxLayout;
  left->addWidget(base);
  left->addWidget(ratios);
  left->addWidget(notes);
  left->addStretch(1);
  return left;
}

// Right: the method, the taxable base, ① … ⑤ by method, ⑥ … ⑧.
QVBoxLayout* Tsyohizei_fm::makeComputationResult() {
  RadioGroup1 = new widgets::RadioGroup(QStringLiteral("RadioGroup1"), caption::kMethodChoice,
                                        methodItems(), nullptr, 2);
  // Item 0 is the default; Calc treats index 1 as the itemised method and any other index as lump
  // sum.
  RadioGroup1->setItemIndex(0);

  auto* head = rightGrid(nullptr);
  head->addWidget(form::label({}, QStringLiteral("標準"), kBoxHeading), 0, 1, Qt::AlignRight);
  head->addWidget(form::label({}, QStringLiteral("軽減"), kBoxHeading), 0, 2, Qt::AlignRight);
  int r = 1;
  addLine(head, r, caption::kBase, QStringLiteral("F10"), QStringLiteral("F10gen"));

  Panel4 = makeMethodAPanel();
  Panel3 = makeMethodBPanel();
  // Panel3 is the itemised panel. Both panels sit in the same place, and Calc shows exactly one of
  // them.
  Panel3->hide();

  auto* tail = rightGrid(nullptr);
  r = 0;
  addLine(tail, r, caption::kLine6, QStringLiteral("E21"), QStringLiteral("E21gen"));
  // The label names come with empty texts; showEvent fills them from formulaCaptions under the
  // same names.
  addLine(tail, r, caption::kLine7, QStringLiteral("E22"), QStringLiteral("E22gen"),
          {QStringLiteral("Label29"), {}, QStringLiteral("Label30"), {}});
  addLine(tail, r, caption::kLine8, QStringLiteral("E23"), QStringLiteral("E23gen"));

  auto* right = new QVBoxLayout;
  right->addWidget(RadioGroup1);
  right->addLayout(head);
  right->addWidget(Panel4);
  right->addWidget(Panel3);
  right->addLayout(tail);
  right->addStretch(1);
  return right;
}

QGridLayout* Tsyohizei_fm::rightGrid(QWidget* owner) {
  // The grids of the right block share their column widths, so the boxes of
  // the base, of both method panels and of ⑥ … ⑧ line up.
  auto* g = owner ? new QGridLayout(owner) : new QGridLayout;
  g->setContentsMargins(0, 0, 0, 0);
  // Column 0 holds the captions, column 1 the standard boxes and column 2 the reduced boxes;
  // column 3 takes the spare width, so the boxes stay at the left.
  g->setColumnMinimumWidth(0, 300);
  g->setColumnMinimumWidth(1, 110);
  g->setColumnMinimumWidth(2, 200);
  g->setColumnStretch(3, 1);
  return g;
}

void Tsyohizei_fm::addLine(QGridLayout* g, int& row, const QString& caption, const QString& std,
                           const QString& reduced, const Formulas& formulas) {
  // row is passed by reference. A line without formula captions takes one grid row and a line with
  // either caption takes two, so the next call starts below it.
  g->addWidget(form::caption(caption), row, 0);
  g->addWidget(newBox(std), row, 1, Qt::AlignRight);
  if (!reduced.isEmpty()) g->addWidget(newBox(reduced), row, 2, Qt::AlignRight);
  ++row;
  // Formula captions under their boxes.
  if (formulas.std.isEmpty() && formulas.reduced.isEmpty()) return;
  if (!formulas.std.isEmpty())
    g->addWidget(newLabel(formulas.std, formulas.stdText), row, 0, 1, 2, Qt::AlignRight);
  if (!formulas.reduced.isEmpty())
    g->addWidget(newLabel(formulas.reduced, formulas.reducedText), row, 2, Qt::AlignRight);
  ++row;
}

QWidget* Tsyohizei_fm::makeMethodAPanel() {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("Panel4"));
  QGridLayout* g = rightGrid(panel);
  // Panel4 has a heading row at 0, so its lines start at row 1; Panel3 has no heading and starts
  // at row 0.
  g->addWidget(form::label({}, QStringLiteral("軽減８％"), kBoxHeading), 0, 2, Qt::AlignRight);
  int r = 1;
  addLine(g, r, caption::kLine1, QStringLiteral("F11"), QStringLiteral("F11gen"),
          {QStringLiteral("Label11"), {}, QStringLiteral("Label27"), {}});
  addLine(g, r, caption::kLine2A, QStringLiteral("F12"), QStringLiteral("F12gen"),
          {QStringLiteral("Label12"), {}, QStringLiteral("Label28"), {}});
  addLine(g, r, caption::kLine3A, QStringLiteral("F13"), QStringLiteral("F13gen"),
          {QStringLiteral("Label13"), {}, QStringLiteral("Label39"), {}});
  addLine(g, r, caption::kLine4, QStringLiteral("F14"), QStringLiteral("F14gen"),
          {QStringLiteral("Label14"), QStringLiteral("( ② - ③ ) * [Z]"), QStringLiteral("Label40"),
           QStringLiteral("( ② - ③ ) × [Z]")});
  addLine(g, r, caption::kLine5, QStringLiteral("F15"), QStringLiteral("F15gen"));
  return panel;
}

QWidget* Tsyohizei_fm::makeMethodBPanel() {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("Panel3"));
  QGridLayout* g = rightGrid(panel);
  int r = 0;
  const QString indent = QStringLiteral("　　");
  const auto gen = [](const char* box) { return QString::fromUtf8(box) + QStringLiteral("gen"); };
  addLine(g, r, caption::kLine1, QStringLiteral("E11"), gen("E11"),
          {QStringLiteral("Label41"), {}, QStringLiteral("Label42"), {}});
  addLine(g, r, caption::kLine2B, QStringLiteral("E12"), gen("E12"));
  addLine(g, r, indent + caption::kItemisedPart, QStringLiteral("E12b"), gen("E12b"));
  addLine(g, r, indent + caption::kApportionedPart, QStringLiteral("E12a"), gen("E12a"));
  addLine(g, r, caption::kLine3B, QStringLiteral("E13"), gen("E13"));
  addLine(g, r, indent + caption::kItemisedPart, QStringLiteral("E13b"), gen("E13b"));
  addLine(g, r, indent + caption::kApportionedPart, QStringLiteral("E13a"), gen("E13a"));
  // E14 has no reduced box, so the itemised branch of Calc sets no E14gen.
  addLine(g, r, caption::kLine4, QStringLiteral("E14"), {});
  addLine(g, r, caption::kLine5, QStringLiteral("E15"), gen("E15"));
  return panel;
}

void Tsyohizei_fm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first showing opens the queries, computes and sets the captions.
  if (shown_) return;
  shown_ = true;
  core::runHandler([this] {
    openQueries();
    Calc();
    // labels_.value(name) is dereferenced directly, so every name that formulaCaptions returns
    // must be one created through newLabel.
    for (const auto& [name, t] : formulaCaptions(TaxGeneralCalc::ratesOf(DM().dataSet()->rates)))
      labels_.value(name)->setText(t);
  });
}

void Tsyohizei_fm::fill(TLibXGrid* grid, GridModels& models, const QString& sql,
                        const QString& table, const std::vector<Column>& columns) {
  QSqlQuery q(db::database(db::WWW));
  // A failed query throws DbError carrying the error text and the SQL, which leaves the model on
  // its earlier query.
  if (!q.exec(sql)) throw db::DbError(q.lastError().text(), sql);
  models.query->setQuery(std::move(q));
  // Column kinds come from the table's definition, while headings are applied by position, so the
  // SQL's column order must follow columns.
  models.fields->setColumnsFromTable(db::WWW, table);
  for (int c = 0; c < int(columns.size()); ++c) {
    models.fields->setDisplayLabel(c, columns[c].heading);
    const db::ColumnKind kind = models.fields->columnInfo(c).kind;
    // Money columns are shown with thousands grouping; date columns get the short form only in
    // LibXGrid2.
    if (kind == db::ColumnKind::Money) models.fields->setDisplayFormat(c, QStringLiteral("#,#"));
    if (kind == db::ColumnKind::Date && grid == LibXGrid2)
      models.fields->setDisplayFormat(c, QStringLiteral("yy/mm/dd"));
  }
  // All rows are fetched before the widths are set, so resizeColumnsToContents measures every row.
  grid->fetchAll();
  // The two account grids get fixed widths, which alignTotals repeats in the totals grids above
  // them.
  if (grid == LibXGrid1 || grid == LibXGrid3) {
    grid->setColumnWidth(0, kCodeWidth);
    grid->setColumnWidth(1, kNameWidth);
    for (int c = 2; c < int(columns.size()); ++c) grid->setColumnWidth(c, kAmountWidth);
  } else {
    grid->resizeColumnsToContents();
  }
}

void Tsyohizei_fm::openQueries() {
  openAccountQuery();
  fill(LibXGrid4, g4_, totalsSql(1, incomeTotalColumns()),
       core::tables::work::WTBL9a::kTable.name(), incomeTotalColumns());
  fill(LibXGrid5, g5_, totalsSql(0, expenseTotalColumns()),
       core::tables::work::WTBL9a::kTable.name(), expenseTotalColumns());
  // Run after both totals fills, because the fixed height uses the height of the totals grid's
  // first row.
  alignTotals(LibXGrid4, incomeTotalColumns(), incomeAccountColumns());
  alignTotals(LibXGrid5, expenseTotalColumns(), expenseAccountColumns());
  fill(LibXGrid2, g2_, lineList1Sql(&lineList1Columns()),
       core::tables::work::WTBL9b_general::kTable.name(), lineList1Columns());
  fill(LibXGrid6, g6_, lineList2Sql(&lineList2Columns()),
       core::tables::work::WTBL9_general::kTable.name(), lineList2Columns());
}

void Tsyohizei_fm::alignTotals(TLibXGrid* totals, const std::vector<Column>& columns,
                               const std::vector<Column>& accounts) {
  // The sums stand under the same amounts of the account grid: code and name
  // columns as wide as the account grid's, each run of empty columns as wide
  // as the account columns between its neighbours.
  const auto accountAt = [&](const QString& field) {
    for (int c = 0; c < int(accounts.size()); ++c)
      if (accounts[c].field == field) return c;
    return -1;
  };
  const int n = int(columns.size());
  totals->setColumnWidth(0, kCodeWidth);
  totals->setColumnWidth(1, kNameWidth);
  for (int c = 2; c < n;) {
    if (!columns[c].field.isEmpty()) {
      totals->setColumnWidth(c++, kAmountWidth);
      continue;
    }
    int end = c;
    while (end < n && columns[end].field.isEmpty()) ++end;
    // Example: totals columns [code, name, A, empty, empty, B] with A at account column 2 and B at
    // 6: before = 2 and after = 6, so the three account columns between them (3 × 110 = 330) are
    // shared by the two empty columns at 165 each.
    const int before = accountAt(columns[c - 1].field);
    // A run of empty columns that reaches the last column takes the width of one account column,
    // shared among its columns.
    const int after = end < n ? accountAt(columns[end].field) : before + 1;
    const int width = std::max(0, after - before - 1) * kAmountWidth / (end - c);
    for (; c < end; ++c) totals->setColumnWidth(c, width);
  }
  // The height of the header, one row and the two frames, so exactly one row of sums shows.
  totals->setFixedHeight(totals->horizontalHeader()->height() + totals->rowHeight(0) +
                         2 * totals->frameWidth());
}

void Tsyohizei_fm::openAccountQuery() {
  // Both account grids show the account query, each with its own columns.
  fill(LibXGrid1, g1_, tax::syohizeifm::accountSql(accountSide_, &incomeAccountColumns()),
       core::tables::work::WTBL9a::kTable.name(), incomeAccountColumns());
  fill(LibXGrid3, g3_, tax::syohizeifm::accountSql(accountSide_, &expenseAccountColumns()),
       core::tables::work::WTBL9a::kTable.name(), expenseAccountColumns());
}

// The SQL of the current side without a column list, used to bind the account list report.
QString Tsyohizei_fm::accountSql() const { return tax::syohizeifm::accountSql(accountSide_); }

void Tsyohizei_fm::setBox(const QString& name, double value) {
  setBoxText(name, fmt::format(QStringLiteral("%.0n"), {value}));
}

void Tsyohizei_fm::setBoxText(const QString& name, const QString& t) {
  // Names with no registered box are skipped, so a result that has no box in this layout is not
  // shown.
  if (QLineEdit* b = boxes_.value(name)) b->setText(t);
}

void Tsyohizei_fm::Calc() {
  core::runHandler([this] {
    const auto method = RadioGroup1->itemIndex() == 1 ? TaxGeneralCalc::Method::Itemised
                                                      : TaxGeneralCalc::Method::LumpSum;
    result_ = TaxGeneralCalc::run(TaxGeneralCalc::readSums(1), TaxGeneralCalc::readSums(0),
                                  TaxGeneralCalc::ratesOf(DM().dataSet()->rates), method);
    const TaxGeneralCalc::Result& r = result_;
    const TaxGeneralCalc::Lines& s = r.standard;
    const TaxGeneralCalc::Lines& k = r.reducedLines;

    // Line ① goes to both F11 and E11, so either panel shows it; the base and lines ⑥ … ⑧ sit
    // outside the panels and are set for both methods.
    const std::pair<const char*, double> amounts[] = {
        {"aa0", r.aa0},         {"aa1", r.aa1},       {"aa1gen", r.aa1gen}, {"aa1a", r.aa1a},
        {"aa1agen", r.aa1agen}, {"aa7", r.aa7},       {"aa7gen", r.aa7gen}, {"aa3", r.aa3},
        {"aa3gen", r.aa3gen},   {"aa4", r.aa4},       {"bb1", r.bb1},       {"bb1gen", r.bb1gen},
        {"bb6", r.bb6},         {"bb6gen", r.bb6gen}, {"E2", r.E2},         {"E3", r.E3},
        {"E5", r.E5},           {"E6", r.E6},         {"E8", r.E8},         {"E9", r.E9},
        {"F10", s.base},        {"F10gen", k.base},   {"F11", s.t1},        {"F11gen", k.t1},
        {"E11", s.t1},          {"E11gen", k.t1},     {"E21", s.t6},        {"E21gen", k.t6},
        {"E22", s.t7},          {"E22gen", k.t7},     {"E23", s.t8},        {"E23gen", k.t8}};
    for (const auto& [name, v] : amounts) setBox(QString::fromUtf8(name), v);

    // Ratios as computed, in percent.
    const auto percent = [](long long ratio) {
      // The ratio is divided by 100 and shown with five decimals; for example, 9512 shows as
      // 95.12000.
      return fmt::format(QStringLiteral("%.5f"), {double(ratio) / 100.0});
    };
    setBoxText(QStringLiteral("E1"), percent(r.X));
    setBoxText(QStringLiteral("E4"), percent(r.Y));
    setBoxText(QStringLiteral("E7"), percent(r.Z));
    // X's box turns yellow when wholeDeduction is false; Y's and Z's boxes turn yellow together
    // when specificIncome is set.
    paint(box(QStringLiteral("E1")), r.wholeDeduction ? kGrey : kYellow);
    paint(box(QStringLiteral("E4")), r.specificIncome ? kYellow : kGrey);
    paint(box(QStringLiteral("E7")), r.specificIncome ? kYellow : kGrey);

    const bool itemised = method == TaxGeneralCalc::Method::Itemised;
    // Only the chosen method's boxes are rewritten; the other panel's boxes keep their earlier
    // values but are hidden below.
    if (itemised) {
      const std::pair<const char*, double> b[] = {
          {"E12", s.t2},      {"E12a", s.t2a},    {"E12b", s.t2b},    {"E13", s.t3},
          {"E13a", s.t3a},    {"E13b", s.t3b},    {"E14", s.t4},      {"E15", s.t5},
          {"E12gen", k.t2},   {"E12agen", k.t2a}, {"E12bgen", k.t2b}, {"E13gen", k.t3},
          {"E13agen", k.t3a}, {"E13bgen", k.t3b}, {"E15gen", k.t5}};
      for (const auto& [name, v] : b) setBox(QString::fromUtf8(name), v);
    } else {
      const std::pair<const char*, double> a[] = {
          {"F12", s.t2},    {"F13", s.t3},    {"F14", s.t4},    {"F15", s.t5},
          {"F12gen", k.t2}, {"F13gen", k.t3}, {"F14gen", k.t4}, {"F15gen", k.t5}};
      for (const auto& [name, v] : a) setBox(QString::fromUtf8(name), v);
    }
    Panel4->setVisible(!itemised);
    Panel3->setVisible(itemised);

    // The chosen method's caption goes into the report texts, so the printed computation follows
    // the radio group.
    for (const auto& [name, t] : computationTexts(r, methodItems().value(RadioGroup1->itemIndex())))
      setReportText(*computation_, name, t);
  });
}

// Changing the method recomputes everything, including the report texts.
void Tsyohizei_fm::RadioGroup1Click() { Calc(); }

void Tsyohizei_fm::PageControl1Change(int page) {
  core::runHandler([this, page] {
    // Panel2 is shown first and hidden again only on the computation page, so the line-list tabs
    // also keep the Excel button.
    Panel2->show();
    if (page == IncomePage) accountSide_ = 1;
    if (page == ExpensePage) accountSide_ = 0;
    if (page == ComputationPage) Panel2->hide();
    // The account query is reopened on every tab change; on the line-list tabs accountSide_ keeps
    // its last value.
    openAccountQuery();
  });
}

TLibXGrid* Tsyohizei_fm::excelGrid() const {
  switch (PageControl1->currentIndex()) {
    case IncomePage:
      return LibXGrid1;
    case ExpensePage:
      return LibXGrid3;
    case Lines1Page:
      return LibXGrid2;
    case Lines2Page:
      return LibXGrid6;
    default:
      // The computation page has no grid, so Button1Click does nothing there.
      return nullptr;
  }
}

void Tsyohizei_fm::Button1Click() {
  core::runHandler([this] {
    if (TLibXGrid* grid = excelGrid()) DBGridToExcel(grid);
  });
}

namespace {

// The title and the period of the run shown.
void setHead(report::Report& r, const QString& title, const core::RunPeriodRequest& run) {
  // The head uses the period passed to the screen, not one reread from the print head.
  setReportHead(r, title, *DM().dataSet(), run.from, run.to);
  r.setDepartmentName(DM().CurBumonName);
}

}  // namespace

void Tsyohizei_fm::Button2Click() {
  core::runHandler([this] {
    const int page = PageControl1->currentIndex();
    // The computation report keeps its loaded template and the texts set by Calc; only its head is
    // renewed before each preview.
    if (page == ComputationPage) {
      setHead(*computation_, kComputationTitle, run_);
      report::preview(*computation_, this);
      return;
    }
    report::Report r;
    if (page == IncomePage || page == ExpensePage) {
      load(r, accountListTemplate());
      setHead(r, kAccountListTitle, run_);
      bindAccountList(r, accountSql());
      report::preview(r, this);
      TLibXGrid* grid = page == IncomePage ? LibXGrid1 : LibXGrid3;
      // After the preview, the account grid's current row is moved to the first row when the grid
      // has any rows.
      if (grid->model() && grid->model()->rowCount() > 0)
        grid->setCurrentIndex(grid->model()->index(0, 0));
    } else if (page == Lines1Page) {
      load(r, lineList1Template());
      setHead(r, kLineList1Title, run_);
      bindLineList1(r);
      report::preview(r, this);
    } else if (page == Lines2Page) {
      load(r, lineList2Template());
      setHead(r, kLineList2Title, run_);
      bindLineList2(r);
      report::preview(r, this);
    }
  });
}

int tax::openSyohizeiFm(const core::RunPeriodRequest& run, QWidget* parent) {
  // The screen lives on the stack and runs modally; the close button accepts, so closing that way
  // returns Accepted.
  Tsyohizei_fm screen(run, parent);
  return screen.exec();
}
