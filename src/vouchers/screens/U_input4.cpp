/*
 * Cash-and-deposit book entry screen: the rows of one fund account, optional sub account,
 * department and period are shown and edited in a grid. CashBookModel adapts the CashBook's rows
 * for the grid and stores edits back into them, and CashGrid turns Enter, Ctrl+Del and Down on the
 * last row into callbacks. exec() runs setUp, which fills the selectors and loads the book, before
 * showing the window maximised. Changing the department, fund, sub account or period first saves
 * pending rows with putdata, putting the selector back if that fails, and then reloads. An edited
 * row is posted when the current row moves away from it, and Enter drives a per-column flow that
 * opens account, sub-account and description pickers.
 */
#include "vouchers/screens/U_input4.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/services/AmountLimit.h"
#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/ScreenTitle.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/WWW_hojokamoku.h"
#include "corescreens/DepartmentScope.h"
#include "pickers/PickerTable.h"
#include "pickers/U_hojo_SEL.h"
#include "pickers/U_kamoku_SEL.h"
#include "pickers/U_tekiyou.h"
#include "vouchers/VoucherEntry.h"
#include "vouchers/print/CashBookPrint.h"
#include "widgets/DBGridToExcel.h"
#include "widgets/DateBox.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibMail.h"
#include "widgets/LibXGrid.h"

namespace form = widgets::form;

using namespace vouchers;

namespace {

namespace kam = core::tables::aaa::kamoku;
namespace hoj = core::tables::www::hojokamoku;
namespace bum = core::tables::aaa::BUMON;

// One title per model column in column order; columns past the second description are hidden in
// the grid, and headerData falls back to the base class for any section past the list.
const QStringList kTitles{
    QStringLiteral("伝票番号"), QStringLiteral("枝番"),     QStringLiteral("日付"),
    QStringLiteral("相手科目"), QStringLiteral("科目名"),   QStringLiteral("補助"),
    QStringLiteral("補助科目"), QStringLiteral("収入金額"), QStringLiteral("支出金額"),
    QStringLiteral("摘要名１"), QStringLiteral("摘要名２"), QStringLiteral("LflgS"),
    QStringLiteral("RflgS"),    QStringLiteral("FlgT"),     QStringLiteral("FlgU"),
    QStringLiteral("FlgV"),     QStringLiteral("FlgW"),     QStringLiteral("ACode"),
    QStringLiteral("AHCode")};

// The formats are tried in order and the first valid result wins; single M and d accept one or two
// digits. Empty or unparsable text gives an invalid QDate.
QDate parseDate(const QString& typed) {
  const QString t = typed.trimmed();
  for (const char* f : {"yyyy/M/d", "yyyy-M-d", "yyyyMMdd", "yyyy.M.d"}) {
    const QDate d = QDate::fromString(t, QString::fromLatin1(f));
    if (d.isValid()) return d;
  }
  return QDate();
}

}  // namespace

