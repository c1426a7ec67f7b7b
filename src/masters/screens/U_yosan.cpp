/*
 * Budget-setting screen: for the current department, two tabs show this year's and next year's
 * budget rows of the chosen statement side. The rows live in rows_, which reload() and yosanCalc()
 * fill from calc_; both BudgetGridModel instances read rows_ through rows() and write through
 * storeCell, which recomputes a row's derived figures, saves it and only then replaces it in
 * rows_. Changing department runs the department check together with bumonYosanCalc, which
 * rebuilds department sums. With a locked data set the figures are computed and shown but not
 * stored. Closing writes back the print head's period, posts an open edit and recalculates once
 * more.
 */
#include "masters/screens/U_yosan.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "aggregation/DepartmentComputations.h"
#include "aggregation/screens/Modules.h"
#include "core/services/Handled.h"
#include "core/services/Ui.h"
#include "core/services/WaitCursor.h"
#include "core/services/WebAddresses.h"
#include "core/services/WriteFailure.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/ScreenTitle.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/WWW_head.h"
#include "corescreens/DepartmentScope.h"
#include "masters/screens/U_yosanPForm.h"
#include "masters/screens/U_yosanPForm2.h"
#include "platform/db/Db.h"
#include "widgets/DBGridToExcel.h"
#include "widgets/FieldModel.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibGrid.h"
#include "widgets/LibMail.h"
#include "widgets/RadioGroup.h"

using namespace masters;

using namespace masters::budget;

namespace {

namespace bumon = core::tables::aaa::BUMON;
namespace printhead = core::tables::www::head;

// Messages shown by the handlers below.
const QString kCancelled = QStringLiteral("計算は中止されました。");
const QString kCountMismatch = QStringLiteral("WM科目とAM科目が一致していません。");
const QString kCopyQuestion = QStringLiteral("今年度の予算を次年度に複写しますか？");
const QString kSummaryLabel = QStringLiteral("計の部門なので、データ入力は出来ません。");
const QString kNotStored = QStringLiteral("予算を保存できませんでした。");

// Fields of a grid column: the eleven amounts by index, else these.
enum Field { Code = -1, Name = -2, Note = -3, Note2 = -4 };

// One column of a grid: field is an index into Row::v for amount columns, or a negative Field
// value for the code, name and note texts.
struct GridColumn {
  int field;
  QString title;
  bool readOnly;  // always, whatever the editing rule
};

// Grid 1 gets this year's layout; any other number gets next year's.
const std::vector<GridColumn>& columnsOf(int grid) {
  static const std::vector<GridColumn> first = {
      {Code, QStringLiteral("科目コード"), true},      {Name, QStringLiteral("科目名"), true},
      {Tousho, QStringLiteral("当初予算"), false},     {Hosei1, QStringLiteral("補正額１"), false},
      {Hosei2, QStringLiteral("補正額２"), false},     {Hosei3, QStringLiteral("補正額３"), false},
      {Hosei4, QStringLiteral("補正額４"), false},     {Yosan, QStringLiteral("予    算"), true},
      {Zennendo, QStringLiteral("前年度予算"), false}, {Zougen, QStringLiteral("予算増減額"), true},
      {Note, QStringLiteral("科目注記"), false}};
  static const std::vector<GridColumn> second = {
      {Code, QStringLiteral("科目コード"), true},     {Name, QStringLiteral("科目名"), true},
      {Jinendo, QStringLiteral("次年度予算"), false}, {Yosan, QStringLiteral("本年度予算"), true},
      {Zougen2, QStringLiteral("予算増減額"), true},  {Tousho, QStringLiteral("当初予算"), true},
      {Note2, QStringLiteral("科目注記"), false}};
  return grid == 1 ? first : second;
}

// Total and heading rows: blue on light blue.
const QColor kTotalText(Qt::blue);
const QColor kTotalBackground(0xC1, 0xDE, 0xFD);

}  // namespace

