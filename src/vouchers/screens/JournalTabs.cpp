/*
 * Builds three journal tabs that talk to their window through a JournalTabHost. The list panel
 * shows JournalList ordered by number or date, or narrowed to one day. The search panel gathers
 * conditions, runs JournalSearch and shows the rows in JournalSearchModel. There a line that is
 * not compound can be edited in place, each edit stored at once through JournalSearch::putRow and
 * marked pending until confirm() writes the changes back or clearPending() drops them. The check
 * panel lists JournalCheck findings. Clicking a row in any panel calls host_.touch with the
 * voucher and department, which makes that voucher the current one.
 */
#include "vouchers/screens/JournalTabs.h"

#include <QApplication>
#include <QBrush>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "core/services/Clock.h"
#include "core/services/SilentAbort.h"
#include "core/services/TextUtils.h"
#include "core/services/Ui.h"
#include "core/services/WaitCursor.h"
#include "core/services/WebAddresses.h"
#include "core/services/WriteFailure.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/WWW_hojokamoku.h"
#include "pickers/PickerTable.h"
#include "pickers/U_hojo_SEL.h"
#include "pickers/U_kamoku_SEL.h"
#include "platform/db/Db.h"
#include "platform/text/DisplayFormat.h"
#include "vouchers/JournalCheck.h"
#include "vouchers/JournalList.h"
#include "vouchers/print/JournalSearchPrint.h"
#include "widgets/DBGridToExcel.h"
#include "widgets/DateBox.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibMail.h"
#include "widgets/RadioGroup.h"

namespace form = widgets::form;

namespace vouchers {

namespace {

namespace kam = core::tables::aaa::kamoku;
namespace hoj = core::tables::www::hojokamoku;
namespace bum = core::tables::aaa::BUMON;

// The name the search shows beside a code box.
const form::LabelLook kNameLook{.minWidth = 150, .styleSheet = {}};

// A link to a page of the manual: blue and underlined.
const form::LabelLook kHelpLook{.styleSheet =
                                    QStringLiteral("color: #0000c0; text-decoration: underline;")};

// Shared grid look: whole-row, single selection, 22-pixel rows and no row header.
QTableView* table(const QString& name) {
  auto* t = new QTableView;
  t->setObjectName(name);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->verticalHeader()->setDefaultSectionSize(22);
  t->verticalHeader()->hide();
  return t;
}

// An empty amount gives an empty cell rather than a formatted zero; otherwise the amount is
// formatted with the given pattern.
QString amountText(const Amount& a, const char* pattern = "#,0") {
  return a.isEmpty() ? QString() : fmt::formatAmount(QString::fromLatin1(pattern), a.raw());
}

// For the totals: the yen sign goes in front, and unlike amountText an empty amount is still
// formatted.
QString money(const Amount& a) {
  return QStringLiteral("¥") + fmt::formatAmount(QStringLiteral("#,0"), a.raw());
}

}  // namespace

// ===================================================================== list

JournalListPanel::JournalListPanel(JournalTabHost host, QWidget* parent)
    : QWidget(parent), host_(std::move(host)) {
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* group = new QGroupBox(QStringLiteral("すべての一覧表"));
  group->setObjectName(QStringLiteral("RadioGroup5"));
  auto* g = new QHBoxLayout(group);
  // Button ids are the item indexes: 0 is number order and 1 is date order. checkedId() is -1
  // while none is checked, which marks the day view.
  order_ = new QButtonGroup(this);
  const QStringList items = {QStringLiteral("伝票番号"), QStringLiteral("日　付")};
  for (int i = 0; i < items.size(); ++i) {
    auto* r = new QRadioButton(items[i]);
    r->setObjectName(QStringLiteral("RadioGroup5_%1").arg(i));
    order_->addButton(r, i);
    g->addWidget(r);
  }
  connect(order_, &QButtonGroup::idClicked, this,
          [this] { core::runHandler([this] { orderChanged(); }); });
  top->addWidget(group);
  QPushButton* day = form::button(QStringLiteral("Button11"), QStringLiteral("当日絞込"));
  connect(day, &QPushButton::clicked, this, [this] { core::runHandler([this] { today(); }); });
  top->addWidget(day);
  QPushButton* excel = form::button(QStringLiteral("ListExcel"), QStringLiteral("エクセル出力"));
  connect(excel, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { DBGridToExcel(grid_); }); });
  top->addWidget(excel);
  top->addStretch(1);
  QLabel* helpLink = form::label(QStringLiteral("HelpList"),
                                 QStringLiteral("仕訳一覧表及び仕訳検索について"), kHelpLook);
  widgets::attachHelp(helpLink, core::manualJournalList());
  top->addWidget(helpLink);
  v->addLayout(top);

  model_ = new JournalList(this);
  grid_ = table(QStringLiteral("ListGrid"));
  grid_->setModel(model_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->addWidget(grid_, 1);
  // Moving to a line makes it the voucher the entry tab opens.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& i) {
            // currentRowChanged can carry an invalid index, as when a reset leaves no current row;
            // such an index is ignored.
            if (!i.isValid()) return;
            core::runHandler(
                [this, i] { host_.touch(model_->sno(i.row()), model_->department(i.row())); });
          });
  connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) {
    core::runHandler([this, i] {
      // setEntryDate is called only when the host supplies it.
      if (host_.setEntryDate) host_.setEntryDate(model_->date(i.row()));
    });
  });
  connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    core::runHandler([this, i] {
      // The voucher is touched before openEntry so the entry tab opens the line that was
      // double-clicked.
      host_.touch(model_->sno(i.row()), model_->department(i.row()));
      host_.openEntry();
    });
  });
}

