/*
 * Implements the opening-balance dialog for one department at a time. rows_ holds every account
 * row from OpeningBalanceCalc, and shown_ holds the rows_ indices of the rows the grid shows, so a
 * grid row must be mapped through shown_ before rows_ is touched. Choosing a department first
 * recalculates the other input departments, then the chosen one through the department check, and
 * falls back to the stored rows when the check refuses. showDepartment then sets editability, the
 * summary note and the zero filter. Each cell edit is saved through calc_, Enter refreshes the
 * footer totals, and closing recalculates again if any department passed the check.
 */
#include "masters/screens/U_kurikoshi.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "aggregation/DepartmentComputations.h"
#include "aggregation/screens/Modules.h"
#include "core/services/Handled.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/services/WaitCursor.h"
#include "core/services/WriteFailure.h"
#include "core/session/ScreenTitle.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_BUMON.h"
#include "corescreens/DepartmentScope.h"
#include "masters/screens/BalanceGrid.h"
#include "masters/screens/U_kurikoshi2.h"
#include "masters/screens/U_kurikoshiPForm.h"
#include "platform/db/Db.h"
#include "widgets/DBGridToExcel.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibEdit.h"
#include "widgets/LibGrid.h"
#include "widgets/RadioGroup.h"

using namespace masters;

using namespace masters::opening;

namespace {

namespace bumon = core::tables::aaa::BUMON;

const QString kSummaryLabel = QStringLiteral("計の部門なので、データ入力は出来ません。");
const QString kAccountsDiffer = QStringLiteral("WM科目とAM科目が一致していません。");
const QString kSubAccountsDiffer = QStringLiteral("WM補助科目とAM補助科目が一致していません。");
const QString kRecalcFailed =
    QStringLiteral("繰越金を再計算できませんでしたので、元に戻しました。");
// This is the display pattern for the read-only total boxes. showFooter shows an empty total as a
// plain 0 instead.
const QString kFooterPattern = QStringLiteral("###,###,###,###,##0.####");

// These are the column numbers in the grid model. The navigator buttons and the zero filter place
// the cursor on BalanceColumn.
enum Column { CodeColumn, NameColumn, BalanceColumn };

// Posting rows blue on light blue, accounts with sub-accounts red, every
// other row on a lighter tint.
const QColor kPostingText(Qt::blue);
const QColor kPostingBackground(0xC1, 0xDE, 0xFD);
const QColor kAlternateBackground(0xF0, 0xFB, 0xFF);

}  // namespace

// calc_ is bound to DM()'s data set. A TCalc5 is created only when hasCalc5() reports none. The
// constructor ends by selecting the current department, which runs the full recalculation.
Tkurikoshi::Tkurikoshi(QWidget* parent) : QDialog(parent), calc_(*DM().dataSet()) {
  setObjectName(QStringLiteral("Tkurikoshi"));
  if (!hasCalc5()) ownCalc5_ = std::make_unique<TCalc5>();
  buildUi();
  // FormShow.
  const int code = DM().CurBumonCode;
  const int i = departments_->findData(code);
  if (i >= 0) departments_->setCurrentIndex(i);
  grid_->setFocus();
  comboBox1Change(code);
}

Tkurikoshi::~Tkurikoshi() = default;

void Tkurikoshi::buildUi() {
  setWindowTitle(core::screenTitle(*DM().dataSet(), QStringLiteral("繰越金設定")));
  QHBoxLayout* top = buildTopRow();
  buildGrid();
  QHBoxLayout* footer = buildFooter();
  QHBoxLayout* buttons = buildButtons();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(grid_, 1);
  layout->addLayout(footer);
  layout->addLayout(buttons);
  resize(720, 640);
}

