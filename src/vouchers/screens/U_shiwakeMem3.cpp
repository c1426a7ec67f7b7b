/*
 * Shows the template headers from VoucherTemplateStore in a grid and lets the user copy a template
 * into the draft or store the draft under a header. refresh fills shown_ and the model row by row,
 * so row i of the grid is shown_[i]; currentHeader, itemChanged and the commands all rely on that
 * match. Edits come back through itemChanged, which writes to the store and reads the list again.
 * The filling_ flag silences these reactions while the code fills the model or sets the radio
 * groups itself. shinki must be set before exec, because activate picks the mode's controls from
 * it.
 */
#include "vouchers/screens/U_shiwakeMem3.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "core/services/Handled.h"
#include "core/services/Ui.h"
#include "core/session/TDM.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibMail.h"
#include "widgets/LibXGrid.h"
#include "widgets/RadioGroup.h"

namespace form = widgets::form;

using namespace vouchers;

namespace {

enum Column { ColId, ColName, ColGid };

}  // namespace

// The parts are built top to bottom; buildTop fills navigator_ before connectButtons indexes it,
// and buildMovePanel hands back its move button for connectButtons to wire.
TShiwakeMem3::TShiwakeMem3(VoucherDraft& draft, QWidget* parent) : QDialog(parent), draft_(draft) {
  setObjectName(QStringLiteral("ShiwakeMem3"));
  setWindowTitle(QStringLiteral("仕訳の雛型"));
  resize(590, 600);
  auto* v = new QVBoxLayout(this);
  v->addWidget(buildTop());
  buildGrid(v);
  buildOptions(v);
  buildButtons(v);
  connectButtons(buildMovePanel(v));
}

QWidget* TShiwakeMem3::buildTop() {
  auto* top = new QWidget;
  top->setObjectName(QStringLiteral("PanelTop"));
  auto* tv = new QVBoxLayout(top);
  tv->setContentsMargins(0, 0, 0, 0);
  auto* note =
      form::label(QString(),
                  QStringLiteral("↓キーを押して追加登録が出来ます。登録したい場所にカーソ"
                                 "ルポインタを移動させて、「登録」ボタンを押してください。"),
                  {.wordWrap = true, .styleSheet = {}});
  tv->addWidget(note);
  auto* navRow = new QHBoxLayout;
  help_ =
      form::label(QStringLiteral("HelpLabel"), QStringLiteral("詳細説明、ここをダブルクリック"),
                  {.styleSheet = QStringLiteral("color: #0000c0; text-decoration: underline;")});
  // A double-click on this label opens the manual through eventFilter.
  help_->installEventFilter(this);
  navRow->addWidget(help_);
  navRow->addStretch(1);
  const QList<std::tuple<const char*, const char*, const char*>> nav = {
      {"NavFirst", "|◀", "先頭"}, {"NavPrior", "◀", "前へ"},   {"NavNext", "▶", "次へ"},
      {"NavLast", "▶|", "最後"},  {"NavInsert", "＋", "追加"}, {"NavDelete", "－", "削除"}};
  // navigator_ keeps this order (first, prior, next, last, insert, delete); connectButtons reaches
  // the buttons by these positions 0 to 5.
  for (const auto& [name, text, hint] : nav) {
    QPushButton* b = form::button(QString::fromLatin1(name), QString::fromUtf8(text));
    b->setToolTip(QString::fromUtf8(hint));
    b->setFixedWidth(36);
    navigator_ << b;
    navRow->addWidget(b);
  }
  tv->addLayout(navRow);
  return top;
}

void TShiwakeMem3::buildGrid(QVBoxLayout* v) {
  model_ = new QStandardItemModel(0, 3, this);
  model_->setHorizontalHeaderLabels(
      {QStringLiteral("登録ｺｰﾄﾞ"), QStringLiteral("名　　称"), QStringLiteral("部門")});
  grid_ = new TLibXGrid;
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setColumnWidth(ColId, 90);
  grid_->setColumnWidth(ColName, 280);
  grid_->setColumnWidth(ColGid, 60);
  grid_->verticalHeader()->setVisible(false);
  // The filter turns Down on the last row into a new row and makes Enter move between cells.
  grid_->installEventFilter(this);
  v->addWidget(grid_, 1);
  // Fires for the code's own model changes too; itemChanged returns early while filling_ is set.
  connect(model_, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
    core::runHandler([&] { itemChanged(item->row(), item->column()); });
  });
}