std::optional<int> JournalListPanel::filterDepartment() const {
  // Only when RenbanMode is 1 is the list narrowed to the host's department; otherwise every
  // department is shown.
  if (DM().RenbanMode != 1) return std::nullopt;
  return host_.department();
}

void JournalListPanel::showRow(int row) {
  // Widths are set again after each reopen. Columns from JournalList::ColumnCount on exist in the
  // model but are hidden.
  for (int c : {JournalList::tekiyou1, JournalList::tekiyou2}) grid_->setColumnWidth(c, 200);
  for (int c :
       {JournalList::SNo, JournalList::hizuke, JournalList::Lkingaku, JournalList::Rkingaku})
    grid_->setColumnWidth(c, 84);
  for (int c : {JournalList::Lcode, JournalList::Rcode}) grid_->setColumnWidth(c, 64);
  for (int c : {JournalList::Sub_No, JournalList::LHcode, JournalList::RHcode})
    grid_->setColumnWidth(c, 44);
  grid_->setColumnWidth(JournalList::Lkamokumei, 130);
  grid_->setColumnWidth(JournalList::Rkamokumei, 130);
  for (int c = JournalList::ColumnCount; c < model_->columnCount(); ++c) grid_->hideColumn(c);
  // A row of -1 leaves the current index as it is.
  if (row >= 0) grid_->setCurrentIndex(model_->index(row, 0));
}

void JournalListPanel::enter() {
  host_.forgetVoucher();
  // With no order chosen, as on the first visit or after today(), entering shows the entry date's
  // day again.
  if (order_->checkedId() < 0) today();
  grid_->setFocus();
}

void JournalListPanel::orderChanged() {
  // Remembers the current line's SNo and Sub_No, so returnRow can find the same line after the
  // reorder; with none, returnRow gets only the entry date.
  std::optional<std::pair<int, int>> remembered;
  const QModelIndex current = grid_->currentIndex();
  if (current.isValid())
    remembered = std::pair{model_->sno(current.row()), model_->sub(current.row())};
  const JournalList::Order order =
      order_->checkedId() == 1 ? JournalList::Order::Date : JournalList::Order::Number;
  model_->openOrdered(order, filterDepartment(), DM().access());
  showRow(model_->returnRow(remembered, host_.entryDate()));
}

void JournalListPanel::today() {
  const QDate day = host_.entryDate();
  model_->openDay(day, filterDepartment(), DM().access());
  // An exclusive group does not let its last checked button be unchecked, so exclusivity is
  // switched off while all are cleared. The empty group then tells enter() that the day view is
  // shown.
  order_->setExclusive(false);
  for (QAbstractButton* b : order_->buttons()) b->setChecked(false);
  order_->setExclusive(true);
  // Selects the first line of the day, or nothing when the day is empty.
  showRow(model_->rowCount() > 0 ? 0 : -1);
}

// ============================================================ search model

JournalSearchModel::JournalSearchModel(QObject* parent) : QAbstractTableModel(parent) {}

void JournalSearchModel::reload(JournalSearch::Order order) {
  // A full reset, so views drop every index into the old rows.
  beginResetModel();
  rows_ = JournalSearch::rows(order);
  endResetModel();
}

int JournalSearchModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}
int JournalSearchModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant JournalSearchModel::data(const QModelIndex& index, int role) const {
  const JournalSearchRow& r = rows_[index.row()];
  // Compound lines are drawn blue in every column, matching the note shown above the search.
  if (role == Qt::ForegroundRole && r.compound()) return QBrush(Qt::blue);
  if (role == Qt::TextAlignmentRole) {
    switch (index.column()) {
      case SNo:
      case Sub_No:
      case Lkingaku:
      case Rkingaku:
        return int(Qt::AlignRight | Qt::AlignVCenter);
      default:
        return QVariant();
    }
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return QVariant();
  // Editors get amounts as plain text, while display shows the formatted text (blank when empty).
  const bool edit = role == Qt::EditRole;
  switch (index.column()) {
    case SNo:
      return r.SNo;
    case Sub_No:
      return r.Sub_No;
    case hizuke:
      return fmt::formatDate(QStringLiteral("yyyy/mm/dd"), r.hizuke);
    case FlgU:
      return r.FlgU;
    case FlgV:
      return r.FlgV;
    case Lkingaku:
      return edit ? r.Lkingaku.plainText() : amountText(r.Lkingaku);
    case Rkingaku:
      return edit ? r.Rkingaku.plainText() : amountText(r.Rkingaku);
    case LflgS:
      return r.LflgS;
    case Lcode:
      return r.Lcode;
    case Lkamokumei:
      return r.Lkamokumei;
    case LHcode:
      return r.LHcode;
    case LHkamokumei:
      return r.LHkamokumei;
    case RflgS:
      return r.RflgS;
    case Rcode:
      return r.Rcode;
    case Rkamokumei:
      return r.Rkamokumei;
    case RHcode:
      return r.RHcode;
    case RHkamokumei:
      return r.RHkamokumei;
    case tekiyou1:
      return r.tekiyou1;
    case tekiyou2:
      return r.tekiyou2;
    case FlgW:
      return r.FlgW;
    case FlgT:
      return r.FlgT;
    default:
      return QVariant();
  }
}

QVariant JournalSearchModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return QAbstractTableModel::headerData(section, orientation, role);
  // Titles are in column order; value() gives an empty string for a section past the list.
  static const QStringList titles = {
      "伝票番号", "枝番",           "日付",     "*1",       "*2",
      "借方金額", "貸方金額",       "借方税",   "借方科目", "借方科目名",
      "補助",     "借方補助科目名", "貸方税",   "貸方科目", "貸方科目名",
      "補助",     "貸方補助科目名", "摘要名１", "摘要名２", "内取",
      "部門"};
  return titles.value(section);
}