// The department, the zero choice and the summary account's note.
QHBoxLayout* Tkurikoshi::buildTopRow() {
  departments_ = new QComboBox(this);
  departments_->setObjectName(QStringLiteral("ComboBox1"));
  departments_->setMaxVisibleItems(21);
  departments_->setMinimumContentsLength(16);
  for (const QSqlRecord& b : DM().bumonRows())
    departments_->addItem(b.value(bumon::Bumonmei.name()).toString(),
                          b.value(bumon::code.name()).toInt());
  connect(departments_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
    core::runHandler([this, i] { comboBox1Change(departments_->itemData(i).toInt()); });
  });

  zeroChoice_ =
      new widgets::RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("0円表示"),
                              {QStringLiteral("する"), QStringLiteral("しない")}, this, 2);
  connect(zeroChoice_, &widgets::RadioGroup::itemIndexChanged, this, [this] { zeroClick(); });

  summaryLabel_ = widgets::form::label(
      QStringLiteral("Label1"), kSummaryLabel,
      {.styleSheet = QStringLiteral("background: yellow; padding: 2px;")}, this);
  summaryLabel_->hide();

  auto* top = new QHBoxLayout;
  top->addWidget(widgets::form::caption(QStringLiteral("部門"), this));
  top->addWidget(departments_);
  top->addWidget(zeroChoice_);
  top->addWidget(summaryLabel_);
  top->addStretch(1);
  return top;
}

void Tkurikoshi::buildGrid() {
  grid_ = new TLibGrid(this);
  grid_->setObjectName(QStringLiteral("FixDBGrid1"));
  // Maps a grid row to its rows_ entry through shown_. at() throws for an index outside either
  // vector.
  auto rowAt = [this](int shownRow) -> const Row& {
    return rows_.at(std::size_t(shown_.at(std::size_t(shownRow))));
  };
  masters::Model::Source source;
  source.count = [this] { return int(shown_.size()); };
  source.text = [rowAt](int row, int column) {
    return column == CodeColumn ? rowAt(row).code : rowAt(row).name;
  };
  source.balance = [rowAt](int row) { return rowAt(row).balance; };
  source.editable = [this](int row) { return cellEditable(row); };
  source.store = [this](int row, const QVariant& value) { return storeCell(row, value); };
  // A row with sub-accounts gets red text, which takes precedence over the posting colour. A
  // posting row gets the light blue background; otherwise every odd grid row gets the lighter
  // tint, so the striping follows shown rows, not rows_.
  source.colours = [rowAt](int row, int role) -> QVariant {
    const Row& r = rowAt(row);
    if (role == Qt::ForegroundRole) {
      if (r.hasSubAccounts()) return QColor(Qt::red);
      if (r.is(0)) return kPostingText;
      return {};
    }
    if (r.is(0)) return kPostingBackground;
    if (row % 2 == 1) return kAlternateBackground;
    return {};
  };
  model_ = new masters::Model(
      this, {QStringLiteral("科目コード"), QStringLiteral("科目名"), QStringLiteral("期首繰越")},
      std::move(source));
  grid_->setModel(model_);
  masters::setUp(grid_, this);
  grid_->setColumnWidth(CodeColumn, 70);
  grid_->setColumnWidth(NameColumn, 240);
  grid_->setColumnWidth(BalanceColumn, 150);
  grid_->setFixedColumns(2);
  connect(grid_, &QAbstractItemView::doubleClicked, this,
          [this] { core::runHandler([this] { subAccountClick(); }); });
  // The sub-account button follows the current row and appears only on a row that has
  // sub-accounts.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { currentRowChanged(); });
  masters::onEditorPosted(grid_, this, [this] { enter(); });
}

