/*
 * Shows the general ledger for one account or sub-account from the WTBL2 work table. A
 * StoredRowsModel under a FieldModel feeds a single grid. A LedgerBuilder made for the current
 * scope fills that table (MotoMake for an account, HojoMotoMake for a sub-account) and returns the
 * count and totals for the footer. rebuild releases the grid's rows before building and reopens
 * them afterwards, including when building throws. The screen shares books::state() with the
 * builder and the print code: MotoCode, MotoFlgC, MotoHojo, MotoMode and MotoKind choose what is
 * built. The first showing opens the account picker. The period, correction and all-accounts
 * buttons each rebuild, and allAccounts restores the single-account state when it finishes.
 */
#include "books/screens/U_motocyou.h"

#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "books/ComputedState.h"
#include "books/screens/U_Index.h"
#include "books/screens/U_motocyou_P.h"
#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/services/WaitCursor.h"
#include "core/services/WebAddresses.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/ScreenTitle.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/WWW_hojokamoku.h"
#include "core/tables/WWW_kamoku.h"
#include "core/tables/Work_WTBL2.h"
#include "corescreens/DepartmentScope.h"
#include "pickers/PickerTable.h"
#include "pickers/U_hojo_SEL2.h"
#include "pickers/U_kamoku_SEL.h"
#include "platform/db/Db.h"
#include "widgets/ColumnFit.h"
#include "widgets/DBGridToExcel.h"
#include "widgets/FieldModel.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibMail.h"
#include "widgets/LibXGrid.h"
#include "widgets/StoredRowsModel.h"

using namespace books;

namespace {

namespace wt = core::tables::work::WTBL2;
namespace kamoku = core::tables::aaa::kamoku;
namespace wkamoku = core::tables::www::kamoku;
namespace hojo = core::tables::www::hojokamoku;

// Grid columns: field, title on the screen, label of the spreadsheet export.
struct GridColumn {
  core::tables::Column field;
  const char* title;
  // A null exportLabel hides that column in the spreadsheet export only; the grid still shows it
  // under its title.
  const char* exportLabel;  // nullptr: not exported
};
// The order is the grid's column order, and other code relies on these indices: 1 is the date, 2
// the tax class, 3 to 6 the names and descriptions, 7 to 9 the amounts, 10 FlgT and 12 the own
// sub-account. Index 4 and index 12 share the title 補助科目, but only index 12 is exported.
const GridColumn kGrid[] = {{wt::Denpyou_No, "伝票番号", "伝票番号"},
                            {wt::hizuke, "日付", "日付"},
                            {wt::zei, "税区分", "税区分"},
                            {wt::aitekamoku, "相手科目", "相手科目"},
                            {wt::Bhojokamoku, "補助科目", nullptr},
                            {wt::tekiyou1, "摘要名１", "摘要名１"},
                            {wt::tekiyou2, "摘要名２", "摘要名２"},
                            {wt::Lkingaku, "借　　方", "借方金額"},
                            {wt::Rkingaku, "貸　　方", "貸方金額"},
                            {wt::zandaka, "残　　高", "残高"},
                            {wt::FlgT, "部門コード", "FlgT"},
                            {wt::FlgU, "決算整理", "決算整理"},
                            {wt::Ahojokamoku, "補助科目", "補助科目"}};
// 13 columns; anything from this index onward is one of the hidden fields.
constexpr int kGridColumns = int(std::size(kGrid));
// Must match tekiyou2's position in kGrid, because adjustColumnWidth sizes that column by this
// index.
constexpr int kTekiyou2 = 6;
// Hidden fields after the grid columns.
const core::tables::Column kHidden[] = {wt::SNo, wt::Flg, wt::Sub_No, wt::Bumonmei};

// Shown both when no row is current and when the current row fails correctable.
const QString kNoVoucher = QStringLiteral("選択行には伝票が存在しません。");

// A function-local static that setCsvFileChooser replaces. While it is empty, Button12Click falls
// back to QFileDialog.
Tmotocyou::FileChooser& csvChooser() {
  static Tmotocyou::FileChooser c;
  return c;
}

namespace form = widgets::form;

// The boxes the screen fills: read only; figures right-aligned.
const form::BoxLook kShown{.readOnly = true};
// Amounts are right-aligned; the other read-only boxes keep the default alignment.
const form::BoxLook kFigure{.readOnly = true, .alignment = Qt::AlignRight | Qt::AlignVCenter};

// The names of the grid query's columns, in its order.
QStringList gridColumns() {
  // The 13 grid fields followed by the 4 hidden ones, 17 names in all. These are the query columns
  // that openTable requests and that rowValue reads by name.
  QStringList names;
  for (const GridColumn& c : kGrid) names << c.field.name();
  for (const core::tables::Column& f : kHidden) names << f.name();
  return names;
}

// Labels and formats of a field model over the grid query.
void describe(widgets::FieldModel* fields, bool forExport) {
  // Labels come from forExport: the export label where one exists, otherwise the screen title.
  fields->setColumnsFromTable(db::WWW, books::kTable);
  for (int c = 0; c < kGridColumns; ++c) {
    const GridColumn& g = kGrid[c];
    fields->setDisplayLabel(
        c, QString::fromUtf8(forExport && g.exportLabel ? g.exportLabel : g.title));
  }
  // Column 1 gets the date format, and columns 7 to 9 get thousands separators.
  fields->setDisplayFormat(1, QStringLiteral("yy/mm/dd"));
  fields->setAlignment(2, Qt::AlignCenter);  // 税区分
  for (int c : {7, 8, 9}) fields->setDisplayFormat(c, QStringLiteral("#,###"));
}

}  // namespace