Qt::ItemFlags JournalSearchModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  // On a locked model, or a compound line, nothing can be edited, so compound lines go through the
  // entry screen.
  if (locked_ || rows_[index.row()].compound()) return f;
  // Numbers, date, credit amount and names are read-only; setData copies the debit amount into the
  // credit, and names follow their codes.
  switch (index.column()) {
    case SNo:
    case Sub_No:
    case hizuke:
    case Rkingaku:
    case Lkamokumei:
    case LHkamokumei:
    case Rkamokumei:
    case RHkamokumei:
      return f;
    default:
      return f | Qt::ItemIsEditable;
  }
}

namespace {

// A flag of the line: a whole number within 0..high, or empty.
bool putFlag(const QString& text, QVariant& target, int high) {
  // Empty text clears the flag to a null QVariant.
  if (text.isEmpty()) {
    target = QVariant();
    return true;
  }
  bool ok = false;
  const int n = text.toInt(&ok);
  // With high = 1, "0" and "1" pass, while "2", "-1" or "a" are refused and the row is left
  // unchanged.
  if (!ok || n < 0 || n > high) return false;
  target = n;
  return true;
}

// A sub-account of the account code; one that does not exist cancels the edit.
bool putSubAccount(const QString& text, const QString& code, QString& target, QString& name) {
  if (text.isEmpty()) {
    target.clear();
    name.clear();
    return true;
  }
  // Looked up under the line's own account code, so a sub-account only passes when it belongs to
  // that account.
  const std::optional<QString> n = JournalSearch::subAccountName(code, text);
  if (!n) return false;  // the edit is cancelled
  target = text;
  name = *n;
  return true;
}

// An account code; the name of the sub-account already on the line follows it.
bool putAccount(const QString& text, QString& target, QString& name, const QString& subCode,
                QString& subName) {
  if (text.isEmpty()) {
    target.clear();
    name.clear();
    return true;
  }
  const std::optional<QString> n = JournalSearch::accountName(text);
  if (!n) return false;  // the edit is cancelled
  target = text;
  name = *n;
  // A sub-account already on the line gets its name again under the new account. When it does not
  // exist there, the name becomes empty while the sub code stays.
  if (!subCode.isEmpty())
    subName = JournalSearch::subAccountName(text, subCode).value_or(QString());
  return true;
}

// The department of the line, only one the department check accepts.
bool putDepartment(const QString& text, QVariant& target) {
  // Empty text fails toInt, so the department cannot be cleared from the grid.
  bool isNumber = false;
  const int code = text.toInt(&isNumber);
  if (!isNumber) return false;
  // A non-empty refusal text is shown to the user and the edit is refused.
  const QString refusal = JournalSearch::departmentRefusal(*DM().dataSet(), code);
  if (!refusal.isEmpty()) {
    core::ui().information(refusal);
    return false;
  }
  target = code;
  return true;
}

// The value typed into column of r; false when it is refused.
bool editRow(JournalSearchRow& r, int column, const QVariant& value) {
  // Codes, flags and amounts are read trimmed; the description columns below take the untrimmed
  // value.
  const QString text = value.toString().trimmed();
  switch (column) {
    case JournalSearchModel::FlgU:
      // Ranges: U and V 0..1, the tax flags S 0..20, W 0..32767.
      return putFlag(text, r.FlgU, 1);
    case JournalSearchModel::FlgV:
      return putFlag(text, r.FlgV, 1);
    case JournalSearchModel::LflgS:
      return putFlag(text, r.LflgS, 20);
    case JournalSearchModel::RflgS:
      return putFlag(text, r.RflgS, 20);
    case JournalSearchModel::FlgW:
      return putFlag(text, r.FlgW, 32767);
    case JournalSearchModel::Lkingaku: {
      const std::optional<Amount> a = Amount::parse(text);
      if (a) r.Lkingaku = *a;
      return a.has_value();
    }
    case JournalSearchModel::Lcode:
      return putAccount(text, r.Lcode, r.Lkamokumei, r.LHcode, r.LHkamokumei);
    case JournalSearchModel::Rcode:
      return putAccount(text, r.Rcode, r.Rkamokumei, r.RHcode, r.RHkamokumei);
    case JournalSearchModel::LHcode:
      return putSubAccount(text, r.Lcode, r.LHcode, r.LHkamokumei);
    case JournalSearchModel::RHcode:
      return putSubAccount(text, r.Rcode, r.RHcode, r.RHkamokumei);
    case JournalSearchModel::tekiyou1:
      // Cut by LeftByteStr with a limit of 40.
      r.tekiyou1 = LeftByteStr(value.toString(), 40);
      return true;
    case JournalSearchModel::tekiyou2:
      r.tekiyou2 = LeftByteStr(value.toString(), 40);
      return true;
    case JournalSearchModel::FlgT:
      return putDepartment(text, r.FlgT);
    // Columns not listed, the credit amount among them, refuse every edit.
    default:
      return false;
  }
}

}  // namespace