// The record navigator and the totals.
QHBoxLayout* Tkurikoshi::buildFooter() {
  auto* navigator = new QWidget(this);
  navigator->setObjectName(QStringLiteral("DBNavigator1"));
  auto* navLayout = new QHBoxLayout(navigator);
  navLayout->setContentsMargins(0, 0, 0, 0);
  navLayout->setSpacing(0);
  const struct {
    const char* name;
    QStyle::StandardPixmap icon;
    const char* tip;
  } moves[] = {{"First", QStyle::SP_MediaSkipBackward, "先頭"},
               {"Prior", QStyle::SP_MediaSeekBackward, "前"},
               {"Next", QStyle::SP_MediaSeekForward, "次"},
               {"Last", QStyle::SP_MediaSkipForward, "最後"}};
  for (int m = 0; m < 4; ++m) {
    auto* b = new QToolButton(navigator);
    b->setObjectName(QStringLiteral("DBNavigator1_") + QLatin1String(moves[m].name));
    b->setIcon(style()->standardIcon(moves[m].icon));
    b->setToolTip(QString::fromUtf8(moves[m].tip));
    navLayout->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, m] {
      const int count = model_->rowCount();
      if (count == 0) return;
      const QModelIndex at = grid_->currentIndex();
      const int row = at.isValid() ? at.row() : 0;
      // m picks the move: 0 first, 1 previous, 2 next, 3 last, clamped to the existing rows. With
      // 5 rows and the cursor on row 4, next stays on 4.
      const int to = m == 0   ? 0
                     : m == 1 ? std::max(0, row - 1)
                     : m == 2 ? std::min(count - 1, row + 1)
                              : count - 1;
      grid_->setCurrentIndex(model_->index(to, BalanceColumn));
      grid_->setFocus();
    });
  }

  auto footerBox = [this](const char* name) {
    auto* box = new TLibEdit(this);
    box->setObjectName(QLatin1String(name));
    box->setEditType(TEditType::Numin);
    box->setUsingText(kFooterPattern);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMinimumWidth(150);
    return box;
  };
  debitBox_ = footerBox("LibEdit1");
  creditBox_ = footerBox("LibEdit2");
  auto* footer = new QHBoxLayout;
  footer->addWidget(navigator);
  footer->addStretch(1);
  footer->addWidget(widgets::form::caption(QStringLiteral("借方合計"), this));
  footer->addWidget(debitBox_);
  footer->addSpacing(16);
  footer->addWidget(widgets::form::caption(QStringLiteral("貸方合計"), this));
  footer->addWidget(creditBox_);
  return footer;
}

QHBoxLayout* Tkurikoshi::buildButtons() {
  auto button = [this](const char* name, const QString& text) {
    return widgets::form::button(QLatin1String(name), text, this);
  };
  QPushButton* recalc = button("Button1", QStringLiteral("再計算"));
  QPushButton* print = button("Button2", QStringLiteral("印　　刷"));
  QPushButton* excel = button("Button5", QStringLiteral("エクセル出力"));
  subAccountButton_ = button("Button3", QStringLiteral("補助科目繰越金設定"));
  QPushButton* close = button("BitBtn1", QStringLiteral("閉じる"));
  connect(recalc, &QPushButton::clicked, this, core::handled(this, &Tkurikoshi::recalcClick));
  connect(print, &QPushButton::clicked, this, core::handled(this, &Tkurikoshi::printClick));
  connect(excel, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { DBGridToExcel(grid_); }); });
  connect(subAccountButton_, &QPushButton::clicked, this,
          core::handled(this, &Tkurikoshi::subAccountClick));
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  subAccountButton_->hide();

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {recalc, print, excel, subAccountButton_}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(close);
  return buttons;
}

bool Tkurikoshi::cellEditable(int shownRow) const {
  // A cell takes input only while the department is enterable and the row itself passes
  // editable().
  return enterable_ && editable(rows_.at(std::size_t(shown_.at(shownRow))));
}

bool Tkurikoshi::storeCell(int shownRow, const QVariant& value) {
  const std::size_t i = std::size_t(shown_.at(shownRow));
  // Text that Amount::parse rejects beeps and leaves both the store and the row unchanged.
  const std::optional<Amount> a = Amount::parse(value.toString().trimmed());
  if (!a) {
    core::ui().beep();
    return false;
  }
  bool stored = false;
  core::runHandler([&] { stored = calc_.saveBalance(DM().CurBumonCode, rows_[i], *a); });
  // The cached balance changes only when saveBalance reports success, so the grid and the store
  // stay in step.
  if (stored) rows_[i].balance = *a;
  return stored;
}