void Tmotocyou::setCsvFileChooser(FileChooser chooser) { csvChooser() = std::move(chooser); }

// A row can be corrected only when it has both a voucher number and a FlgT. For example, a FlgT of
// 999 returns false even when a voucher number is present.
bool Tmotocyou::correctable(const QVariant& voucher, const QVariant& flgT) {
  return !voucher.isNull() && !flgT.isNull() && flgT.toInt() != 999;
}

// The CSV field order and labels differ from the grid's. The CSV adds Sub_No, SNo, Flg, aiteCode,
// Bumonmei and a computed year-month column.
QList<core::TableField> Tmotocyou::csvFields() {
  const auto f = [](const core::tables::Column& column, const char* label) {
    return core::TableField{column.name(), QString::fromUtf8(label)};
  };
  QList<core::TableField> fields = {f(wt::Denpyou_No, "伝票番号"),
                                    f(wt::Sub_No, "枝番号"),
                                    f(wt::hizuke, "日付"),
                                    f(wt::aitekamoku, "相手科目"),
                                    f(wt::Ahojokamoku, "補助科目"),
                                    f(wt::Lkingaku, "借方金額"),
                                    f(wt::Rkingaku, "貸方金額"),
                                    f(wt::zandaka, "残高"),
                                    f(wt::tekiyou1, "摘要名１"),
                                    f(wt::tekiyou2, "摘要名２"),
                                    f(wt::Bhojokamoku, "Bhojokamoku"),
                                    f(wt::SNo, "SNo"),
                                    f(wt::Flg, "Flg")};
  // The year and month of the date, "yyyymm".
  fields << core::TableField{
      QStringLiteral("nengatu"), QStringLiteral("nengatu"),
      QStringLiteral("substr(%1, 1, 4) || substr(%1, 6, 2)").arg(wt::hizuke.sql())};
  fields << f(wt::aiteCode, "aiteCode") << f(wt::Bumonmei, "Bumonmei") << f(wt::zei, "税区分")
         << f(wt::FlgT, "FlgT") << f(wt::FlgU, "決算整理");
  return fields;
}

Tmotocyou::Tmotocyou(const core::ReportRequest& request, QWidget* parent)
    : QDialog(parent), scope_(request.scope) {
  setObjectName(QStringLiteral("motocyou"));
  setWindowTitle(QStringLiteral("勘定元帳"));
  // Each new ledger screen starts in single-account mode.
  books::state().MotoMode = 0;
  // The controls must exist before buildLayout places them and before connectButtons wires them.
  buildControls();
  buildGrid();
  buildLayout();
  connectButtons();
}