bool JournalSearchModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Checked here as well, so a direct call cannot write a read-only cell.
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  // Works on a copy, so a refused edit leaves rows_ untouched.
  JournalSearchRow r = rows_[index.row()];
  bool stored = false;
  // Inside runHandler, stored becomes true only when editRow and then putRow both succeed; rows_
  // changes only after that.
  core::runHandler([&] { stored = editRow(r, index.column(), value) && JournalSearch::putRow(r); });
  if (!stored) return false;
  // A single line's credit amount always mirrors its debit amount; chkmdy marks the row as
  // changed.
  r.Rkingaku = r.Lkingaku;
  r.chkmdy = true;
  rows_[index.row()] = r;
  // The whole row is repainted because one edit can change names and the credit amount too.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
  // Listened to by the panel, which enables confirm and refreshes the totals.
  emit rowEdited();
  return true;
}

// ================================================================== search

JournalSearchPanel::JournalSearchPanel(JournalTabHost host, QWidget* parent)
    : QWidget(parent), host_(std::move(host)) {
  auto* v = new QVBoxLayout(this);
  v->addLayout(notesRow());

  auto* conditions = new QHBoxLayout;
  QVBoxLayout* left = departmentAndKind();
  conditions->addLayout(left);
  conditions->addWidget(codeConditions());
  // Under the department and the voucher kind, so that the conditions fit a
  // screen 1280 pixels wide.
  left->addLayout(rangeConditions());
  conditions->addLayout(searchButtons());
  conditions->addStretch(1);
  v->addLayout(conditions);
  // Confirm stays disabled until the first edit sets pending_.
  confirm_->setEnabled(false);

  v->addWidget(resultGrid(), 1);
  v->addLayout(footerRow());
  // Connections are made only after every part exists; restrictDepartments then applies the
  // login's limits to the department controls.
  connectParts();
  restrictDepartments();
}

QHBoxLayout* JournalSearchPanel::notesRow() {
  auto* notes = new QHBoxLayout;
  auto* note1 = form::label(QStringLiteral("SearchNote1"),
                            QStringLiteral("複合仕訳がある場合は、検索条件により\n"
                                           "借方合計＝貸方合計にならない場合もあります。"));
  auto* note2 = form::label(QStringLiteral("SearchNote2"),
                            QStringLiteral("単一仕訳は、この画面でも編集できます。\n"
                                           "複合仕訳（青色）の場合は、ダブルクリックして\n"
                                           "「仕訳入力」画面で編集してください。"),
                            {.styleSheet = QStringLiteral("color: #0000c0;")});
  notes->addWidget(note1);
  notes->addSpacing(24);
  notes->addWidget(note2);
  notes->addStretch(1);
  QLabel* helpLink =
      form::label(QStringLiteral("HelpSearch"), QStringLiteral("仕訳検索について"), kHelpLook);
  widgets::attachHelp(helpLink, core::manualJournalSearch());
  notes->addWidget(helpLink);
  return notes;
}

QVBoxLayout* JournalSearchPanel::departmentAndKind() {
  auto* left = new QVBoxLayout;
  bumonSelect_ =
      new widgets::RadioGroup(QStringLiteral("BumonSelect"), QStringLiteral("部門選択"),
                              {QStringLiteral("すべて"), QStringLiteral("部門別")}, nullptr, 2);
  // Starts department-wise.
  bumonSelect_->setItemIndex(1);
  bumonBox_ = new QComboBox;
  bumonBox_->setObjectName(QStringLiteral("SearchBumon"));
  bumonBox_->setMinimumWidth(160);
  for (const QSqlRecord& row : DM().bumonRows()) {
    const int code = row.value(bum::code.name()).toInt();
    // Code 0 is shown as core::kAutomatic instead of its table name. The item data holds the code
    // so findData can find it again.
    const QString name = code == 0 ? core::kAutomatic : row.value(bum::Bumonmei.name()).toString();
    // The code is padded to two characters, e.g. 3 shows as " 3".
    bumonBox_->addItem(QStringLiteral("%1 %2").arg(code, 2).arg(name), code);
  }
  auto* bumonRow = new QHBoxLayout;
  bumonRow->addWidget(bumonSelect_);
  bumonRow->addWidget(bumonBox_);
  left->addLayout(bumonRow);
  kind_ = new widgets::RadioGroup(
      QStringLiteral("DenpyoKind"), QStringLiteral("伝票区分"),
      {QStringLiteral("すべての伝票"), QStringLiteral("決算整理伝票のみ[*1]"),
       QStringLiteral("未決済伝票のみ[*2]"), QStringLiteral("内部取引仕訳のみ")},
      nullptr, 2);
  kind_->setItemIndex(0);
  left->addWidget(kind_);
  return left;
}