namespace vouchers {

// The rows of the book as the grid shows and edits them.
class CashBookModel : public QAbstractTableModel {
 public:
  explicit CashBookModel(CashBook& book, QObject* parent)
      : QAbstractTableModel(parent), book_(book) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(book_.rows().size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : Tinput4::ColumnCount;
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section < kTitles.size())
      return kTitles[section];
    return QAbstractTableModel::headerData(section, o, role);
  }
  // Only the date, counter code, sub code, the two amounts and the two descriptions can be edited,
  // and none of them while readOnly is set; names and numbers are only selectable.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    switch (index.column()) {
      case Tinput4::ColHizuke:
      case Tinput4::ColBCode:
      case Tinput4::ColBHcode:
      case Tinput4::ColIkingaku:
      case Tinput4::ColOkingaku:
      case Tinput4::ColTekiyou1:
      case Tinput4::ColTekiyou2:
        if (!readOnly) f |= Qt::ItemIsEditable;
        break;
      default:
        break;
    }
    return f;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= book_.rows().size()) return {};
    const CashRow& r = book_.rows()[index.row()];
    const bool amount =
        index.column() == Tinput4::ColIkingaku || index.column() == Tinput4::ColOkingaku;
    // Amount columns are bold and right-aligned; every other column is left-aligned.
    if (role == Qt::FontRole && amount) {
      QFont f;
      f.setBold(true);
      return f;
    }
    if (role == Qt::TextAlignmentRole)
      return amount ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                    : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const bool edit = role == Qt::EditRole;
    // An empty amount shows blank; the editor gets the plain yen number so it holds digits only,
    // while display uses Amount::display().
    const auto money = [edit](const Amount& a) -> QVariant {
      if (a.isEmpty()) return QString();
      return edit ? QString::number(a.yen()) : a.display();
    };
    switch (index.column()) {
      case Tinput4::ColSNo:
        // A row with SNo 0 has no voucher yet, so its number and sub number show blank.
        return r.SNo ? QVariant(r.SNo) : QVariant();
      case Tinput4::ColSubNo:
        return r.SNo ? QVariant(r.Sub_No) : QVariant();
      case Tinput4::ColHizuke:
        return r.hizuke.toString(QStringLiteral("yyyy/MM/dd"));
      case Tinput4::ColBCode:
        return r.BCode;
      case Tinput4::ColKamokumei:
        return r.kamokumei;
      case Tinput4::ColBHcode:
        return r.BHcode;
      case Tinput4::ColHojomei:
        return r.hojomei;
      case Tinput4::ColIkingaku:
        return money(r.Ikingaku);
      case Tinput4::ColOkingaku:
        return money(r.Okingaku);
      case Tinput4::ColTekiyou1:
        return r.tekiyou1;
      case Tinput4::ColTekiyou2:
        return r.tekiyou2;
      // 13, 17 and 18 are hidden columns whose titles in kTitles are FlgT, ACode and AHCode.
      case 13:
        return r.FlgT;
      case 17:
        return r.ACode;
      case 18:
        return r.AHCode;
      default:
        return {};
    }
  }
  // An edit is stored through the program's handler: a failure shows its
  // message and leaves the cell as it was.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    bool stored = false;
    core::runHandler([&] { stored = store(index, value, role); });
    return stored;
  }
  bool store(const QModelIndex& index, const QVariant& value, int role) {
    // Only EditRole writes are accepted, and never while read-only.
    if (role != Qt::EditRole || readOnly || !index.isValid()) return false;
    const int i = index.row();
    CashRow& r = book_.row(i);
    const QString t = value.toString().trimmed();
    switch (index.column()) {
      case Tinput4::ColHizuke: {
        const QDate d = parseDate(t);
        // Empty text clears the date, since the invalid QDate is stored; non-empty text that no
        // format accepts is refused and the old date stays.
        if (!d.isValid() && !t.isEmpty()) return false;
        r.hizuke = d;
        break;
      }
      case Tinput4::ColBCode:
        // Codes are cut to five characters and sub codes to three, and set through the book rather
        // than on the row directly.
        book_.setCounter(i, t.left(5));
        break;
      case Tinput4::ColBHcode:
        book_.setCounterSub(i, t.left(3));
        break;
      case Tinput4::ColIkingaku:
      case Tinput4::ColOkingaku: {
        QString digits = t;
        // Thousands separators are removed first, so "1,234" is parsed as 1234; an unparsable or
        // over-limit amount is refused, the latter with a warning.
        digits.remove(u',');
        const std::optional<Amount> a = Amount::parse(digits);
        if (!a) return false;
        if (!a->withinLimit()) {
          core::ui().warning(core::amountLimitText());
          return false;
        }
        (index.column() == Tinput4::ColIkingaku ? r.Ikingaku : r.Okingaku) = *a;
        break;
      }
      case Tinput4::ColTekiyou1:
        r.tekiyou1 = value.toString();
        break;
      case Tinput4::ColTekiyou2:
        r.tekiyou2 = value.toString();
        break;
      default:
        return false;
    }
    // edited tells rowLeft that this row must be posted when the selection leaves it; the whole
    // row is refreshed because a code change can alter other columns.
    edited = true;
    emit dataChanged(this->index(i, 0), this->index(i, Tinput4::ColumnCount - 1));
    return true;
  }
  // Used whenever the book's row set changes, since the views then have no valid indexes left.
  void reset() {
    beginResetModel();
    endResetModel();
  }
  void rowChanged(int i) { emit dataChanged(index(i, 0), index(i, Tinput4::ColumnCount - 1)); }

  bool readOnly = false;
  bool edited = false;  // a cell of the current row was changed

 private:
  CashBook& book_;
};

// The grid: Enter runs the screen's flow, Down on the last row starts a new
// row, Ctrl+Del deletes the current record, any other key is refused while the
// data set is locked.
class CashGrid : public TLibXGrid {
 public:
  explicit CashGrid(QWidget* parent) : TLibXGrid(parent) {}
  std::function<void()> onEnter;
  std::function<void()> onBelowLast;
  std::function<void()> onDeleteRecord;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    // Enter outside an editor runs the flow; inside an editor the base class commits the edit, and
    // the closeEditor hook in connectParts then runs the flow.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && state() != EditingState) {
      if (onEnter) onEnter();
      return;
    }
    // Only Ctrl with no other modifier deletes the record.
    if (key == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
      if (onDeleteRecord) onDeleteRecord();
      return;
    }
    // With no rows, the invalid current index has row −1, equal to rowCount() − 1, so Down on an
    // empty grid also calls onBelowLast.
    if (key == Qt::Key_Down && event->modifiers() == Qt::NoModifier && model() &&
        currentIndex().row() == model()->rowCount() - 1) {
      if (onBelowLast) onBelowLast();
      return;
    }
    TLibXGrid::keyPressEvent(event);
  }
};

}  // namespace vouchers