void Tmotocyou::buildControls() {
  DBEdit1 = form::edit(QStringLiteral("DBEdit1"), kShown);
  DBEdit2 = form::edit(QStringLiteral("DBEdit2"), kShown);
  for (QLineEdit* e : {DBEdit1, DBEdit2}) {
    e->setAlignment(Qt::AlignCenter);
    // Wide enough for the longest era date text plus 16 pixels of padding.
    e->setMinimumWidth(
        QFontMetrics(e->font()).horizontalAdvance(QStringLiteral("令和10年12月31日")) + 16);
  }
  Edit1 = form::edit(QStringLiteral("Edit1"), kShown);
  Edit2 = form::edit(QStringLiteral("Edit2"), kShown);
  Edit1->setMinimumWidth(140);
  Edit2->setMinimumWidth(120);
  Button1 = form::button(QStringLiteral("Button1"), QStringLiteral("科目選択"), nullptr,
                         form::kQtDefault);
  Button3 = form::button(QStringLiteral("Button3"), QStringLiteral("補助科目"), nullptr,
                         form::kQtDefault);
  Button2 = form::button(QStringLiteral("Button2"), QStringLiteral("期間変更"), nullptr,
                         form::kQtDefault);
  Button7 = form::button(QStringLiteral("Button7"), QStringLiteral("印　　刷"), nullptr,
                         form::kQtDefault);
  Button11 = form::button(QStringLiteral("Button11"), QStringLiteral("一括印刷"), nullptr,
                          form::kQtDefault,
                          QStringLiteral("総勘定元帳を補助科目も含めて一括印刷します。"));
  Button5 = form::button(QStringLiteral("Button5"), QStringLiteral("エクセル出力"), nullptr,
                         form::kQtDefault);
  Button10 = form::button(QStringLiteral("Button10"), QStringLiteral("全科目エクセル"), nullptr,
                          form::kQtDefault);
  Button12 = form::button(QStringLiteral("Button12"), QStringLiteral("全科目CSV出力"), nullptr,
                          form::kQtDefault);
  Button6 = form::button(QStringLiteral("Button6"), QStringLiteral("インデックス"), nullptr,
                         form::kQtDefault, QStringLiteral("インデックスのタックシール印刷"));
  Button4 = form::button(QStringLiteral("Button4"), QStringLiteral("伝票の訂正"), nullptr,
                         form::kQtDefault);
  Panel8 = form::button(QStringLiteral("Panel8"), QStringLiteral("総勘定元帳について"), nullptr,
                        form::kQtDefault);
  // Panel8 is a flat push button styled to look like a link.
  Panel8->setFlat(true);
  Panel8->setCursor(Qt::PointingHandCursor);
  Panel8->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
  BitBtn1 =
      form::button(QStringLiteral("BitBtn1"), QStringLiteral("閉じる"), nullptr, form::kQtDefault);
  Edit3 = form::edit(QStringLiteral("Edit3"), kFigure);
  EditEx1 = form::edit(QStringLiteral("EditEx1"), kFigure);
  EditEx2 = form::edit(QStringLiteral("EditEx2"), kFigure);
  EditEx3 = form::edit(QStringLiteral("EditEx3"), kFigure);
  Edit3->setMaximumWidth(80);
  Label5 = form::label(
      QStringLiteral("Label5"),
      QStringLiteral("空白 対象外　０非課税　１課税　２課税個別対応科目　３使途特定　４不特定"));
}

void Tmotocyou::buildGrid() {
  // The grid's rows come from this model; the FieldModel adds the labels, formats and alignment.
  query_ = new widgets::StoredRowsModel(this);
  fields_ = new widgets::FieldModel(this);
  fields_->setSourceModel(query_);
  DBGrid1 = form::named(new TLibXGrid, QStringLiteral("DBGrid1"));
  DBGrid1->setModel(fields_);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setAlternatingRowColors(true);
  DBGrid1->setWordWrap(false);
}