QGroupBox* JournalSearchPanel::codeConditions() {
  auto* codes = new QGroupBox;
  auto* cg = new QGridLayout(codes);
  // Account codes take 5 characters and sub-accounts 3; accountEnter treats a 5-character code as
  // complete.
  debit_ = form::edit(QStringLiteral("SearchL"), {.maxLength = 5, .width = 60});
  credit_ = form::edit(QStringLiteral("SearchR"), {.maxLength = 5, .width = 60});
  debitSub_ = form::edit(QStringLiteral("SearchLH"), {.maxLength = 3, .width = 40});
  creditSub_ = form::edit(QStringLiteral("SearchRH"), {.maxLength = 3, .width = 40});
  debitName_ = form::label(QStringLiteral("SearchLName"), QString(), kNameLook);
  creditName_ = form::label(QStringLiteral("SearchRName"), QString(), kNameLook);
  debitSubName_ = form::label(QStringLiteral("SearchLHName"), QString(), kNameLook);
  creditSubName_ = form::label(QStringLiteral("SearchRHName"), QString(), kNameLook);
  text_ = form::edit(QStringLiteral("SearchTekiyou"), {.maxLength = 40, .width = 260});
  cg->addWidget(form::caption(QStringLiteral("科目")), 0, 0);
  cg->addWidget(form::caption(QStringLiteral("借方")), 0, 1);
  cg->addWidget(debit_, 0, 2);
  cg->addWidget(debitName_, 0, 3);
  cg->addWidget(form::caption(QStringLiteral("貸方")), 0, 4);
  cg->addWidget(credit_, 0, 5);
  cg->addWidget(creditName_, 0, 6);
  cg->addWidget(form::caption(QStringLiteral("補助科目")), 1, 0);
  cg->addWidget(form::caption(QStringLiteral("借方")), 1, 1);
  cg->addWidget(debitSub_, 1, 2);
  cg->addWidget(debitSubName_, 1, 3);
  cg->addWidget(form::caption(QStringLiteral("貸方")), 1, 4);
  cg->addWidget(creditSub_, 1, 5);
  cg->addWidget(creditSubName_, 1, 6);
  cg->addWidget(form::caption(QStringLiteral("摘要名")), 2, 0);
  cg->addWidget(text_, 2, 1, 1, 4);
  return codes;
}

QGridLayout* JournalSearchPanel::rangeConditions() {
  auto* ranges = new QGridLayout;
  from_ = widgets::dateBox();
  from_->setObjectName(QStringLiteral("DateFrom"));
  to_ = widgets::dateBox();
  to_->setObjectName(QStringLiteral("DateTo"));
  // The range starts at KaikeiKisyu when that is a valid date, otherwise today, and ends today.
  from_->setDate(DM().KaikeiKisyu.isValid() ? DM().KaikeiKisyu : core::Clock::today());
  to_->setDate(core::Clock::today());
  lower_ = form::edit(QStringLiteral("AmountFrom"), {.maxLength = 16, .width = 110});
  upper_ = form::edit(QStringLiteral("AmountTo"), {.maxLength = 16, .width = 110});
  ranges->addWidget(form::caption(QStringLiteral("期間範囲")), 0, 0);
  ranges->addWidget(from_, 0, 1);
  ranges->addWidget(form::caption(QStringLiteral("から")), 0, 2);
  ranges->addWidget(to_, 0, 3);
  ranges->addWidget(form::caption(QStringLiteral("まで")), 0, 4);
  ranges->addWidget(form::caption(QStringLiteral("金額範囲")), 1, 0);
  ranges->addWidget(lower_, 1, 1);
  ranges->addWidget(form::caption(QStringLiteral("から")), 1, 2);
  ranges->addWidget(upper_, 1, 3);
  ranges->addWidget(form::caption(QStringLiteral("まで")), 1, 4);
  order_ =
      new widgets::RadioGroup(QStringLiteral("SearchOrder"), QStringLiteral("並び順"),
                              {QStringLiteral("伝票番号"), QStringLiteral("日付")}, nullptr, 2);
  order_->setItemIndex(0);
  ranges->addWidget(order_, 2, 0, 1, 5);
  return ranges;
}

QVBoxLayout* JournalSearchPanel::searchButtons() {
  auto* buttons = new QVBoxLayout;
  run_ = form::button(QStringLiteral("Button15"), QStringLiteral("検索実行"));
  confirm_ = form::button(QStringLiteral("Button10"), QStringLiteral("変更を確定"));
  print_ = form::button(QStringLiteral("Button2"), QStringLiteral("印　刷"));
  excel_ = form::button(QStringLiteral("SearchExcel"), QStringLiteral("エクセル出力"));
  for (QPushButton* b : {run_, confirm_, print_, excel_}) buttons->addWidget(b);
  buttons->addStretch(1);
  return buttons;
}