Tinput4::Tinput4(QWidget* parent)
    : QDialog(parent), book_([](const db::ChangeStamp& before, const QList<int>& numbers) {
        VoucherEntry::journalWritten(DM().RenbanMode, before, numbers);
      }) {
  setObjectName(QStringLiteral("Tinput4"));
  // Only widgets are built here; the data is loaded in setUp, which exec() calls.
  buildUi();
}

Tinput4::~Tinput4() = default;

void Tinput4::buildUi() {
  auto* root = new QVBoxLayout(this);

  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("Panel1"));
  auto* topRows = new QVBoxLayout(top);
  topRows->setContentsMargins(4, 4, 4, 4);
  topRows->addLayout(selectorRow(top));
  topRows->addLayout(buttonRow(top));
  root->addWidget(top);

  root->addWidget(bookGrid(), 1);
  root->addLayout(figureRow());
  connectParts();
  resize(1200, 700);
}

QHBoxLayout* Tinput4::selectorRow(QWidget* top) {
  auto* selectors = new QHBoxLayout;
  selectors->addWidget(form::caption(QStringLiteral("会計部門"), top));
  bumonBox_ = new QComboBox(top);
  bumonBox_->setObjectName(QStringLiteral("BumonBox"));
  bumonBox_->setMinimumWidth(160);
  // The list drops below the box (above it when the screen has no room
  // there), from its first entry: not laid over the box around the current
  // entry, which near the top of the screen pushed " 0 自動按分" above it.
  bumonBox_->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  bumonBox_->setMaxVisibleItems(20);
  selectors->addWidget(bumonBox_);
  selectors->addSpacing(12);
  selectors->addWidget(form::caption(QStringLiteral("現預金科目"), top));
  fundCode_ = form::edit(QStringLiteral("FundCode"), {.maxWidth = 60, .readOnly = true}, top);
  selectors->addWidget(fundCode_);
  fundList_ = new QComboBox(top);
  fundList_->setObjectName(QStringLiteral("FundList"));
  fundList_->setMaxVisibleItems(20);
  fundList_->setMinimumWidth(160);
  selectors->addWidget(fundList_);
  selectors->addSpacing(12);
  selectors->addWidget(form::caption(QStringLiteral("補助科目"), top));
  subCode_ = form::edit(QStringLiteral("SubCode"), {.maxWidth = 44, .readOnly = true}, top);
  selectors->addWidget(subCode_);
  subList_ = new QComboBox(top);
  subList_->setObjectName(QStringLiteral("SubList"));
  subList_->setMaxVisibleItems(20);
  subList_->setMinimumWidth(140);
  selectors->addWidget(subList_);
  selectors->addSpacing(12);
  selectors->addWidget(form::caption(QStringLiteral("期　間"), top));
  from_ = new widgets::DateBox(top);
  from_->setObjectName(QStringLiteral("DateFrom"));
  to_ = new widgets::DateBox(top);
  to_->setObjectName(QStringLiteral("DateTo"));
  selectors->addWidget(from_);
  selectors->addWidget(form::caption(QStringLiteral("～"), top));
  selectors->addWidget(to_);
  selectors->addStretch();
  return selectors;
}

QHBoxLayout* Tinput4::buttonRow(QWidget* top) {
  auto* buttons = new QHBoxLayout;
  const auto button = [&](QPushButton*& b, const char* name, const QString& text,
                          const QString& hint = QString()) {
    b = form::button(QString::fromLatin1(name), text, top, {}, hint);
    buttons->addWidget(b);
  };
  button(new_, "BtnNew", QStringLiteral("新規伝票"));
  button(addLine_, "BtnAddLine", QStringLiteral("枝番追加"));
  button(write_, "BtnWrite", QStringLiteral("データ書込"),
         QStringLiteral("終了時点で一括書込みが実行されますので、\n"
                        "必ずしも実行する必要はありませんが、\n"
                        "多数の仕訳を入力する場合は、時々実行すると安心できます。"));
  button(delete_, "BtnDelete", QStringLiteral("削　除"));
  button(input3_, "BtnInput3", QStringLiteral("振替仕訳画面へ"));
  button(print_, "BtnPrint", QStringLiteral("印　　刷"));
  button(excel_, "BtnExcel", QStringLiteral("エクセル出力"));
  button(close_, "BtnClose", QStringLiteral("閉じる"));
  buttons->addStretch();
  auto* help = form::label(QStringLiteral("HelpLabel"),
                           QStringLiteral("現預金入力の操作の説明はここをダブルクリック"),
                           {.styleSheet = QStringLiteral("color: #0000c0;")}, top);
  // The help label has no click signal, so its double-click is caught in eventFilter.
  help->installEventFilter(this);
  buttons->addWidget(help);
  return buttons;
}