namespace masters {

// The rows of the screen as one of its two grids shows them.
class BudgetGridModel : public QAbstractTableModel {
 public:
  // The screen is the Qt parent, so the model is deleted with it; grid_ chooses the column list
  // and is passed back to the screen's editing rules.
  BudgetGridModel(Tyosan* screen, int grid)
      : QAbstractTableModel(screen), s_(screen), grid_(grid) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    // The count is read straight from rows_, so whoever replaces rows_ must call reset()
    // afterwards.
    return parent.isValid() ? 0 : int(s_->rows().size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(columnsOf(grid_).size());
  }
  int field(int column) const { return columnsOf(grid_).at(column).field; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const Row& r = s_->rows().at(index.row());
    const int f = field(index.column());
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        switch (f) {
          case Code:
            return r.code;
          case Name:
            return r.name;
          case Note:
            return r.note;
          case Note2:
            return r.note2;
          default:
            // An editor opens on a zero amount as an empty string rather than the zero text;
            // display uses the formatted value.
            return role == Qt::EditRole ? QVariant(r.v[f].isZero() ? QString() : r.v[f].plainText())
                                        : QVariant(r.v[f].display());
        }
      case Qt::TextAlignmentRole:
        return f >= 0 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
      case Qt::ForegroundRole:
        // Rows that are not entered, the totals and headings, get the blue colours; entered rows
        // keep the grid's defaults.
        return r.entered() ? QVariant() : QVariant(kTotalText);
      case Qt::BackgroundRole:
        return r.entered() ? QVariant() : QVariant(kTotalBackground);
      default:
        return {};
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal)
      return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) return columnsOf(grid_).at(section).title;
    // Only amount columns report the money kind to the grid.
    if (role == widgets::Kind && field(section) >= 0) return int(db::ColumnKind::Money);
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid()) return f;
    const GridColumn& c = columnsOf(grid_).at(index.column());
    const bool note = c.field == Note || c.field == Note2;
    // A cell is editable only when its column is not fixed read-only and the screen's rule allows
    // it; note columns are asked with noteColumn set, so they follow a looser rule.
    if (!c.readOnly && s_->editable(grid_, index.row(), note)) f |= Qt::ItemIsEditable;
    return f;
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    // The flags are checked again, so a write that does not come from an editor is still refused
    // on a locked or fixed cell.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    bool stored = false;
    core::runHandler(
        [&] { stored = s_->storeCell(grid_, index.row(), field(index.column()), value); });
    if (!stored) return false;
    // The whole row is signalled, since storeCell also recomputes the row's budget and change
    // columns.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
  }
  // Nothing happens between begin and end: the caller has already replaced rows_, and the views
  // read every row again.
  void reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  Tyosan* s_;
  int grid_;
};

}  // namespace masters

// calc_ takes the data set's write lock state; a TCalc5 of its own is made only when no shared one
// exists.
Tyosan::Tyosan(QWidget* parent) : QDialog(parent), calc_(DM().writeLocked()) {
  setObjectName(QStringLiteral("Tyosan"));
  if (!hasCalc5()) ownCalc5_ = std::make_unique<TCalc5>();
  buildUi();

  // FormShow.
  const QSqlRecord printHead = DM().DS_head();
  headFrom_ = printHead.value(printhead::自期日.name());
  headTo_ = printHead.value(printhead::至期日.name());
  // A failure here is ignored; the switches are read back below whatever was stored.
  try {
    calc_.fillEmptySwitches();
  } catch (const db::DbError&) {
    // A failure while setting the switches is of no consequence here.
  }
  const Switches on = calc_.switches();
  for (int i = 0; i < 4; ++i) {
    // Signals are blocked so that showing the stored switches does not write them again through
    // setSwitch.
    const QSignalBlocker block(switches_[i]);
    switches_[i]->setChecked(on[i]);
  }
  // The list shows the current department, departmentChange checks it and rebuilds its sums, and
  // yosanCalc fills rows_ for the first display.
  selectDepartmentInList(DM().CurBumonCode);
  departmentChange(DM().CurBumonCode);
  yosanCalc();
}

Tyosan::~Tyosan() = default;