void Tmotocyou::buildLayout() {
  auto* top = new QHBoxLayout;
  top->addWidget(DBEdit1);
  top->addWidget(form::label(QStringLiteral("Label1"), QStringLiteral("～")));
  top->addWidget(DBEdit2);
  top->addWidget(Button2);
  top->addSpacing(12);
  top->addWidget(Button1);
  top->addWidget(Edit1, 1);
  top->addWidget(Button3);
  top->addWidget(Edit2, 1);

  auto* actions = new QHBoxLayout;
  for (QPushButton* b : {Button7, Button11, Button5, Button10, Button12, Button6})
    actions->addWidget(b);
  actions->addStretch();
  actions->addWidget(BitBtn1);

  auto* Panel4 = form::named(new QFrame, QStringLiteral("Panel4"));
  Panel4->setFrameShape(QFrame::StyledPanel);
  auto* panel4 = new QHBoxLayout(Panel4);
  panel4->setContentsMargins(6, 2, 6, 2);
  panel4->addWidget(form::caption(
      QStringLiteral("日付を変更した場合は「期間変更」ボタンを押して、再計算をしてください。")));
  panel4->addWidget(Button4);

  auto* second = new QHBoxLayout;
  second->addWidget(Panel4);
  second->addStretch();
  second->addWidget(Panel8);

  auto* footer = new QHBoxLayout;
  footer->addWidget(Label5);
  footer->addStretch();
  footer->addWidget(form::caption(QStringLiteral("件数")));
  footer->addWidget(Edit3);
  footer->addSpacing(12);
  footer->addWidget(form::caption(QStringLiteral("累計合計")));
  for (QLineEdit* e : {EditEx1, EditEx2, EditEx3}) {
    e->setMinimumWidth(120);
    footer->addWidget(e);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(actions);
  layout->addLayout(second);
  layout->addWidget(DBGrid1, 1);
  layout->addLayout(footer);
  resize(1180, 700);
}

void Tmotocyou::connectButtons() {
  // Each slot runs inside core::runHandler.
  connect(Button1, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button2Click(); }); });
  connect(Button3, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button3Click(); }); });
  connect(Button4, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button4Click(); }); });
  connect(Button5, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button5Click(); }); });
  connect(Button6, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button6Click(); }); });
  connect(Button10, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button10Click(); }); });
  connect(Button12, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button12Click(); }); });
  connect(Panel8, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Panel8Click(); }); });
  // The print buttons pass shownLedger, whose callbacks let the print code rebuild and read this
  // screen's rows.
  connect(Button7, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { books::printLedgers(shownLedger()); }); });
  connect(Button11, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { books::printAllLedgers(shownLedger()); }); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

Tmotocyou::~Tmotocyou() { closeTable(); }

void Tmotocyou::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Correction is disabled again on every showing for a view-only login. hasDM guards the case
  // where no DM is present.
  if (hasDM() && DM().ViewOnly == 1) Button4->setEnabled(false);
  activate();
}

void Tmotocyou::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The column widths depend on the window width, so they are refitted on every resize.
  adjustColumnWidth();
}

void Tmotocyou::activate() {
  setWindowTitle(core::screenTitle(*DM().dataSet(), QStringLiteral("勘定元帳"), DM().CurBumonName));
  core::runHandler([this] { showHead(); });
  // The title and the period are refreshed on every showing, but the account picker opens only on
  // the first.
  if (!activated_) {
    activated_ = true;
    core::runHandler([this] { Button1Click(); });
  }
  adjustColumnWidth();
}

// Columns 3, 4, 5 and 12 get a preferred width and can shrink down to their header's size hint.
// Column 6 is fixed by the window width. The rest keep a default-constructed Column.
void Tmotocyou::adjustColumnWidth() {
  // The second description is 236 pixels wide in a window 1050 pixels wide
  // or more, else 80. The names and the first description take their widths
  // where the window has room and give up what the grid lacks, down to their
  // captions, so that on a screen 1280 pixels wide every column up to the
  // own sub-account shows without scrolling sideways. The others are as wide
  // as their figures and captions.
  const QHeaderView* h = DBGrid1->horizontalHeader();
  const auto narrowing = [h](int column, int width) {
    return widgets::ColumnFit::Column{width, h->sectionSizeHint(column)};
  };
  std::vector<widgets::ColumnFit::Column> columns(kGridColumns);
  columns[3] = narrowing(3, 140);  // 相手科目
  columns[4] = narrowing(4, 100);  // the counter side's 補助科目
  columns[5] = narrowing(5, 236);  // 摘要名１
  // For example, a 1000-pixel window gives the second description 80 pixels, and a 1100-pixel one
  // gives 236; a minimum of 0 lets it shrink fully.
  columns[kTekiyou2] = {width() >= 1050 ? 236 : 80, 0};
  columns[12] = narrowing(12, 100);  // the own side's 補助科目
  // The ColumnFit is created once, on first use, and only its column list is replaced after that.
  if (!columnFit_) columnFit_ = new widgets::ColumnFit(DBGrid1);
  columnFit_->setColumns(std::move(columns));
}