CashGrid* Tinput4::bookGrid() {
  model_ = new CashBookModel(book_, this);
  grid_ = new CashGrid(this);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  // Columns after the second description are hidden; the widths array gives one width for each
  // visible column.
  for (int c = ColTekiyou2 + 1; c < ColumnCount; ++c) grid_->setColumnHidden(c, true);
  const int widths[] = {70, 40, 90, 70, 150, 44, 110, 100, 100, 200, 200};
  for (int c = 0; c <= ColTekiyou2; ++c) grid_->setColumnWidth(c, widths[c]);
  // Every amount an input accepts shows whole.
  for (int c : {ColIkingaku, ColOkingaku})
    grid_->setColumnWidth(c, std::max(widths[c], grid_->amountColumnWidth()));
  grid_->verticalHeader()->setDefaultSectionSize(24);
  // Each key callback runs through the program's handler like the button slots.
  grid_->onEnter = [this] { core::runHandler([this] { enterKey(); }); };
  grid_->onBelowLast = [this] { core::runHandler([this] { belowLast(); }); };
  grid_->onDeleteRecord = [this] { core::runHandler([this] { deleteRecord(); }); };
  return grid_;
}

QHBoxLayout* Tinput4::figureRow() {
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(form::caption(QStringLiteral("件数"), this));
  count_ =
      form::label(QStringLiteral("Count"), QString(), {.minWidth = 60, .styleSheet = {}}, this);
  bottom->addWidget(count_);
  bottom->addStretch();
  recalc_ = form::button(QStringLiteral("BtnRecalc"), QStringLiteral("再  計  算"), this);
  bottom->addWidget(recalc_);
  const auto figure = [&](QLabel*& l, const char* name, const QString& caption) {
    bottom->addSpacing(12);
    bottom->addWidget(form::caption(caption, this));
    l = form::label(
        QString::fromLatin1(name), QStringLiteral("¥"),
        {.alignment = Qt::AlignRight | Qt::AlignVCenter, .minWidth = 110, .styleSheet = {}}, this);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    bottom->addWidget(l);
  };
  figure(kurikoshi_, "Kurikoshi", QStringLiteral("繰越金"));
  figure(receipts_, "Receipts", QStringLiteral("収入"));
  figure(payments_, "Payments", QStringLiteral("支出"));
  figure(balance_, "Balance", QStringLiteral("残高"));
  return bottom;
}

void Tinput4::connectParts() {
  // The department box reacts to every index change, including programmatic ones, so setUp sets
  // busy_ and blocks its signals; the fund and sub lists react only to the user's choice.
  connect(bumonBox_, &QComboBox::currentIndexChanged, this,
          [this](int i) { core::runHandler([this, i] { departmentChanged(i); }); });
  connect(fundList_, &QComboBox::activated, this,
          [this](int i) { core::runHandler([this, i] { fundChosen(i); }); });
  connect(subList_, &QComboBox::activated, this,
          [this](int i) { core::runHandler([this, i] { subChosen(i); }); });
  for (widgets::DateBox* d : {from_, to_}) {
    connect(d, &widgets::DateBox::editingFinished, this,
            [this] { core::runHandler([this] { periodChosen(); }); });
    // Deferred to the event loop so periodChosen runs after the closing popup has finished its own
    // handling.
    connect(d, &widgets::DateBox::closeUp, this, [this] {
      QTimer::singleShot(0, this, [this] { core::runHandler([this] { periodChosen(); }); });
    });
  }
  const auto on = [this](QPushButton* b, void (Tinput4::*slot)()) {
    connect(b, &QPushButton::clicked, this,
            [this, slot] { core::runHandler([this, slot] { (this->*slot)(); }); });
  };
  on(new_, &Tinput4::newVoucher);
  on(addLine_, &Tinput4::addLine);
  // Saves the book without reloading it, then returns focus to the grid.
  connect(write_, &QPushButton::clicked, this, [this] {
    core::runHandler([this] {
      book_.putdata(*DM().dataSet());
      grid_->setFocus();
    });
  });
  on(delete_, &Tinput4::deleteRow);
  on(input3_, &Tinput4::openInput3);
  on(close_, &Tinput4::closeBook);
  on(print_, &Tinput4::print);
  on(excel_, &Tinput4::excel);
  on(recalc_, &Tinput4::recalc);
  // Moving to another row posts the row just left.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex&, const QModelIndex& previous) {
            if (previous.isValid()) core::runHandler([this, r = previous.row()] { rowLeft(r); });
          });
  connect(grid_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    // Name columns cannot be edited, so clicking one selects the column to its right.
    if (i.column() == ColKamokumei || i.column() == ColHojomei) select(i.row(), i.column() + 1);
  });
  // Enter that closes a cell editor also runs the flow.
  connect(grid_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            // SubmitModelCache is the hint when an editor is closed with Enter; the flow is
            // deferred until the editor's commit has finished.
            if (hint == QAbstractItemDelegate::SubmitModelCache)
              QTimer::singleShot(0, this, [this] { core::runHandler([this] { enterKey(); }); });
          });
}