void Tyosan::buildUi() {
  setWindowTitle(core::screenTitle(*DM().dataSet(), QStringLiteral("予算設定")));
  setWindowState(Qt::WindowMaximized);
  const bool locked = calc_.locked();

  QHBoxLayout* top = buildTopRow(locked);

  summaryLabel_ = widgets::form::label(
      QStringLiteral("Label2"), kSummaryLabel,
      {.styleSheet = QStringLiteral("background: yellow; padding: 2px;")}, this);
  summaryLabel_->hide();

  buildPages();
  QHBoxLayout* buttons = buildButtons(locked);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(summaryLabel_, 0, Qt::AlignLeft);
  layout->addWidget(pages_, 1);
  layout->addLayout(buttons);
  resize(1100, 700);
}

// The department list, the statement-side choice and the revision switches.
QHBoxLayout* Tyosan::buildTopRow(bool locked) {
  auto* top = new QHBoxLayout;
  departments_ = new QComboBox(this);
  departments_->setObjectName(QStringLiteral("DBLookupComboBox1"));
  departments_->setMaxVisibleItems(20);
  departments_->setMinimumContentsLength(16);
  for (const QSqlRecord& b : DM().bumonRows())
    departments_->addItem(b.value(bumon::Bumonmei.name()).toString(),
                          b.value(bumon::code.name()).toInt());
  // activated is emitted only for a user's choice, so selectDepartmentInList does not start a
  // department change.
  connect(departments_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
    core::runHandler([this, i] { departmentChange(departments_->itemData(i).toInt()); });
  });
  top->addWidget(widgets::form::caption(QStringLiteral("部門"), this));
  top->addWidget(departments_);

  sideChoice_ = new widgets::RadioGroup(
      QStringLiteral("RadioGroup4"), QString(),
      {QStringLiteral("全科目"), QStringLiteral("収　入"), QStringLiteral("支　出")}, this, 3);
  connect(sideChoice_, &widgets::RadioGroup::itemIndexChanged, this, [this] {
    // settingSide_ is set while the code itself resets the choice, so that a programmatic reset
    // does not run sideClick again.
    if (!settingSide_) core::runHandler([this] { sideClick(); });
  });
  top->addWidget(sideChoice_);

  top->addLayout(buildSwitches(locked));
  top->addStretch(1);
  return top;
}

// The four revision switches ("補正額１" … "補正額４") and their note.
QHBoxLayout* Tyosan::buildSwitches(bool locked) {
  auto* switchBox = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    switches_[i] =
        widgets::form::checkBox(QStringLiteral("CheckBox%1").arg(i + 1),
                                QStringLiteral("補正額") + QChar(0xFF11 + i), false, this);
    switches_[i]->setEnabled(!locked);
    connect(switches_[i], &QCheckBox::toggled, this, [this, i](bool on) {
      core::runHandler([&] {
        try {
          // Each switch is stored as soon as it is toggled; on a write failure an error is shown
          // and the box stays as clicked.
          calc_.setSwitch(i, on);
        } catch (const db::DbError& e) {
          core::ui().error(core::writeFailureText(kNotStored, e, {}));
        }
      });
    });
    switchBox->addWidget(switches_[i]);
  }
  QLabel* switchNote = widgets::form::label(
      QStringLiteral("Label1"), QStringLiteral("チェックをはずすと合計されません。"),
      {.styleSheet = QStringLiteral("background: yellow; padding: 2px;")}, this);
  switchBox->addWidget(switchNote);
  return switchBox;
}

// This year's and next year's budget, one grid per tab.
void Tyosan::buildPages() {
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl1"));
  // The model is returned through the reference, so model1_ and model2_ are set together with
  // their grids.
  auto makeGrid = [this](int n, BudgetGridModel*& model) {
    auto* grid = new TLibGrid(this);
    grid->setObjectName(QStringLiteral("DBGrid%1").arg(n));
    model = new BudgetGridModel(this, n);
    grid->setModel(model);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
    grid->setColumnWidth(0, 60);
    grid->setColumnWidth(1, 200);
    grid->horizontalHeader()->setStretchLastSection(true);
    // The screen filters the grids' keys so that Enter is handled by enter() instead of the view.
    grid->installEventFilter(this);
    return grid;
  };
  grid1_ = makeGrid(1, model1_);
  grid2_ = makeGrid(2, model2_);
  pages_->addTab(grid1_, QStringLiteral("当年度予算書"));
  pages_->addTab(grid2_, QStringLiteral("次年度予算書"));
}