QTableView* JournalSearchPanel::resultGrid() {
  model_ = new JournalSearchModel(this);
  grid_ = table(QStringLiteral("SearchGrid"));
  grid_->setModel(model_);
  // Editing starts only from a key, because double-click is taken for opening the voucher in the
  // entry tab.
  grid_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  for (int c : {JournalSearchModel::tekiyou1, JournalSearchModel::tekiyou2})
    grid_->setColumnWidth(c, 180);
  for (int c : {JournalSearchModel::SNo, JournalSearchModel::hizuke, JournalSearchModel::Lkingaku,
                JournalSearchModel::Rkingaku})
    grid_->setColumnWidth(c, 84);
  for (int c : {JournalSearchModel::Lcode, JournalSearchModel::Rcode}) grid_->setColumnWidth(c, 64);
  for (int c : {JournalSearchModel::Sub_No, JournalSearchModel::LHcode, JournalSearchModel::RHcode})
    grid_->setColumnWidth(c, 44);
  for (int c : {JournalSearchModel::FlgU, JournalSearchModel::FlgV, JournalSearchModel::LflgS,
                JournalSearchModel::RflgS, JournalSearchModel::FlgW, JournalSearchModel::FlgT})
    grid_->setColumnWidth(c, 44);
  return grid_;
}

QHBoxLayout* JournalSearchPanel::footerRow() {
  auto* footer = new QHBoxLayout;
  footer->addStretch(1);
  form::LabelLook look;
  look.alignment = Qt::AlignRight | Qt::AlignVCenter;
  look.minWidth = 150;
  look.styleSheet = QStringLiteral("background: #ffff80; padding: 2px 6px;");
  // Adds a caption and a yellow right-aligned value label, and returns the label so its text can
  // be set later.
  const auto total = [footer, &look](const QString& name, const QString& caption) {
    footer->addWidget(form::caption(caption));
    QLabel* value = form::label(name, QString(), look);
    footer->addWidget(value);
    return value;
  };
  count_ = total(QStringLiteral("SearchCount"), QStringLiteral("件数"));
  debitSum_ = total(QStringLiteral("SearchDebit"), QStringLiteral("借方合計"));
  creditSum_ = total(QStringLiteral("SearchCredit"), QStringLiteral("貸方合計"));
  return footer;
}

void JournalSearchPanel::connectParts() {
  connect(bumonSelect_, &widgets::RadioGroup::itemIndexChanged, this, [this](int i) {
    // The department box is visible only for department-wise (index 1).
    bumonBox_->setVisible(i == 1);
    core::runHandler([this] { departmentChosen(); });
  });
  connect(bumonBox_, &QComboBox::activated, this,
          [this] { core::runHandler([this] { departmentChosen(); }); });
  connect(run_, &QPushButton::clicked, this, [this] { core::runHandler([this] { search(); }); });
  connect(confirm_, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { confirm(); }); });
  connect(print_, &QPushButton::clicked, this, [this] { core::runHandler([this] { print(); }); });
  connect(excel_, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { DBGridToExcel(grid_); }); });
  connect(model_, &JournalSearchModel::rowEdited, this, [this] {
    // pending_ is cleared again only by a successful confirm() or by clearPending().
    pending_ = true;
    confirm_->setEnabled(true);
    core::runHandler([this] { showFooter(); });
  });
  connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) {
    core::runHandler([this, i] {
      const JournalSearchRow& r = model_->row(i.row());
      // Touches the line's voucher with its FlgT department.
      host_.touch(r.SNo, r.FlgT.toInt());
    });
  });
  connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    core::runHandler([this, i] {
      // A copy, because confirm() below can reload the model and leave a reference dangling.
      const JournalSearchRow r = model_->row(i.row());
      // Pending edits are saved or kept before the entry tab opens; the result is not checked.
      confirm();
      host_.touch(r.SNo, r.FlgT.toInt());
      host_.openEntry();
    });
  });
  // Filters the edit boxes only, for Enter.
  for (QLineEdit* e : {debit_, credit_, debitSub_, creditSub_, text_, lower_, upper_})
    e->installEventFilter(this);
}

bool JournalSearchPanel::eventFilter(QObject* watched, QEvent* event) {
  // Any other event passes through unchanged.
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return QWidget::eventFilter(watched, event);
  core::runHandler([this, watched] {
    if (watched == debit_)
      accountEnter(debit_, debitName_, credit_);
    else if (watched == credit_)
      accountEnter(credit_, creditName_, text_);
    else if (watched == debitSub_)
      subEnter(debitSub_, debit_, debitSubName_, creditSub_);
    else if (watched == creditSub_)
      subEnter(creditSub_, credit_, creditSubName_, text_);
    else if (watched == text_)
      lower_->setFocus();
    else if (watched == lower_)
      upper_->setFocus();
    else if (watched == upper_)
      run_->setFocus();  // the next step is the search itself
  });
  // Enter in these boxes is always consumed, so it never reaches the box itself or the dialog's
  // default button.
  return true;
}

void JournalSearchPanel::accountEnter(QLineEdit* box, QLabel* name, QWidget* next) {
  const QString code = box->text().trimmed();
  // An empty code clears its name and moves on.
  if (code.isEmpty()) {
    name->clear();
    next->setFocus();
    return;
  }
  // A full 5-character code is looked up directly. An unknown one shows 該当なし and keeps the focus
  // for correction.
  if (code.size() == 5) {
    const std::optional<QString> n = JournalSearch::accountName(code);
    name->setText(n ? *n : QStringLiteral("該当なし"));
    if (n) next->setFocus();
    return;
  }
  // A shorter code opens a picker on the nearest code. The picker lives on the stack only for this
  // call, and the focus moves on whether or not a row was chosen.
  Tkamoku_SEL picker(this);
  if (!picker.Table1->isOpen()) picker.Table1->open();
  picker.Table1->findNearest(kam::code.name(), code);
  if (const pickers::PickedRow picked = picker.pick(); picked.chosen) {
    box->setText(DelSpace(picked.value(kam::code.name()).toString()));
    name->setText(DelSpace(picked.value(kam::科目名.name()).toString()));
  }
  next->setFocus();
}