void Tmotocyou::showHead() {
  const core::Scope scope = scope_;
  DBEdit1->setText(DM().dspDate(scope.from, 0));
  DBEdit2->setText(DM().dspDate(scope.to, 0));
}

void Tmotocyou::openTable() {
  // The rows are read as they are shown (a ledger of a busy account holds
  // tens of thousands).
  query_->setTable(db::WWW, wt::kTable.name(), gridColumns());
  describe(fields_, false);
  // Hides the four hidden fields (columns 13 to 16) that follow the grid columns.
  for (int c = kGridColumns; c < fields_->columnCount(); ++c) DBGrid1->setColumnHidden(c, true);
  // Short and numeric columns are sized to their contents; the text columns are left to
  // adjustColumnWidth.
  for (int c : {0, 1, 2, 7, 8, 9, 10, 11}) DBGrid1->resizeColumnToContents(c);
  adjustColumnWidth();
  // The first row becomes current only when there is at least one row.
  if (fields_->rowCount() > 0) DBGrid1->setCurrentIndex(fields_->index(0, 0));
}

void Tmotocyou::closeTable() { query_->clear(); }

// Reads every row into the model, so the print code works with the full ledger rather than only
// the rows fetched so far.
void Tmotocyou::keepRows() { query_->readAll(); }

books::ShownLedger Tmotocyou::shownLedger() {
  books::ShownLedger shown;
  shown.window = this;
  shown.scope = scope_;
  shown.newBuilder = [this] { return builder(); };
  shown.holdRows = [this] { keepRows(); };
  // Kind 2 rebuilds the sub-account ledger; any other kind rebuilds the account ledger.
  shown.makeAgain = [this](int kind) {
    if (kind == 2)
      HojoMotoMake();
    else
      MotoMake();
  };
  return shown;
}

books::LedgerBuilder Tmotocyou::builder() {
  // The scope of the period dialog's last run.
  books::LedgerBuilder b(books::state(), scope_, scope_.naitori == 1);
  // Before each ledger, pending non-input events are processed so the window repaints without
  // accepting clicks mid-build.
  b.beforeLedger = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
  return b;
}

void Tmotocyou::rebuild(books::Figures (books::LedgerBuilder::*make)()) {
  // The grid's rows are released before the builder runs.
  closeTable();
  books::Figures f;
  try {
    books::LedgerBuilder b = builder();
    f = (b.*make)();
  } catch (...) {
    // When building throws, the grid is reopened and the error passed on, and the footer keeps its
    // previous figures.
    openTable();
    throw;
  }
  // The footer is updated only after a successful build.
  Edit3->setText(QString::number(f.count));
  EditEx1->setText(books::figureText(f.debit));
  EditEx2->setText(books::figureText(f.credit));
  EditEx3->setText(books::figureText(f.balance));
  openTable();
}

void Tmotocyou::MotoMake() { rebuild(&books::LedgerBuilder::MotoMake); }

void Tmotocyou::HojoMotoMake() { rebuild(&books::LedgerBuilder::HojoMotoMake); }

int Tmotocyou::rowCount() const { return fields_->rowCount(); }

QVariant Tmotocyou::rowValue(int row, const QString& field) const {
  // Reads by field name from the underlying model, so this works for the hidden fields that the
  // grid does not show.
  const QSqlRecord r = query_->record(row);
  return r.value(field);
}

void Tmotocyou::selectSNo(qint64 sNo) {
  // A linear scan for the first row with this SNo; when no row matches, the current row stays as
  // it is.
  for (int r = 0; r < rowCount(); ++r) {
    const QVariant v = rowValue(r, wt::SNo.name());
    if (!v.isNull() && v.toLongLong() == sNo) {
      DBGrid1->setCurrentIndex(fields_->index(r, 0));
      DBGrid1->scrollTo(fields_->index(r, 0));
      return;
    }
  }
}