// The buttons under the grids; those of one tab only follow the tab shown.
QHBoxLayout* Tyosan::buildButtons(bool locked) {
  // Qt's own choice of the default button, as the screen always had.
  auto button = [this](const char* name, const QString& text) {
    return widgets::form::button(QLatin1String(name), text, this, widgets::form::kQtDefault);
  };
  printButton_ = button("Button1", QStringLiteral("予算書印刷"));
  revisionPrintButton_ = button("Button4", QStringLiteral("補正予算書印刷"));
  copyButton_ = button("Button2", QStringLiteral("予算複写（今年⇒次年）"));
  recalcButton_ = button("Button3", QStringLiteral("再計算"));
  QPushButton* excel = button("Button5", QStringLiteral("エクセル出力"));
  QPushButton* help = button("Panel8", QStringLiteral("予算書について"));
  QPushButton* close = button("BitBtn1", QStringLiteral("閉じる"));
  copyButton_->setEnabled(!locked);
  recalcButton_->setEnabled(!locked);
  connect(printButton_, &QPushButton::clicked, this, core::handled(this, &Tyosan::printClick));
  connect(revisionPrintButton_, &QPushButton::clicked, this,
          core::handled(this, &Tyosan::revisionPrintClick));
  connect(copyButton_, &QPushButton::clicked, this, core::handled(this, &Tyosan::copyClick));
  connect(recalcButton_, &QPushButton::clicked, this, core::handled(this, &Tyosan::recalcClick));
  connect(excel, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { DBGridToExcel(currentGrid()); }); });
  connect(help, &QPushButton::clicked, this, [] {
    core::runHandler([] {
      DM().HelpURL = core::site() + QStringLiteral("manual/yosan.html");
      widgets::openHelp(DM().HelpURL);
    });
  });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto tabButtons = [this] {
    // Revision printing belongs to the first tab and copying to the second; the lambda also runs
    // once right away, so the first state matches the tab shown.
    revisionPrintButton_->setVisible(pages_->currentIndex() == 0);
    copyButton_->setVisible(pages_->currentIndex() == 1);
  };
  connect(pages_, &QTabWidget::currentChanged, this, tabButtons);
  tabButtons();

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {printButton_, revisionPrintButton_, copyButton_, recalcButton_, excel})
    buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(help);
  buttons->addWidget(close);
  return buttons;
}

Side Tyosan::side() const {
  // Index 1 is income and 2 expenditure; 0 or any other index shows all accounts.
  switch (sideChoice_->itemIndex()) {
    case 1:
      return Side::Income;
    case 2:
      return Side::Expenditure;
    default:
      return Side::All;
  }
}

TLibGrid* Tyosan::currentGrid() const { return pages_->currentIndex() == 1 ? grid2_ : grid1_; }

// A locked data set blocks every cell. Otherwise a note can be typed in any row, even in a summary
// department, while a figure needs an input department and a row that is entered.
bool Tyosan::editable(int /*grid*/, int row, bool noteColumn) const {
  if (calc_.locked()) return false;
  if (noteColumn) return true;
  if (!input_) return false;
  return rows_.at(row).entered();
}

bool Tyosan::storeCell(int grid, int row, int field, const QVariant& value) {
  // The row is changed as a copy, so a failed parse or save leaves rows_ and the grid as they
  // were.
  Row r = rows_.at(row);
  if (field == Note || field == Note2) {
    (field == Note ? r.note : r.note2) = value.toString();
  } else if (field >= 0) {
    const std::optional<Amount> a = Amount::parse(value.toString());
    if (!a) return false;
    r.v[field] = *a;
    // A changed figure gives its row's budget and change at once, as Enter does.
    if (grid == 1)
      enterThisYear(r, calc_.switches());
    else
      enterNextYear(r);
  } else {
    return false;
  }
  try {
    // A false return from saveRow refuses the edit with no message; a DbError shows one.
    if (!calc_.saveRow(DM().CurBumonCode, r)) return false;
  } catch (const db::DbError& e) {
    core::ui().error(core::writeFailureText(kNotStored, e, {}));
    return false;
  }
  // Only after the save succeeds does the row in rows_ change.
  rows_[row] = r;
  return true;
}

