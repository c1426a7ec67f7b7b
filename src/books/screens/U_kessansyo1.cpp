/*
 * Shows the financial statements in four tabs, one per statement. Each tab is a TLibXGrid over a
 * FieldModel that wraps a QSqlQueryModel, and the query text, table and columns come from
 * books::statements for that tab on the WWW connection. The first showEvent sets the title and the
 * period label and then reads all four lists. After that, toggling RadioButton1 re-reads only the
 * two account tabs with the new zero-row choice. The buttons hand the current scope or the active
 * tab to the notes editor, the print form, the property inventory, the Excel export and the
 * manual, and the destructor clears every query model.
 */
#include "books/screens/U_kessansyo1.h"
#include "books/screens/ListParts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QVBoxLayout>

#include "books/Statements.h"
#include "books/screens/U_cyuki.h"
#include "books/screens/U_kessansyoPForm.h"
#include "books/screens/U_zaisan.h"
#include "core/services/Handled.h"
#include "core/services/SilentAbort.h"
#include "core/session/ScreenTitle.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "platform/text/DisplayFormat.h"
#include "widgets/DBGridToExcel.h"
#include "widgets/FieldModel.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibMail.h"
#include "widgets/LibXGrid.h"

using namespace books;

namespace {

namespace form = widgets::form;

// The account lists: blue rows of level 3, red rows with sub-accounts (red wins).
void colourRows(TLibXGrid* grid, widgets::FieldModel* fields, int flagColumn) {
  // The styler reads the two flag columns that follow the listed columns: flagColumn for the level
  // and flagColumn + 1 for the sub-account flag, both through the Stored role. For example, with
  // five listed columns it reads columns 5 and 6, and a row with 1 in column 6 is red even when
  // column 5 holds 3.
  grid->setCellStyler([fields, flagColumn](const QModelIndex& index, QStyleOptionViewItem& option) {
    const QVariant flgA = fields->index(index.row(), flagColumn).data(widgets::Stored);
    const QVariant flgD = fields->index(index.row(), flagColumn + 1).data(widgets::Stored);
    if (!flgD.isNull() && flgD.toInt() == 1)
      option.palette.setColor(QPalette::Text, Qt::red);
    else if (!flgA.isNull() && flgA.toInt() == 3)
      option.palette.setColor(QPalette::Text, Qt::blue);
  });
}

}  // namespace

Tkessansyo1::Tkessansyo1(const core::Scope& scope, QWidget* parent)
    : QDialog(parent), scope_(scope) {
  setObjectName(QStringLiteral("kessansyo1"));
  setWindowTitle(QStringLiteral("決算書"));

  Label1 = form::label(QStringLiteral("Label1"));
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);

  PageControl1 = form::named(new QTabWidget, QStringLiteral("PageControl1"));
  const QStringList captions = {QStringLiteral("貸借対照表"), QStringLiteral("収支計算書"),
                                QStringLiteral("ストック式正味財産計算書"),
                                QStringLiteral("次期繰越収支差額の内容")};
  // Each pass builds one tab: a sheet holding its grid, and a query model that the grid sees
  // through its own FieldModel.
  for (int t = 0; t < 4; ++t) {
    auto* sheet = form::named(new QWidget, QStringLiteral("TabSheet%1").arg(t + 1));
    grids_[t] = form::named(new TLibXGrid(sheet), QStringLiteral("LibXGrid%1").arg(t + 1));
    (new QVBoxLayout(sheet))->addWidget(grids_[t]);
    PageControl1->addTab(sheet, captions[t]);
    queries_[t] = new QSqlQueryModel(this);
    fields_[t] = new widgets::FieldModel(this);
    fields_[t]->setSourceModel(queries_[t]);
    TLibXGrid* g = grids_[t];
    g->setModel(fields_[t]);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setWordWrap(false);
    // Only the balance sheet and the income statement tabs carry the two flag columns, so only
    // they get row colours; the same count is used to hide those columns in openLists.
    if (t < 2) {
      const int flags = int(books::statements::listColumns(books::statements::Tab(t)).size());
      colourRows(g, fields_[t], flags);
    }
  }
  // The named members and grids_ refer to the same four grids, so grid(t) and LibXGrid1 to
  // LibXGrid4 are interchangeable.
  LibXGrid1 = grids_[0];
  LibXGrid2 = grids_[1];
  LibXGrid3 = grids_[2];
  LibXGrid4 = grids_[3];

  // RadioButton1 checked means zero-amount rows are shown; openLists reads it as showZero.
  const form::Radios zeroRows = books::zeroRowChoice();
  RadioGroup1 = zeroRows.box;
  RadioButton1 = zeroRows.buttons[0];
  RadioButton2 = zeroRows.buttons[1];

  Button1 = form::button(QStringLiteral("Button1"), QStringLiteral("決算書脚注"), nullptr,
                         form::kQtDefault);
  Button2 = form::button(QStringLiteral("Button2"), QStringLiteral("印　　刷"), nullptr,
                         form::kQtDefault);
  Button3 = form::button(QStringLiteral("Button3"), QStringLiteral("財産目録印刷"), nullptr,
                         form::kQtDefault);
  Button4 = form::button(QStringLiteral("Button4"), QStringLiteral("エクセル出力"), nullptr,
                         form::kQtDefault);
  Button5 = form::button(QStringLiteral("Button5"), QStringLiteral("操作説明"), nullptr,
                         form::kQtDefault);
  Button6 =
      form::button(QStringLiteral("Button6"), QStringLiteral("閉じる"), nullptr, form::kQtDefault);

  auto* top = new QHBoxLayout;
  top->addWidget(Label1);
  top->addWidget(RadioGroup1);
  top->addStretch();
  for (QPushButton* b : {Button1, Button2, Button3, Button4, Button5, Button6}) top->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(PageControl1, 1);
  resize(1080, 660);

  connect(Button1, &QPushButton::clicked, this, &Tkessansyo1::Button1Click);
  // Button1 and Button4 wrap their own work in runHandler inside their slots, so only the other
  // three are wrapped here.
  connect(Button2, &QPushButton::clicked, this, core::handled(this, &Tkessansyo1::Button2Click));
  connect(Button3, &QPushButton::clicked, this, core::handled(this, &Tkessansyo1::Button3Click));
  connect(Button4, &QPushButton::clicked, this, &Tkessansyo1::Button4Click);
  connect(Button5, &QPushButton::clicked, this, core::handled(this, &Tkessansyo1::Button5Click));
  connect(Button6, &QPushButton::clicked, this, &QDialog::accept);
  // The signal fires whenever RadioButton1's state changes either way, so switching to
  // RadioButton2 also re-reads. shown_ prevents a query while the initial choice is set before the
  // first showing.
  connect(RadioButton1, &QRadioButton::toggled, this, [this] {
    if (shown_) core::runHandler([this] { openLists(true); });
  });
}