void TShiwakeMem3::buildOptions(QVBoxLayout* v) {
  auto* options = new QHBoxLayout;
  view_ = new widgets::RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("選択"),
                                  {QStringLiteral("全体"), QStringLiteral("部門別")}, nullptr, 2);
  amounts_ = new widgets::RadioGroup(
      QStringLiteral("RadioGroup2"), QString(),
      {QStringLiteral("金額も含む複写"), QStringLiteral("金額は0円にする")}, nullptr, 2);
  options->addWidget(view_);
  options->addWidget(amounts_);
  v->addLayout(options);
  // Switching between all templates and per department reads the list again, unless activate is
  // setting the index under filling_.
  connect(view_, &widgets::RadioGroup::itemIndexChanged, this,
          [this] { core::runHandler([this] { refresh(); }); });
}

void TShiwakeMem3::buildButtons(QVBoxLayout* v) {
  auto* buttons = new QHBoxLayout;
  select_ = form::button(QStringLiteral("BtnSelect"), QStringLiteral("選　択"));
  regist_ = form::button(QStringLiteral("BtnRegist"), QStringLiteral("登　録"));
  excel_ = form::button(QStringLiteral("BtnExcel"), QStringLiteral("エクセル"));
  cancel_ = form::button(QStringLiteral("BtnCancel"), QStringLiteral("キャンセル"));
  for (QPushButton* b : {select_, regist_, excel_, cancel_}) buttons->addWidget(b);
  v->addLayout(buttons);
}

// The department move and the spot that regroups the templates.
QPushButton* TShiwakeMem3::buildMovePanel(QVBoxLayout* v) {
  auto* bottom = new QHBoxLayout;
  movePanel_ = new QWidget;
  movePanel_->setObjectName(QStringLiteral("PanelMove"));
  auto* mh = new QHBoxLayout(movePanel_);
  mh->setContentsMargins(0, 0, 0, 0);
  mh->addWidget(form::caption(QStringLiteral("移動先部門")));
  edit1_ = form::edit(QStringLiteral("Edit1"), {.width = 60});
  mh->addWidget(edit1_);
  QPushButton* move = form::button(QStringLiteral("BtnMove"), QStringLiteral("部門移動"));
  mh->addWidget(move);
  bottom->addWidget(movePanel_);
  bottom->addStretch(1);
  spot_ = form::label(QStringLiteral("LabelRegroup"));
  spot_->setFixedSize(40, 20);
  // A double-click on this unlabelled spot runs regroup.
  spot_->installEventFilter(this);
  bottom->addWidget(spot_);
  v->addLayout(bottom);
  return move;
}

void TShiwakeMem3::connectButtons(QPushButton* move) {
  connect(select_, &QPushButton::clicked, this, core::handled(this, &TShiwakeMem3::choose));
  connect(regist_, &QPushButton::clicked, this, core::handled(this, &TShiwakeMem3::registerNow));
  connect(excel_, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { grid_->CopyExcel(); }); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(move, &QPushButton::clicked, this, core::handled(this, &TShiwakeMem3::moveDepartment));
  connect(navigator_[0], &QPushButton::clicked, this, [this] { setCurrentRow(0); });
  // Stops at row 0; with no current cell the row is -1, max(0, -2) gives 0.
  connect(navigator_[1], &QPushButton::clicked, this,
          [this] { setCurrentRow(std::max(0, grid_->currentIndex().row() - 1)); });
  // On the last row the target equals rowCount, so setCurrentRow ignores it.
  connect(navigator_[2], &QPushButton::clicked, this,
          [this] { setCurrentRow(grid_->currentIndex().row() + 1); });
  connect(navigator_[3], &QPushButton::clicked, this,
          [this] { setCurrentRow(model_->rowCount() - 1); });
  connect(navigator_[4], &QPushButton::clicked, this,
          core::handled(this, &TShiwakeMem3::appendRow));
  connect(navigator_[5], &QPushButton::clicked, this,
          core::handled(this, &TShiwakeMem3::deleteHeader));
}

TShiwakeMem3::~TShiwakeMem3() = default;