void JournalSearchPanel::subEnter(QLineEdit* box, QLineEdit* account, QLabel* name, QWidget* next) {
  // A non-empty sub code always opens the picker, ranged on the typed account when there is one,
  // otherwise over all sub-accounts.
  if (box->text().trimmed().isEmpty()) {
    name->clear();
  } else {
    Thojo_SEL picker(this);
    const QString code = account->text().trimmed();
    if (!code.isEmpty()) picker.Table1->setRange(hoj::kamoku_CD.name(), code);
    picker.Table1->open();
    if (const pickers::PickedRow picked = picker.pick(); picked.chosen) {
      box->setText(DelSpace(picked.value(hoj::hojo_CD.name()).toString()));
      name->setText(DelSpace(picked.value(hoj::補助科目名.name()).toString()));
    }
  }
  next->setFocus();
}

void JournalSearchPanel::restrictDepartments() {
  // A login held to some departments searches within the screen's department.
  const bool restricted = !DM().access().allowsAll();
  // A restricted login is forced to department-wise, and both controls are disabled.
  if (restricted) bumonSelect_->setItemIndex(1);
  bumonSelect_->setEnabled(!restricted);
  bumonBox_->setEnabled(!restricted);
}

void JournalSearchPanel::enter() {
  restrictDepartments();
  // Box visibility is synced again because restrictDepartments may have changed the choice.
  bumonBox_->setVisible(bumonSelect_->itemIndex() == 1);
  // Follows the host's department; findData gives -1 when it is absent, which clears the box.
  bumonBox_->setCurrentIndex(bumonBox_->findData(host_.department()));
  // Neither a locked data set nor a view-only login is corrected here.
  const bool viewOnly = DM().access().viewOnly();
  // Editing is locked when DataLock is 1 or the login is view-only; the view-only login also loses
  // the confirm button.
  model_->setLocked(DM().DataLock == 1 || viewOnly);
  confirm_->setVisible(!viewOnly);
  // The department column is hidden when RenbanMode is 1.
  grid_->setColumnHidden(JournalSearchModel::FlgT, DM().RenbanMode == 1);
}

void JournalSearchPanel::departmentChosen() {
  const int code = bumonBox_->currentData().toInt();
  const int before = host_.department();
  // Puts the box back on whatever department the host now holds.
  const auto back = [&] { bumonBox_->setCurrentIndex(bumonBox_->findData(host_.department())); };
  // Choosing the current department again does nothing.
  if (code == before) return;
  // When the host refuses the change, only the box is restored.
  if (!host_.changeDepartment(code)) return back();
  // The code is clamped to 0..100 to index BumonF1Tbl. A non-zero department must have flag 1
  // there; e.g. code 7 with BumonF1Tbl[7] = 0 shows the message, changes the host back to `before`
  // and restores the box.
  if (code != 0 && DM().BumonF1Tbl[std::size_t(std::clamp(code, 0, 100))] != 1) {
    core::ui().information(QStringLiteral("ここは[入力部門]ではありませんので、選択できません。"));
    host_.changeDepartment(before);
    return back();
  }
}

JournalSearch::Order JournalSearchPanel::order() const {
  return order_->itemIndex() == 1 ? JournalSearch::Order::Date : JournalSearch::Order::Number;
}

JournalSearchConditions JournalSearchPanel::conditions() const {
  JournalSearchConditions c;
  c.debit = debit_->text();
  c.credit = credit_->text();
  c.debitSub = debitSub_->text();
  c.creditSub = creditSub_->text();
  c.text = text_->text();
  // The department narrows the search only when department-wise is chosen, while a restricted
  // login is held to its department through onlyDepartment either way.
  if (bumonSelect_->itemIndex() == 1) c.department = host_.department();
  // A login held to some departments searches only the current department.
  if (!DM().access().allowsAll()) c.onlyDepartment = host_.department();
  c.lower = lower_->text();
  c.upper = upper_->text();
  c.from = from_->date();
  c.to = to_->date();
  // The kind is the radio index 0..3, cast to the Kind enum.
  c.kind = JournalSearchConditions::Kind(kind_->itemIndex());
  return c;
}

void JournalSearchPanel::search() {
  // Pending edits are settled first; when confirm() fails to write, the search does not run.
  if (!confirm()) return;
  // The run button is disabled, and the wait cursor shown, for the duration of the search only.
  run_->setEnabled(false);
  {
    core::WaitCursor wait;
    core::runHandler([this] {
      try {
        // The grid reloads only when run() returns true. On a DbError the message is shown and the
        // grid keeps its old rows.
        if (search_.run(conditions(), DM().access())) model_->reload(order());
      } catch (const db::DbError& e) {
        core::ui().information(QStringLiteral("[エラー] ") + e.message());
      }
    });
  }
  run_->setEnabled(true);
  // Selects the last result row.
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(model_->rowCount() - 1, 0));
  // The footer is refreshed from JournalSearch::totals() even when the search failed.
  showFooter();
}