bool Tinput4::eventFilter(QObject* watched, QEvent* event) {
  if (watched->objectName() == QLatin1String("HelpLabel") &&
      event->type() == QEvent::MouseButtonDblClick) {
    core::runHandler([this] { helpClicked(); });
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The data set counts as locked only when DataLock is exactly 1.
bool Tinput4::locked() const { return DM().DataLock == 1; }

void Tinput4::setUp() {
  TDM& dm = DM();
  // While busy_ is set, departmentChanged and periodChosen ignore the signals caused by filling
  // the selectors.
  busy_ = true;
  {
    const QSignalBlocker block(bumonBox_);
    bumonBox_->clear();
    for (const QSqlRecord& r : dm.bumonRows()) {
      const int code = r.value(bum::code.name()).toInt();
      bumonBox_->addItem(code == 0 ? core::kAutomatic : r.value(bum::Bumonmei.name()).toString(),
                         code);
    }
    // Department code 0 is always offered, inserted at the top as core::kAutomatic when the
    // department rows lack it.
    if (bumonBox_->findData(0) < 0) bumonBox_->insertItem(0, core::kAutomatic, 0);
    // A negative current department is treated as 0, and a code not in the list falls back to the
    // first entry.
    const int current = std::max(0, dm.CurBumonCode);
    bumonBox_->setCurrentIndex(std::max(0, bumonBox_->findData(current)));
    // The department cannot be changed when BumonPassF is 1.
    bumonBox_->setEnabled(dm.BumonPassF != 1);
  }
  bumonIndex_ = bumonBox_->currentIndex();
  book_.setDepartment(bumonBox_->currentData().toInt());
  dm.WkamokuCopy();
  dm.WkhojoCopy();
  {
    const QSignalBlocker a(from_), b(to_);
    // The dates come from the book with signals blocked, and fromBefore_/toBefore_ keep them so
    // periodChosen can tell a real change.
    from_->setDate(book_.from());
    to_->setDate(book_.to());
  }
  fromBefore_ = book_.from();
  toBefore_ = book_.to();
  fillFundAccounts();
  // Each setUp starts on the first fund account of the list.
  if (fundList_->count() > 0) book_.setFund(fundList_->itemData(0).toString());
  fundCode_->setText(book_.fund());
  fillSubAccounts();
  busy_ = false;
  // Loaded after busy_ is cleared, then locked down if needed.
  reload();
  applyLock();
  setWindowTitle(core::screenTitle(*dm.dataSet(), QStringLiteral("現金・預金入力")));
}

int Tinput4::exec() {
  setUp();
  // Maximised as it is shown by exec(): a window already visible before exec()
  // would not become modal, and the main menu would stay usable behind it.
  setWindowState(windowState() | Qt::WindowMaximized);
  grid_->setFocus();
  return QDialog::exec();
}

void Tinput4::applyLock() {
  // A view-only login writes nothing: the book is shown read-only.
  const bool on = locked() || !DM().access().mayWrite();
  for (QPushButton* b : {new_, delete_, addLine_, write_}) b->setEnabled(!on);
  model_->readOnly = on;
  // When locked, editing triggers are removed as well as readOnly being set; nothing here restores
  // them.
  if (on) grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void Tinput4::fillFundAccounts() {
  const QSignalBlocker block(fundList_);
  fundList_->clear();
  for (const CashAccount& a : CashBook::fundAccounts()) fundList_->addItem(a.name, a.code);
  // A fund code not in the list falls back to the first entry.
  fundList_->setCurrentIndex(std::max(0, fundList_->findData(book_.fund())));
  fundCode_->setText(book_.fund());
}

void Tinput4::fillSubAccounts() {
  const QSignalBlocker block(subList_);
  subList_->clear();
  const std::optional<CashAccount> a = CashBook::account(book_.fund());
  // Sub accounts are listed only for a fund whose FlgD is 1; otherwise the list is empty and
  // disabled, and findData's −1 leaves nothing selected.
  if (a && a->FlgD == 1)
    for (const auto& [code, name] : CashBook::subAccounts(book_.fund()))
      subList_->addItem(name, code);
  subList_->setCurrentIndex(subList_->findData(book_.fundSub()));
  subList_->setEnabled(subList_->count() > 0);
  subCode_->setText(book_.fundSub());
}

void Tinput4::reload() {
  // After loading, nothing counts as edited and the last row's date cell becomes current.
  book_.getdata(DM().access());
  model_->reset();
  model_->edited = false;
  showCount();
  if (!book_.rows().isEmpty()) select(int(book_.rows().size()) - 1, ColHizuke);
}

void Tinput4::showCount() { count_->setText(QString::number(book_.count())); }

int Tinput4::currentRow() const {
  const QModelIndex i = grid_->currentIndex();
  // Without a current cell, the last row is used, or −1 when the book is empty.
  return i.isValid() ? i.row() : (book_.rows().isEmpty() ? -1 : int(book_.rows().size()) - 1);
}

void Tinput4::select(int row, int column) {
  // Rows out of range are ignored, so callers need not check an empty book.
  if (row < 0 || row >= model_->rowCount()) return;
  grid_->setCurrentIndex(model_->index(row, column));
  grid_->scrollTo(model_->index(row, column));
}

void Tinput4::departmentChanged(int index) {
  // A revert sets the old index back with signals blocked, and choosing the current entry again
  // does nothing.
  if (busy_ || index == bumonIndex_) return;
  const auto revert = [&] {
    const QSignalBlocker block(bumonBox_);
    bumonBox_->setCurrentIndex(bumonIndex_);
  };
  // Pending rows are saved before leaving the department; if that fails, the box shows the
  // previous department again.
  if (!book_.putdata(*DM().dataSet())) return revert();
  TDM& dm = DM();
  const int code = bumonBox_->itemData(index).toInt();
  // BumonChk runs only for departments that have a row, with its first argument false for code 0.
  if (dm.bumonRow(code)) {
    // A refused department must not stay current in the shared module.
    const core::DepartmentScope before(core::DepartmentScope::Extent::All,
                                       core::DepartmentScope::OnExit::Keep);
    if (!dm.BumonChk(code != 0, code, {.withoutMergeDialog = true})) {
      before.restore();
      return revert();
    }
  }
  bumonIndex_ = index;
  book_.setDepartment(code);
  reload();
}

// If the pending rows cannot be saved, the list shows the previous fund again and the book keeps
// it.
void Tinput4::fundChosen(int index) {
  const QString code = fundList_->itemData(index).toString();
  if (!book_.putdata(*DM().dataSet())) {
    const QSignalBlocker block(fundList_);
    fundList_->setCurrentIndex(fundList_->findData(book_.fund()));
    return;
  }
  book_.setFund(code);
  fundCode_->setText(code);
  // The sub list is refilled for the new fund before reloading, so the book loads with the sub
  // account then current.
  fillSubAccounts();
  reload();
  grid_->setFocus();
}

void Tinput4::subChosen(int index) {
  const QString code = subList_->itemData(index).toString();
  if (!book_.putdata(*DM().dataSet())) {
    const QSignalBlocker block(subList_);
    subList_->setCurrentIndex(subList_->findData(book_.fundSub()));
    return;
  }
  book_.setFundSub(code);
  subCode_->setText(code);
  reload();
  grid_->setFocus();
}

void Tinput4::periodChosen() {
  // editingFinished and closeUp can both arrive for one change; the second finds the dates
  // unchanged and returns.
  if (busy_ || (from_->date() == fromBefore_ && to_->date() == toBefore_)) return;
  if (!book_.putdata(*DM().dataSet())) {
    const QSignalBlocker a(from_), b(to_);
    from_->setDate(fromBefore_);
    to_->setDate(toBefore_);
    return;
  }
  fromBefore_ = from_->date();
  toBefore_ = to_->date();
  book_.setPeriod(fromBefore_, toBefore_);
  reload();
}

void Tinput4::newVoucher() {
  const std::optional<int> at = book_.newVoucher(*DM().dataSet());
  model_->reset();
  showCount();
  // A new voucher starts at its date, while an added line starts at its counter code.
  if (at) select(*at, ColHizuke);
  grid_->setFocus();
}

void Tinput4::addLine() {
  const std::optional<int> at = book_.addLine(*DM().dataSet(), currentRow());
  model_->reset();
  showCount();
  if (at) select(*at, ColBCode);
  grid_->setFocus();
}

void Tinput4::deleteRow() {
  const int row = currentRow();
  if (row < 0) return;
  // Here the book is asked to delete but the screen is not refreshed.
  if (book_.lastSaveFailed()) {
    // The previous fund account stays; nothing is deleted.
    book_.deleteRow(*DM().dataSet(), row);
    return;
  }
  book_.deleteRow(*DM().dataSet(), row);
  fillSubAccounts();
  model_->reset();
  // edited is cleared only when the book holds nothing unsaved.
  if (!book_.unsaved()) model_->edited = false;
  showCount();
  // A reloaded book shows its last row; kept rows stay where they were.
  const int count = int(book_.rows().size());
  // Example: deleting row 5 of 8 while unsaved rows remain leaves 7 rows and selects min(5, 6) =
  // 5; after a reload the last row is selected.
  if (count > 0) select(book_.unsaved() ? std::min(row, count - 1) : count - 1, ColHizuke);
  grid_->setFocus();
}

void Tinput4::deleteRecord() {
  const QModelIndex current = grid_->currentIndex();
  // Nothing changes when there is no current cell or the book refuses the deletion.
  if (!current.isValid() || !book_.deleteRecord(*DM().dataSet(), current.row())) return;
  model_->reset();
  model_->edited = false;
  showCount();
  const int count = int(book_.rows().size());
  // The same column stays current and the row is clamped to the last one left.
  if (count > 0) select(std::min(current.row(), count - 1), current.column());
}

void Tinput4::openInput3() {
  // Pending rows are saved before the transfer entry screen opens, and the book is reloaded
  // afterwards to show what was entered there.
  if (!book_.putdata(*DM().dataSet())) return;
  core::screens().open(QStringLiteral("TInput3"), core::VoucherRequest::newEntry(DM().CurBumonCode),
                       this);
  reload();
}

void Tinput4::closeBook() {
  // The screen closes only when the pending rows were saved.
  if (book_.putdata(*DM().dataSet())) accept();
}

void Tinput4::recalc() {
  // When recalculation yields nothing, the figures shown stay as they were.
  if (const auto f = book_.recalc(*DM().dataSet())) showFigures(*f);
}

void Tinput4::showFigures(const CashBook::Figures& f) {
  kurikoshi_->setText(vouchers::cashbookprint::figureText(f.kurikoshi));
  receipts_->setText(vouchers::cashbookprint::figureText(f.receipts));
  payments_->setText(vouchers::cashbookprint::figureText(f.payments));
  balance_->setText(vouchers::cashbookprint::figureText(f.balance));
}

void Tinput4::print() {
  // Printing recalculates first and prints only with fresh figures, which are shown as well.
  const std::optional<CashBook::Figures> f = book_.recalc(*DM().dataSet());
  if (!f) return;
  showFigures(*f);
  vouchers::cashbookprint::run(book_, *f, DM().CurBumonName, this);
}

void Tinput4::excel() { DBGridToExcel(grid_); }

void Tinput4::helpClicked() {
  // Only a Yes answer opens the online manual.
  if (core::ui().ask({QStringLiteral("インターネットへ接続　説明書を表示します。"),
                      core::QuestionIcon::Warning, core::Buttons::YesCancel}) != core::Answer::Yes)
    return;
  widgets::openHelp(QDir(TLibMail::ManualFolder()).filePath(QStringLiteral("genyokin_input.pdf")));
}

void Tinput4::rowLeft(int previous) {
  // The row may already be gone after a reload or deletion.
  if (previous < 0 || previous >= book_.rows().size()) return;
  const CashRow& r = book_.rows()[previous];
  if (r.SNo == 0) {
    // The grid's empty row, left without Enter and untouched, goes away once
    // the selection has moved.
    if (r.hizuke.isValid() || !r.BCode.isEmpty()) return;
    // Checked again once the move is done: the row must still be blank and must not have become
    // current again.
    QTimer::singleShot(0, this, [this, previous] {
      if (previous >= book_.rows().size() || book_.rows()[previous].SNo != 0) return;
      const QModelIndex current = grid_->currentIndex();
      if (current.row() == previous) return;
      book_.dropRow(previous);
      model_->reset();
      showCount();
      if (current.isValid()) select(current.row(), current.column());
    });
    return;
  }
  // Rows that were not edited are not posted.
  if (!model_->edited) return;
  model_->edited = false;
  // When post returns true, the date cell of the same row is selected again after the current move
  // finishes.
  const bool dateBack = book_.post(*DM().dataSet(), previous);
  model_->rowChanged(previous);
  showCount();
  if (dateBack) QTimer::singleShot(0, this, [this, previous] { select(previous, ColHizuke); });
}

void Tinput4::belowLast() {
  const std::optional<int> at = book_.startBlankRow(*DM().dataSet(), currentRow());
  if (!at) return;
  model_->reset();
  showCount();
  select(*at, ColSNo);
}

void Tinput4::enterKey() {
  const QModelIndex i = grid_->currentIndex();
  if (!i.isValid()) return;
  const int row = i.row();
  const int col = i.column();
  const CashRow& r = book_.rows()[row];
  // Enter on a blank row's number column asks whether it joins the previous voucher as a sub line;
  // the answer decides whether the cursor lands on the counter code or the date.
  if (r.SNo == 0 && col == ColSNo) {
    if (locked()) return;
    const bool join =
        core::ui().ask({QStringLiteral("枝番追加ですか？"), core::QuestionIcon::Question,
                        core::Buttons::YesNo}) == core::Answer::Yes;
    const std::optional<int> at = book_.resolveBlankRow(*DM().dataSet(), row, join);
    model_->reset();
    showCount();
    if (at) select(*at, join ? ColBCode : ColHizuke);
    return;
  }
  if (locked()) {
    // Read-only: Enter only moves on.
    select(row, col == ColTekiyou2 ? ColSNo : col + 1);
    return;
  }
  switch (col) {
    case ColBCode:
      counterEnter(row);
      return;
    case ColBHcode: {
      const std::optional<CashAccount> a = CashBook::account(r.BCode);
      // An empty sub code on an account with FlgD 1 opens the sub-account picker; otherwise the
      // flow goes on to the receipt amount.
      if (r.BHcode.isEmpty() && a && a->FlgD == 1) return subAccountPicker(row);
      select(row, ColIkingaku);
      return;
    }
    case ColTekiyou1:
      descriptionList(row);
      select(row, ColTekiyou2);
      return;
    case ColTekiyou2:
      select(row, ColSNo);
      return;
    default:
      // Other columns step right, never past the second description.
      select(row, std::min<int>(col + 1, ColTekiyou2));
      return;
  }
}

void Tinput4::counterEnter(int row) {
  QString code = book_.rows()[row].BCode;
  // A code that is not five characters opens the account picker, positioned near the typed code,
  // or near the last code used when none was typed.
  if (code.size() != 5) {
    Tkamoku_SEL picker(this);
    picker.Table1->open();
    picker.Table1->findNearest(kam::code.name(), code.isEmpty() ? lastCounter_ : code);
    code = picker.pick().value(kam::code.name()).toString();
  }
  book_.setCounter(row, code);
  // Remembered so the next picker opened on an empty code starts near it.
  lastCounter_ = code;
  model_->edited = true;
  model_->rowChanged(row);
  const std::optional<CashAccount> a = CashBook::account(code);
  // An unknown account leaves the cursor on its name column.
  if (!a) {
    select(row, ColKamokumei);
    return;
  }
  // With department 0 only apportioned accounts are accepted; any other code is cleared again.
  if (book_.department() == 0 && !CashBook::apportioned(code)) {
    core::ui().information(QStringLiteral("この科目は按分対象科目ではありません。"));
    book_.setCounter(row, QString());
    model_->rowChanged(row);
    return;
  }
  if (a->FlgD == 1) return subAccountPicker(row);
  // FlgC 1 continues at the receipt column, any other value at the payment column.
  select(row, a->FlgC == 1 ? ColIkingaku : ColOkingaku);
}

void Tinput4::subAccountPicker(int row) {
  const QString account = book_.rows()[row].BCode;
  Thojo_SEL picker(this);
  // The picker lists only this account's sub accounts; when nothing is picked, the sub code stays
  // as it was.
  picker.Table1->setRange(hoj::kamoku_CD.name(), account);
  picker.Table1->open();
  if (const pickers::PickedRow picked = picker.pick(); picked.row)
    book_.setCounterSub(row, picked.value(hoj::hojo_CD.name()).toString());
  model_->edited = true;
  model_->rowChanged(row);
  const std::optional<CashAccount> a = CashBook::account(account);
  select(row, a && a->FlgC == 1 ? ColIkingaku : ColOkingaku);
}

void Tinput4::descriptionList(int row) {
  const CashRow& r = book_.rows()[row];
  // The list opens only for an empty first description on a row that has a counter code.
  if (!r.tekiyou1.isEmpty() || r.BCode.isEmpty()) return;
  // A payment row puts the counter account on the debit side and the fund on the credit side; a
  // receipt row reverses them.
  const bool payment = r.Okingaku.hasValue();
  const QString debit = payment ? r.BCode : book_.fund();
  const QString credit = payment ? book_.fund() : r.BCode;
  DM().CurBumonStr = QString::number(book_.department());
  Ttekiyou list(this);
  // If nothing is chosen the description is set to empty, which is what it already held.
  book_.row(row).tekiyou1 = list.pick(debit, credit).value_or(QString());
  model_->edited = true;
  model_->rowChanged(row);
}