// Enter recomputes and saves the current row as storeCell does but with no new value, then moves
// the cursor one row down in the same column.
void Tyosan::enter() {
  TLibGrid* grid = currentGrid();
  const QModelIndex at = grid->currentIndex();
  if (!at.isValid()) return;
  const int row = at.row();
  // Total and heading rows, and every row of a locked data set, are skipped: the cursor only
  // moves.
  if (!calc_.locked() && rows_.at(row).entered()) {
    Row r = rows_.at(row);
    if (grid == grid1_)
      enterThisYear(r, calc_.switches());
    else
      enterNextYear(r);
    try {
      calc_.saveRow(DM().CurBumonCode, r);
      rows_[row] = r;
    } catch (const db::DbError& e) {
      // After a DbError rows_ keeps the old row, and the row is redrawn all the same.
      core::ui().error(core::writeFailureText(kNotStored, e, {}));
    }
    emit grid->model()->dataChanged(grid->model()->index(row, 0),
                                    grid->model()->index(row, grid->model()->columnCount() - 1));
  }
  // On the last row the cursor stays where it is.
  if (row + 1 < grid->model()->rowCount())
    grid->setCurrentIndex(grid->model()->index(row + 1, at.column()));
}

bool Tyosan::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == grid1_ || watched == grid2_)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // In browse mode the row is taken at once; the comment below covers an open editor.
      if (static_cast<TLibGrid*>(watched)->isBrowsing()) {
        core::runHandler([this] { enter(); });
      } else {
        // Enter in an open cell editor: the editor hands its figure to the row once
        // this key is done, and only then may the row be taken and the cursor move on.
        QMetaObject::invokeMethod(
            this, [this] { core::runHandler([this] { enter(); }); }, Qt::QueuedConnection);
      }
      // The key is consumed, so the view never acts on Enter itself.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void Tyosan::reload() {
  // Both models read the same rows_, so both are reset even though only one tab is shown.
  rows_ = calc_.load(DM().CurBumonCode, side());
  model1_->reset();
  model2_->reset();
}

// recalc returns every row of the department. When locked, they are filtered here by side: Income
// keeps rows with FlgC 1 and Expenditure the rest; for example, with Expenditure chosen, a row
// with FlgC 1 gives false == true and is dropped. Unlocked, or after a DbError, rows_ is read back
// from storage.
void Tyosan::yosanCalc() {
  try {
    const std::vector<Row> all = calc_.recalc(DM().CurBumonCode);
    if (calc_.locked()) {
      // Nothing stored: show the figures as computed.
      rows_.clear();
      const Side s = side();
      for (const Row& r : all)
        if (s == Side::All || (s == Side::Income) == (r.FlgC == 1)) rows_.push_back(r);
      model1_->reset();
      model2_->reset();
      return;
    }
  } catch (const db::DbError& e) {
    core::ui().error(core::writeFailureText(
        QStringLiteral("予算を再計算できませんでしたので、元に戻しました。"), e, {}));
  }
  reload();
}

void Tyosan::bumonYosanCalc() {
  // The wait cursor stays for the whole calculation, including yosanCalc at the end.
  core::WaitCursor wait;
  // Only with BumonMode 0 are the department sums rebuilt: Calc5 copies and totals the work data,
  // the side goes back to all accounts, and copySums stores the sums; a false result warns that
  // the account lists differ.
  if (DM().BumonMode == 0) {
    try {
      calc5().WKDataCopy();
      calc5().Goukei();
      {
        // The flag keeps the reset from starting sideClick, which would run this calculation
        // again.
        settingSide_ = true;
        sideChoice_->setItemIndex(0);
        settingSide_ = false;
      }
      if (!calc_.copySums(DM().CurBumonCode)) core::ui().warning(kCountMismatch);
    } catch (const db::DbError& e) {
      core::ui().error(core::writeFailureText(kNotStored, e, {}));
    }
  }
  yosanCalc();
}

void Tyosan::selectDepartmentInList(int code) {
  // An unknown code leaves the list's selection as it was.
  const int i = departments_->findData(code);
  if (i >= 0) departments_->setCurrentIndex(i);
}