void JournalSearchPanel::showFooter() {
  const JournalSearch::Totals t = JournalSearch::totals();
  count_->setText(QString::number(t.count));
  debitSum_->setText(money(t.debit));
  creditSum_->setText(money(t.credit));
}

bool JournalSearchPanel::confirm() {
  if (!pending_) return true;
  // Answering No keeps pending_ set but still returns true, so the caller carries on.
  if (core::ui().ask({QStringLiteral("変更したデータを保存しますか。"), core::QuestionIcon::Warning,
                      core::Buttons::YesNo, core::Answer::Yes}) != core::Answer::Yes)
    return true;  // the changes stay pending until the tab changes
  // Moving the focus off an open cell editor commits its edit before the write-back.
  if (QWidget* editor = QApplication::focusWidget(); editor && grid_->isAncestorOf(editor))
    grid_->setFocus();  // the edit in progress is posted
  try {
    const JournalSearch::WriteOutcome out = search_.writeBack(*DM().dataSet());
    // Refused or Locked returns false with the edits still pending.
    if (out == JournalSearch::WriteOutcome::Refused || out == JournalSearch::WriteOutcome::Locked)
      return false;
  } catch (const db::DbError& e) {
    core::ui().information(
        core::writeFailureText(QStringLiteral("[エラー] ") + core::writeFailedText(), e, {}));
    return false;
  }
  pending_ = false;
  confirm_->setEnabled(false);
  // Reloads so the grid shows the rows as written.
  model_->reload(order());
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(model_->rowCount() - 1, 0));
  return true;
}

void JournalSearchPanel::clearPending() {
  if (!pending_) return;
  // The edits are dropped through forgetChanges, then the rows are reloaded and the totals shown
  // again.
  JournalSearch::forgetChanges();
  pending_ = false;
  confirm_->setEnabled(false);
  model_->reload(order());
  showFooter();
}

void JournalSearchPanel::print() {
  // Printing only happens after a search has produced a result.
  if (!search_.hasResult()) return;
  vouchers::journalsearchprint::run(order(), DM().CurBumonName, this);
}

// =================================================================== check

JournalCheckPanel::JournalCheckPanel(JournalTabHost host, QWidget* parent)
    : QWidget(parent), host_(std::move(host)) {
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* say = form::label(
      QStringLiteral("CheckNote"),
      QStringLiteral("「点検」ボタンを押してください。リストアップされなければ正常です。"));
  top->addWidget(say);
  QPushButton* run = form::button(QStringLiteral("BitBtn10"), QStringLiteral("仕訳の点検"));
  connect(run, &QPushButton::clicked, this, [this] { core::runHandler([this] { this->run(); }); });
  top->addWidget(run);
  top->addStretch(1);
  QLabel* helpLink =
      form::label(QStringLiteral("HelpCheck"), QStringLiteral("仕訳点検について"), kHelpLook);
  widgets::attachHelp(helpLink, core::manualJournalCheck());
  top->addWidget(helpLink);
  v->addLayout(top);
  grid_ = table(QStringLiteral("CheckGrid"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Nine columns; column 0 holds the voucher number and column 8 the department, both read back by
  // the click handler.
  auto* model = new QStandardItemModel(0, 9, this);
  model->setHorizontalHeaderLabels({"伝票Ｎｏ", "枝番", "日付", "借方科目コード", "借方補助科目",
                                    "貸方科目コード", "貸方補助科目", "メモ", "部門"});
  grid_->setModel(model);
  grid_->setColumnWidth(7, 160);
  v->addWidget(grid_, 1);
  connect(grid_, &QTableView::clicked, this, [this, model](const QModelIndex& i) {
    core::runHandler([this, model, i] {
      // Touches the voucher from the text of columns 0 and 8 of the clicked row.
      host_.touch(model->item(i.row(), 0)->text().toInt(), model->item(i.row(), 8)->text().toInt());
    });
  });
}

void JournalCheckPanel::run() {
  auto* model = static_cast<QStandardItemModel*>(grid_->model());
  // Old findings are cleared before the check, so after a DbError the grid is empty.
  model->removeRows(0, model->rowCount());
  QList<JournalFinding> findings;
  {
    core::WaitCursor wait;
    try {
      findings = JournalCheck::run(*DM().dataSet());
    } catch (const db::DbError& e) {
      core::ui().information(QStringLiteral("[エラー] ") + e.message());
      return;
    }
  }
  for (const JournalFinding& f : findings) {
    QList<QStandardItem*> items;
    for (const QString& s :
         {QString::number(f.denpyoNo), QString::number(f.denpyoSuB),
          fmt::formatDate(QStringLiteral("yyyy/mm/dd"), f.hizuke), f.LkamokuCD, f.LHkamokuCD,
          f.RkamokuCD, f.RHkamokuCD, f.Memo, QString::number(f.BumonCD)})
      items << new QStandardItem(s);
    model->appendRow(items);
  }
  // With no findings the clean text is shown and voucher 0 is touched in the host's department.
  if (findings.isEmpty()) {
    core::ui().information(JournalCheck::cleanText());
    host_.touch(0, host_.department());
    return;
  }
  // Selects the first finding.
  grid_->setCurrentIndex(model->index(0, 0));
}

}  // namespace vouchers