void Tmotocyou::Button1Click() {
  books::State& s = books::state();
  // An empty code defaults to "00000" so that findNearest has a starting point.
  if (s.MotoCode.isEmpty()) s.MotoCode = QStringLiteral("00000");
  {
    Tkamoku_SEL picker(this);
    picker.Table1->open();
    picker.Table1->findNearest(kamoku::code.name(), s.MotoCode);
    // Whatever the way it closed, the picker's current row is the choice.
    if (const pickers::PickedRow picked = picker.pick(); picked.row) {
      s.MotoCode = picked.value(kamoku::code.name()).toString();
      // Any FlgC other than "1" is stored as "0".
      s.MotoFlgC = picked.value(kamoku::FlgC.name()).toString() == u"1" ? QStringLiteral("1")
                                                                        : QStringLiteral("0");
      Edit1->setText(picked.value(kamoku::科目名.name()).toString());
    }
    // The sub-account box is cleared even when nothing is picked, because the account ledger built
    // next has no sub-account.
    Edit2->clear();
  }
  // MotoHojo is cleared and the ledger rebuilt even when the picker returns no row, which rebuilds
  // the previous account.
  s.MotoHojo.clear();
  MotoMake();
}

void Tmotocyou::Button3Click() {
  books::State& s = books::state();
  if (s.MotoCode.isEmpty()) s.MotoCode = QStringLiteral("00000");
  {
    Thojo_SEL2 picker(this);
    picker.Table1->open();
    // The picker is positioned on the current account's sub-accounts.
    picker.Table1->findNearest(hojo::kamoku_CD.name(), s.MotoCode);
    if (const pickers::PickedRow picked = picker.pick(); picked.row) {
      s.MotoCode = picked.value(hojo::kamoku_CD.name()).toString();
      // The sub-account picker's row carries the account's FlgC under the WWW account table's
      // column name.
      s.MotoFlgC = picked.value(wkamoku::FlgC.name()).toString() == u"1" ? QStringLiteral("1")
                                                                         : QStringLiteral("0");
      s.MotoHojo = picked.value(hojo::hojo_CD.name()).toString();
      Edit1->clear();
      Edit2->setText(picked.value(hojo::補助科目名.name()).toString());
    }
  }
  // The sub-account ledger is rebuilt whether or not a row was picked.
  HojoMotoMake();
}

void Tmotocyou::Button2Click() {
  // The rows are released while the period dialog runs, and the scope changes only when the dialog
  // returns one.
  closeTable();
  if (const std::optional<core::Scope> scope = core::screens().take<core::Scope>(
          QStringLiteral("Tkikan1B"), core::PeriodRequest{.ledger = true}, this))
    scope_ = *scope;
  showHead();
  // Button1Click opens the account picker and rebuilds for the new period.
  Button1Click();
}

void Tmotocyou::Button4Click() {
  const QModelIndex current = DBGrid1->currentIndex();
  if (!current.isValid()) {
    core::ui().information(kNoVoucher);
    return;
  }
  // SNo is taken before the rebuild so that the same line can be selected again afterwards.
  const int row = current.row();
  const QVariant sNo = rowValue(row, wt::SNo.name());
  const QVariant voucher = rowValue(row, wt::Denpyou_No.name());
  const QVariant flgT = rowValue(row, wt::FlgT.name());
  if (!correctable(voucher, flgT)) {
    core::ui().information(kNoVoucher);
    return;
  }
  TDM& dm = DM();
  const core::Access access = dm.access();
  // A view-only login corrects nothing (the button is disabled for it).
  if (!access.mayWrite()) {
    core::ui().information(core::Access::viewOnlyText());
    return;
  }
  // A voucher holding a line of a department the login may not use is not
  // opened, whichever of its lines the ledger shows.
  if (!access.voucherAllowed(voucher.toInt())) {
    core::ui().information(core::Access::noRightText());
    return;
  }
  // FlgT of the line is used as its department number.
  const int department = flgT.toInt();
  // The line's department becomes current only as the department check allows.
  if (!core::departmentAllowed(dm, true, department)) return;

  // This snapshot is compared after the voucher screen closes to decide whether a recomputation is
  // needed.
  const books::ComputedState before = books::ComputedState::now();
  {
    // The ledger stays shown under the voucher screen (maximised over it):
    // hiding a dialog ends its modal run, so the ledger would close as soon
    // as this handler returns, and showing it again meanwhile would leave the
    // menu behind it blocked.
    const core::DepartmentScope saved(core::DepartmentScope::Extent::WithMode);
    core::screens().open(QStringLiteral("TInput3"),
                         core::VoucherRequest::correction(voucher.toLongLong(), department), this);
  }
  showHead();

  // The rows are released before any recomputation or rebuild.
  closeTable();
  // Where the voucher screen changed nothing the computation reads or leaves
  // behind (the voucher only looked at), its figures stand as they are.
  if (!(books::ComputedState::now() == before)) recompute();
  // The kind of ledger that was built last is the kind rebuilt.
  if (books::state().MotoKind == 2)
    HojoMotoMake();
  else
    MotoMake();
  if (!sNo.isNull()) selectSNo(sNo.toLongLong());
}