int Tkurikoshi::currentRow() const {
  const QModelIndex at = grid_->currentIndex();
  // Returns an index into rows_, not a grid row, or -1 when no cell is current. Callers keep this
  // index across a filter change because shown_ positions shift.
  if (!at.isValid() || at.row() >= int(shown_.size())) return -1;
  return shown_[std::size_t(at.row())];
}

// Finds the grid row that shows rows_ entry rowIndex. When the filter hides that entry, the
// current index is left as it was.
void Tkurikoshi::goToRow(int rowIndex, int column) {
  for (std::size_t s = 0; s < shown_.size(); ++s)
    if (shown_[s] == rowIndex) {
      grid_->setCurrentIndex(model_->index(int(s), column));
      return;
    }
}

void Tkurikoshi::currentRowChanged() {
  const int i = currentRow();
  subAccountButton_->setVisible(i >= 0 && rows_[std::size_t(i)].hasSubAccounts());
}

void Tkurikoshi::showFooter(const Footer& f) {
  debitBox_->setText(f.debit.isEmpty() ? QStringLiteral("0") : f.debit.plainText());
  creditBox_->setText(f.credit.isEmpty() ? QStringLiteral("0") : f.credit.plainText());
}

void Tkurikoshi::applyZeroChoice() {
  // With the second radio choice, rows whose balance is zero are left out of shown_.
  const bool hideZero = zeroChoice_->itemIndex() == 1;
  const int keep = currentRow();
  shown_.clear();
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (!hideZero || !rows_[i].balance.isZero()) shown_.push_back(int(i));
  model_->reset();
  // The row kept before the reset is found again. If it was filtered out, the first shown row
  // becomes current; with nothing shown, no cell is current.
  if (keep >= 0) goToRow(keep, BalanceColumn);
  if (!grid_->currentIndex().isValid() && !shown_.empty())
    grid_->setCurrentIndex(model_->index(0, BalanceColumn));
  currentRowChanged();
}

void Tkurikoshi::zeroClick() { applyZeroChoice(); }

void Tkurikoshi::showDepartment() {
  const int code = DM().CurBumonCode;
  const int i = departments_->findData(code);
  if (i >= 0) departments_->setCurrentIndex(i);
  enterable_ = calc_.enterable(code);
  // The summary note shows for any department that is not an input department, whatever enterable_
  // is.
  summaryLabel_->setVisible(!OpeningBalanceCalc::inputDepartment(code));
  grid_->setCurrentIndex(QModelIndex());
  applyZeroChoice();
}

void Tkurikoshi::kurikoshiCalc() {
  const int code = DM().CurBumonCode;
  try {
    // When BumonMode is 0, the working copy and the totals in calc5() are rebuilt before recalc,
    // and recalc is told the same.
    const bool summary = DM().BumonMode == 0;
    if (summary) {
      calc5().WKDataCopy();
      calc5().Goukei();
    }
    OpeningBalanceCalc::Result r = calc_.recalc(code, summary);
    if (!r.accountsMatch) core::ui().information(kAccountsDiffer);
    if (!r.subAccountsMatch) core::ui().information(kSubAccountsDiffer);
    rows_ = std::move(r.rows);
    showFooter(r.footer);
  } catch (const db::DbError& e) {
    // A database error is reported, then rows_ is reloaded from the stored balances and the footer
    // is recomputed from them. The grid therefore shows the stored rows rather than a partial
    // result.
    core::ui().error(core::writeFailureText(kRecalcFailed, e, {}));
    rows_.clear();
    core::runHandler([&] { rows_ = calc_.load(code); });
    showFooter(footer(rows_));
  }
}

bool Tkurikoshi::bumonCalc(int code) {
  // This is taken before the check, so restore() can return to the state from before it.
  const core::DepartmentScope before(core::DepartmentScope::Extent::All,
                                     core::DepartmentScope::OnExit::Keep);
  if (!DM().BumonChk(false, code)) {
    // The check sets the department before its merge dialog can be
    // cancelled: the refused one must not stay current.
    before.restore();
    return false;
  }
  kurikoshiCalc();
  return true;
}