void Tyosan::showDepartmentLabel() {
  const std::optional<QSqlRecord> b = DM().bumonRow(DM().CurBumonCode);
  // A department counts as an input department only when its row exists and F1 is 1; a missing row
  // counts as a summary and shows the label.
  input_ = b && b->value(bumon::F1.name()).toInt() == 1;
  summaryLabel_->setVisible(!input_);
}

void Tyosan::departmentChange(int code) {
  // The department still current is recalculated first, before the check can move to the new one.
  bumonYosanCalc();
  // The refused department must not stay current: the check sets the current
  // department before its merge dialog can be cancelled.
  TDM& dm = DM();
  const core::DepartmentScope before(core::DepartmentScope::Extent::All,
                                     core::DepartmentScope::OnExit::Keep);
  // On a pass the side is reset, the label updated and the new department's sums rebuilt.
  if (dm.BumonChk(false, code)) {
    settingSide_ = true;
    sideChoice_->setItemIndex(0);
    settingSide_ = false;
    showDepartmentLabel();
    bumonYosanCalc();
  } else {
    // On refusal the scope taken before the check is restored, and the list is turned back to that
    // department.
    before.restore();
    selectDepartmentInList(before.code());
    showDepartmentLabel();
    core::ui().information(kCancelled);
  }
}

void Tyosan::sideClick() {
  bumonYosanCalc();
  reload();
}

void Tyosan::recalcClick() {
  // The listed department is checked and recalculated again; for department 0 the merge dialog is
  // shown and Calc5 totals again before the final recalculation.
  departmentChange(departments_->currentData().toInt());
  if (DM().CurBumonCode == 0) {
    core::showMergeDialog();
    try {
      calc5().WKDataCopy();
      calc5().Goukei();
    } catch (const db::DbError& e) {
      core::ui().error(core::writeFailureText(kNotStored, e, {}));
    }
  }
  yosanCalc();
}

void Tyosan::printClick() {
  // The revision switches are stored as they are clicked: nothing to post.
  TyosanPForm form(DM().CurBumonCode, this);
  // The tab index chooses the statement: 0 for this year, 1 for next year.
  form.setStatement(pages_->currentIndex());
  form.exec();
}

void Tyosan::revisionPrintClick() {
  // The button stays disabled while the form is open; the form is destroyed at the end of the
  // inner block, before the button comes back.
  revisionPrintButton_->setEnabled(false);
  {
    TyosanPForm2 form(DM().CurBumonCode, this);
    form.exec();
  }
  revisionPrintButton_->setEnabled(true);
}

void Tyosan::copyClick() {
  // A locked data set never copies, whatever the button state.
  if (calc_.locked()) return;
  if (core::ui().ask({kCopyQuestion, core::QuestionIcon::Warning, core::Buttons::YesNo}) !=
      core::Answer::Yes)
    return;
  try {
    // Only the rows of the chosen side are copied; the rows are reloaded even after a failure, so
    // the grid shows what is stored.
    calc_.copyToNextYear(DM().CurBumonCode, side());
  } catch (const db::DbError& e) {
    core::ui().error(core::writeFailureText(kNotStored, e, {}));
  }
  reload();
  // Column 2 is the first amount column in both layouts: 当初予算 on the first tab and 次年度予算 on the
  // second.
  currentGrid()->setCurrentIndex(currentGrid()->model()->index(0, 2));
}

void Tyosan::done(int result) {
  // FormClose: the print head's period back, pending edit posted, recalculation.
  try {
    // The period read when the screen opened is written back, whatever the head held by now.
    DM().writeDS_head({{printhead::自期日.name(), headFrom_}, {printhead::至期日.name(), headTo_}});
  } catch (const db::DbError& e) {
    core::ui().error(core::writeFailureText(kNotStored, e, {}));
  }
  // Leaving the cell posts an edit still open.
  for (TLibGrid* grid : {grid1_, grid2_}) {
    const QWidget* focus = QApplication::focusWidget();
    // When focus is inside a grid, an editor is open; clearing the current index makes the view
    // commit it before the dialog closes.
    if (focus && focus != grid && grid->isAncestorOf(focus)) grid->setCurrentIndex(QModelIndex());
  }
  // A last recalculation runs on what was stored, before the dialog closes.
  core::runHandler([this] { yosanCalc(); });
  QDialog::done(result);
}