void Tmotocyou::recompute() {
  // The period dialog's computation again, for the period and options it last
  // ran with, input and summary departments alike: a changed amount or a date
  // moved across the period start then counts in the brought-forward and
  // closing balances too, not only in the work journal.
  if (const std::optional<core::Scope> scope = core::screens().take<core::Scope>(
          QStringLiteral("Tkikan1B"), core::PeriodRequest{.ledger = true, .again = true}, this))
    scope_ = *scope;
}

// A temporary FieldModel over the same rows supplies the export labels. The view is never shown
// and hides the hidden fields and every column with no export label, such as column 4.
void Tmotocyou::exportToExcel() {
  widgets::FieldModel exportFields;
  exportFields.setSourceModel(query_);
  describe(&exportFields, true);
  QTableView view;
  view.setModel(&exportFields);
  for (int c = 0; c < exportFields.columnCount(); ++c)
    view.setColumnHidden(c, c >= kGridColumns || !kGrid[c].exportLabel);
  DBGridToExcel(&view);
}

void Tmotocyou::Button5Click() {
  Button5->setEnabled(false);
  // Enable re-enables Button5 when the scope ends, including when the export throws.
  struct Enable {
    QPushButton* b;
    ~Enable() { b->setEnabled(true); }
  } enable{Button5};
  exportToExcel();
  if (fields_->rowCount() > 0) DBGrid1->setCurrentIndex(fields_->index(0, 0));
}

// Saves the current account, builds with MotoMode 1, runs action, and on any exit restores the
// account, clears the sub-account and rebuilds the single-account ledger.
void Tmotocyou::allAccounts(const std::function<void()>& action) {
  core::WaitCursor wait;
  books::State& s = books::state();
  const QString code = s.MotoCode;
  const QString flgC = s.MotoFlgC;
  struct Back {
    Tmotocyou* screen;
    // Back holds references to code and flgC, which are declared before it and so are destroyed
    // after it.
    const QString& code;
    const QString& flgC;
    ~Back() {
      books::State& s = books::state();
      s.MotoCode = code;
      s.MotoFlgC = flgC;
      s.MotoHojo.clear();
      s.MotoMode = 0;
      screen->Edit2->clear();
      // Runs when back is destroyed, whether action returns normally or throws.
      core::runHandler([s = screen] { s->MotoMake(); });
    }
  } back{this, code, flgC};
  s.MotoMode = 1;
  MotoMake();
  action();
}

void Tmotocyou::Button10Click() {
  allAccounts([this] { exportToExcel(); });
}

void Tmotocyou::Button12Click() {
  allAccounts([this] {
    const QString file =
        csvChooser() ? csvChooser()(this, QStringLiteral("motocyo.csv"))
                     : QFileDialog::getSaveFileName(this, QString(), QStringLiteral("motocyo.csv"),
                                                    QStringLiteral("csv (*.csv)"), nullptr,
                                                    QFileDialog::DontConfirmOverwrite);
    // An empty name, as from a cancelled dialog, writes nothing; back still restores the ledger.
    if (file.isEmpty()) return;
    QString path = file;
    // The ".csv" suffix is added only when the chosen name has no suffix at all.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    // The rows are released before the table is written to CSV.
    closeTable();
    core::TableRef table;
    table.connection = db::WWW;
    table.table = books::kTable;
    table.fields = csvFields();
    TableToCsv(table, path);
  });
}

void Tmotocyou::Button6Click() {
  TIndex form(scope_, this);
  form.exec();
}

void Tmotocyou::Panel8Click() {
  // The manual address is built from core::site() and kept in DM().HelpURL.
  DM().HelpURL = core::site() + QStringLiteral("manual/motocyou.html");
  widgets::openHelp(DM().HelpURL);
}

int books::openLedger(const core::ReportRequest& request, QWidget* parent) {
  Tmotocyou screen(request, parent);
  // Opened maximised and modal; the destructor clears the rows when the function returns.
  screen.setWindowState(screen.windowState() | Qt::WindowMaximized);
  return screen.exec();
}