void Tkurikoshi::comboBox1Change(int code) {
  core::WaitCursor wait;
  const core::DepartmentScope shownBefore(core::DepartmentScope::Extent::All,
                                          core::DepartmentScope::OnExit::Keep);
  // passed_ becomes true once any department passes the check. A refused choice keeps its earlier
  // value, and done recalculates only when it is true.
  const bool passedBefore = passed_;
  if (OpeningBalanceCalc::inputDepartment(code)) {
    // Every input department's totals are brought up to date.
    for (const QSqlRecord& b : DM().bumonRows()) {
      const int other = b.value(bumon::code.name()).toInt();
      // Only departments with code 1 or higher, other than the chosen one, whose F1 field is 1 are
      // recalculated. A refusal for one of them restores the state and the loop goes on to the
      // next.
      if (other >= 1 && other != code && b.value(bumon::F1.name()).toInt() == 1) bumonCalc(other);
    }
  }
  if (bumonCalc(code)) {
    passed_ = true;
  } else {
    // On refusal, the department state from before this change returns, and the rows are loaded
    // from the store for whichever department is then current.
    shownBefore.restore();
    passed_ = passedBefore;
    rows_.clear();
    core::runHandler([&] { rows_ = calc_.load(DM().CurBumonCode); });
    showFooter(footer(rows_));
  }
  showDepartment();
}

void Tkurikoshi::recalcClick() {
  const QVariant code = departments_->currentData();
  // When the list's current item has no data, the current department from DM() is recalculated
  // instead.
  comboBox1Change(code.isValid() ? code.toInt() : DM().CurBumonCode);
}

void Tkurikoshi::printClick() {
  // Printing always recalculates the listed department before opening the form.
  recalcClick();
  TkurikoshiPForm form(this);
  form.exec();
}

void Tkurikoshi::subAccountClick() {
  const int i = currentRow();
  if (i < 0 || !rows_[std::size_t(i)].hasSubAccounts()) return;
  const QString code = rows_[std::size_t(i)].code;
  const int bId = DM().CurBumonCode;
  {
    // The sub-account dialog is read-only in summary mode or when the calculation is locked. It is
    // scoped so that it is destroyed before the sum is stored.
    const bool readOnly = DM().BumonMode == 0 || calc_.locked();
    Tkurikoshi2 dialog(calc_, bId, code, readOnly, this);
    dialog.exec();
  }
  // The account's balance becomes the sub-account sum returned by storeSubAccountSum, and every
  // grid row showing that account is refreshed.
  core::runHandler([&] { rows_[std::size_t(i)].balance = calc_.storeSubAccountSum(bId, code); });
  for (std::size_t s = 0; s < shown_.size(); ++s)
    if (shown_[s] == i) model_->rowChanged(int(s));
  grid_->setFocus();
}

void Tkurikoshi::enter() {
  const int keep = currentRow();
  const QModelIndex at = grid_->currentIndex();
  // Enter recomputes the footer from all rows and repaints every row. It then moves the cursor one
  // row down in the same column, or leaves it in place on the last row.
  core::runHandler([this] { showFooter(calc_.goukeiSet(DM().CurBumonCode, rows_)); });
  model_->allChanged();
  if (keep < 0) return;
  goToRow(keep, at.column());
  const int next = grid_->currentIndex().row() + 1;
  if (next < model_->rowCount()) grid_->setCurrentIndex(model_->index(next, at.column()));
}

bool Tkurikoshi::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && masters::enterPressed(grid_, event, [this] { enter(); })) return true;
  return QDialog::eventFilter(watched, event);
}

void Tkurikoshi::done(int result) {
  // An open editor is committed first, so its value is stored before the closing recalculation.
  grid_->commitOpenEditor();
  if (passed_ && !calc_.locked()) {
    core::WaitCursor wait;
    core::runHandler([this] { kurikoshiCalc(); });
  }
  QDialog::done(result);
}