void TShiwakeMem3::activate() {
  TDM& dm = DM();
  const VoucherTemplateStore::Options o = VoucherTemplateStore::readOptions();
  VoucherTemplateStore::ensureTables();
  // Load mode makes the grid read-only, shows 選択 and the amount option, and hides 登録; register
  // mode does the reverse.
  const bool load = shinki == 1;
  select_->setVisible(load);
  regist_->setVisible(!load);
  amounts_->setVisible(load);
  // Moving between departments is offered only in load mode and only when RenbanMode is 1, the
  // same test moveDepartment repeats.
  movePanel_->setVisible(load && dm.RenbanMode == 1);
  grid_->setEditTriggers(load ? QAbstractItemView::NoEditTriggers
                              : QAbstractItemView::DoubleClicked |
                                    QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
  for (QPushButton* b : {navigator_[4]}) b->setEnabled(!load);
  // A view-only login changes no template: its writing commands are gone.
  if (!dm.access().mayWrite()) {
    regist_->setVisible(false);
    movePanel_->setVisible(false);
    for (QPushButton* b : {navigator_[4], navigator_[5]}) b->setEnabled(false);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  }
  view_->setVisible(dm.RenbanMode == 1);
  // Both setItemIndex calls may emit itemIndexChanged; with filling_ set refresh returns at once,
  // so the list is read only once below.
  filling_ = true;
  // The saved view is used only in RenbanMode 1; otherwise the hidden group stays on 全体.
  view_->setItemIndex(dm.RenbanMode == 1 ? o.view : 0);
  amounts_->setItemIndex(o.zeroAmounts ? 1 : 0);
  filling_ = false;
  refresh();
  setCurrentRow(0);
}

int TShiwakeMem3::exec() {
  activate();
  return QDialog::exec();
}

int TShiwakeMem3::base() const {
  // A negative department code counts as 0, e.g. CurBumonCode -1 in 部門別 gives base 0.
  return view_->itemIndex() == 1 ? std::max(0, DM().CurBumonCode) : 0;
}

void TShiwakeMem3::refresh() {
  if (filling_) return;
  // The current row is kept across the reload and put back below, clamped to the new list.
  const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
  std::optional<int> department;
  // Only the 部門別 view filters by the current department; 全体 passes no department.
  if (view_->itemIndex() == 1) department = DM().CurBumonCode;
  shown_ = VoucherTemplateStore::headers(department, DM().access());
  filling_ = true;
  model_->setRowCount(0);
  for (const VoucherTemplateStore::Header& h : shown_) {
    auto* id = new QStandardItem(QString::number(h.ID));
    id->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A header with a null GID shows an empty department cell, which is grey and not editable.
    auto* gid = new QStandardItem(h.GID.isNull() ? QString() : h.GID.toString());
    gid->setEditable(false);
    gid->setBackground(QColor(0xd4, 0xd0, 0xc8));
    gid->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    model_->appendRow({id, new QStandardItem(h.Name), gid});
  }
  filling_ = false;
  // With an empty list this asks for row -1, which setCurrentRow ignores.
  setCurrentRow(std::min(row, model_->rowCount() - 1));
}

void TShiwakeMem3::setCurrentRow(int row) {
  // Out-of-range rows are ignored, so navigation at either end does nothing; the current column is
  // kept.
  if (row < 0 || row >= model_->rowCount()) return;
  const int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : ColId;
  grid_->setCurrentIndex(model_->index(row, column));
}

std::optional<VoucherTemplateStore::Header> TShiwakeMem3::currentHeader() const {
  const int row = grid_->currentIndex().row();
  // Rows past shown_ are the one unstored new row, for which there is no header.
  if (row < 0 || row >= shown_.size()) return std::nullopt;
  return shown_[row];
}

void TShiwakeMem3::appendRow() {
  if (shinki == 1) return;  // no new template while choosing one
  // At most one unstored row exists: if the model already has more rows than shown_, the cursor
  // just goes to it.
  if (model_->rowCount() > shown_.size()) {
    setCurrentRow(model_->rowCount() - 1);
    return;
  }
  filling_ = true;
  // The new row shows the current department in its locked department column.
  auto* gid = new QStandardItem(DM().CurBumonStr);
  gid->setEditable(false);
  gid->setBackground(QColor(0xd4, 0xd0, 0xc8));
  model_->appendRow({new QStandardItem, new QStandardItem, gid});
  filling_ = false;
  grid_->setCurrentIndex(model_->index(model_->rowCount() - 1, ColId));
}

void TShiwakeMem3::itemChanged(int row, int column) {
  // Load mode never writes a header, even if a cell changed.
  if (filling_ || shinki == 1) return;
  const QString idText = model_->item(row, ColId)->text().trimmed();
  const QString name = model_->item(row, ColName)->text();
  bool ok = false;
  const int typed = idText.toInt(&ok);
  if (row >= shown_.size()) {
    // A new row is stored once it has a code.
    if (!ok) return;
    const QString cur = DM().CurBumonStr;
    // An empty department string stores a null department.
    const QVariant gid = cur.isEmpty() ? QVariant() : QVariant(cur.toInt());
    VoucherTemplateStore::addHeader(
        {gid, VoucherTemplateStore::registrationCode(typed, base()), name}, DM().access());
  } else {
    const VoucherTemplateStore::Header& old = shown_[row];
    // The code is rebuilt only when the code cell itself changed and parses as a number; a name
    // edit keeps the stored ID.
    const int id =
        column == ColId && ok ? VoucherTemplateStore::registrationCode(typed, base()) : old.ID;
    VoucherTemplateStore::updateHeader(old, id, name, DM().access());
  }
  if (grid_->indexWidget(model_->index(row, column)))
    // Stored from the cell's editor, which the view closes next: the list is
    // read again once it has, or the view would be told of an editor it no
    // longer holds.
    QMetaObject::invokeMethod(
        this, [this] { core::runHandler([this] { refresh(); }); }, Qt::QueuedConnection);
  else
    refresh();
}

void TShiwakeMem3::choose() {
  const std::optional<VoucherTemplateStore::Header> h = currentHeader();
  if (!h) return;
  // A negative result leaves the dialog open; amount option 1 is passed as true.
  if (VoucherTemplateStore::load(*h, draft_, DM().MaxGyou, amounts_->itemIndex() == 1,
                                 DM().access()) < 0)
    return;
  accept();
}

void TShiwakeMem3::registerNow() {
  const std::optional<VoucherTemplateStore::Header> h = currentHeader();
  if (!h) return;
  // On failure the list is read again and the dialog stays open.
  if (!VoucherTemplateStore::registerVoucher(*h, DM().CurBumonCode, draft_, DM().MaxGyou,
                                             DM().access())) {
    refresh();
    return;
  }
  accept();
}

void TShiwakeMem3::moveDepartment() {
  const std::optional<VoucherTemplateStore::Header> h = currentHeader();
  if (!h || DM().RenbanMode != 1) return;
  if (core::ui().ask({QStringLiteral("部門区分の変更を実行します。"), core::QuestionIcon::Warning,
                      core::Buttons::YesNo}) != core::Answer::Yes)
    return;
  VoucherTemplateStore::moveDepartment(*h, edit1_->text(), DM().access());
  refresh();
}

void TShiwakeMem3::regroup() {
  VoucherTemplateStore::regroup(DM().access());
  refresh();
}

void TShiwakeMem3::deleteHeader() {
  // Nothing is asked when the current row has no stored header; refresh rebuilds from shown_,
  // which drops the unstored row.
  const std::optional<VoucherTemplateStore::Header> h = currentHeader();
  if (!h) {
    refresh();  // an unstored new row just goes
    return;
  }
  if (core::ui().ask({QStringLiteral("「%1」を削除してもよろしいですか。").arg(h->Name),
                      core::QuestionIcon::Warning, core::Buttons::YesNo,
                      core::Question::keepsData(core::Buttons::YesNo)}) != core::Answer::Yes)
    return;
  VoucherTemplateStore::deleteHeader(*h, DM().access());
  refresh();
}

bool TShiwakeMem3::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == spot_) {
      core::runHandler([this] { regroup(); });
      return true;
    }
    if (watched == help_) {
      widgets::openHelp(QDir(TLibMail::ManualFolder()).filePath(QStringLiteral("shiwake_mem.pdf")));
      return true;
    }
  }
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QModelIndex at = grid_->currentIndex();
    // On an empty grid the current row is -1 and rowCount - 1 is also -1, so Down adds the first
    // row; in load mode appendRow returns and the key is still swallowed.
    if (key->key() == Qt::Key_Down && at.row() == model_->rowCount() - 1) {
      core::runHandler([this] { appendRow(); });
      return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && at.isValid()) {
      // Enter walks the row's columns; from the name on to the next row.
      const auto move = [this] {
        const QModelIndex from = grid_->currentIndex();
        if (!from.isValid()) return;
        // From the name column the cursor goes to the next row's code column, staying on the last
        // row; from the code column it goes on to the name.
        if (from.column() == ColName)
          grid_->setCurrentIndex(
              model_->index(std::min(from.row() + 1, model_->rowCount() - 1), ColId));
        else
          grid_->setCurrentIndex(model_->index(from.row(), from.column() + 1));
      };
      if (grid_->indexWidget(at))
        // Enter from the cell's editor: the editor hands its text over and
        // closes once this key is done; the cursor moves only after that, or
        // the view would close an editor the delegate still reports on.
        QMetaObject::invokeMethod(grid_, move, Qt::QueuedConnection);
      else
        move();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TShiwakeMem3::done(int result) {
  // The options are saved on every close, accepted or cancelled; an error there is handled by
  // runHandler and the dialog still closes.
  core::runHandler([this] {
    // The view is stored as 0 or 1, the amount choice as whether amounts are zeroed.
    VoucherTemplateStore::writeOptions(
        {view_->itemIndex() == 1 ? 1 : 0, amounts_->itemIndex() == 1}, DM().access());
  });
  QDialog::done(result);
}