Tkessansyo1::~Tkessansyo1() { closeLists(); }

// qBound keeps the index within 0 to 3, so an index of -1 from an empty tab widget maps to the
// first grid.
TLibXGrid* Tkessansyo1::grid(int tab) const { return grids_[qBound(0, tab, 3)]; }

int Tkessansyo1::currentTab() const { return PageControl1->currentIndex(); }

void Tkessansyo1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first showing reads the lists; later show events, such as restoring a minimised
  // window, keep what is loaded.
  if (shown_) return;
  shown_ = true;
  core::runHandler([this] {
    setWindowTitle(core::screenTitle(*DM().dataSet(), QStringLiteral("決算書"), DM().CurBumonName));
    // Each date in the short date format ("ddddd").
    const auto shortDate = [](const QDate& date) {
      return fmt::formatDate(QStringLiteral("ddddd"), date);
    };
    Label1->setText(QStringLiteral("%1 ～ %2").arg(shortDate(scope_.from), shortDate(scope_.to)));
    openLists(false);
  });
}

void Tkessansyo1::openLists(bool accountsOnly) {
  // The zero-row choice is read once and applies to every tab re-read in this call.
  const bool showZero = RadioButton1->isChecked();
  // accountsOnly limits the loop to tabs 0 and 1, the only ones whose SQL the zero-row toggle is
  // meant to refresh.
  for (int t = 0; t < (accountsOnly ? 2 : 4); ++t) {
    const auto tab = books::statements::Tab(t);
    queries_[t]->setQuery(books::statements::listSql(tab, showZero), db::database(db::WWW));
    // The column set comes from the statement's table after the query is set. A title or format
    // from listColumns overrides it only where that entry is not empty.
    fields_[t]->setColumnsFromTable(db::WWW, books::statements::listTable(tab));
    const auto columns = books::statements::listColumns(tab);
    for (int c = 0; c < columns.size(); ++c) {
      if (!columns[c].title.isEmpty()) fields_[t]->setDisplayLabel(c, columns[c].title);
      if (!columns[c].format.isEmpty()) fields_[t]->setDisplayFormat(c, columns[c].format);
    }
    if (t < 2) {
      // Hides the two flag columns that colourRows reads, which sit just past the listed columns.
      grids_[t]->setColumnHidden(int(columns.size()), true);
      grids_[t]->setColumnHidden(int(columns.size()) + 1, true);
    }
    // Reads every row at once instead of relying on the model's incremental fetch, so sizing and
    // export see the whole list.
    grids_[t]->fetchAll();
    // The account tabs size column 1, the other tabs column 0.
    grids_[t]->resizeColumnToContents(t < 2 ? 1 : 0);
  }
}

void Tkessansyo1::closeLists() {
  for (QSqlQueryModel* q : queries_) q->clear();
}

void Tkessansyo1::Button1Click() {
  core::runHandler([this] { editStatementNotes(this); });
}

void Tkessansyo1::Button2Click() {
  TkessansyoPForm form(scope_, this);
  form.setStatement(currentTab());
  form.exec();
}

void Tkessansyo1::Button3Click() { openPropertyInventory(scope_, this); }

void Tkessansyo1::Button4Click() {
  // The button stays disabled while the export runs, so a second click cannot start another export
  // of the same grid.
  Button4->setEnabled(false);
  core::runHandler([this] { DBGridToExcel(activeGrid()); });
  Button4->setEnabled(true);
}

void Tkessansyo1::Button5Click() {
  // The address is kept in DM().HelpURL before the viewer opens it.
  DM().HelpURL = books::statements::manualAddress();
  widgets::openHelp(DM().HelpURL);
}

int books::openStatements(const core::Scope& scope, QWidget* parent) {
  Tkessansyo1 screen(scope, parent);
  // Opened maximised and modal. The exec result is returned, and the screen and its queries are
  // released when the function returns.
  screen.setWindowState(screen.windowState() | Qt::WindowMaximized);
  return screen.exec();
}
