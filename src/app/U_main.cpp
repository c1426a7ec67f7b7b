/*
 * Builds the main window and implements MenuView on top of its widgets, while the owned MainMenu
 * makes every decision. The window forwards tab changes, button clicks, list clicks, focus
 * changes, activation and closing to MainMenu. MainMenu calls back through the MenuView methods to
 * refresh labels, buttons and the department list. The list keeps copies of the BUMON rows in a
 * QStandardItemModel, with each code stored as an int under Qt::UserRole. Its current row is
 * pushed into DM().BumonTBCode.
 */
#include "app/U_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_BUMON.h"
#include "platform/db/Db.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibBtBtn.h"

namespace form = widgets::form;
namespace bumon = core::tables::aaa::BUMON;

using namespace app;

// menu_ is created first with a reference to this window. The widgets it will later drive are
// built in the body that follows.
Tmain::Tmain(QWidget* parent) : QMainWindow(parent), menu_(std::make_unique<MainMenu>(*this)) {
  setObjectName(QStringLiteral("main"));
  setWindowTitle(QApplication::applicationDisplayName());

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Panel1"));
  setCentralWidget(central);

  Banner = form::label(QStringLiteral("Banner"), QStringLiteral("労働組合ぬらぽて会計P7"), central);
  QFont bannerFont = Banner->font();
  bannerFont.setPointSizeF(bannerFont.pointSizeF() * 1.8);
  bannerFont.setBold(true);
  Banner->setFont(bannerFont);
  Banner->setStyleSheet(QStringLiteral("color: #1f3f7f;"));
  L1 = form::label(QStringLiteral("L1"), QString(), central);
  QFont nameFont = L1->font();
  nameFont.setPointSizeF(nameFont.pointSizeF() * 1.3);
  nameFont.setBold(true);
  L1->setFont(nameFont);
  L3 = form::label(QStringLiteral("L3"), MainMenu::updateDateText(), central);
  L3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  PageControl1 = new QTabWidget(central);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->addTab(buildTab(MenuTab::Settings), QStringLiteral("初期設定メニュー"));
  PageControl1->addTab(buildTab(MenuTab::Main), QStringLiteral("メインメニュー"));
  PageControl1->addTab(buildTab(MenuTab::Auxiliary), QStringLiteral("補助作業メニュー"));
  // Main is made current before the currentChanged connection exists, so building the window does
  // not run the tab-change handler.
  PageControl1->setCurrentIndex(int(MenuTab::Main));
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { menu_->PageControl1Change(); });

  BumonGrid = new QTableView(central);
  BumonGrid->setObjectName(QStringLiteral("BumonGrid"));
  // Three columns: code, name and F1. reloadDepartments fills them.
  bumonModel_ = new QStandardItemModel(0, 3, this);
  bumonModel_->setHorizontalHeaderLabels(
      {QStringLiteral("部門番号"), QStringLiteral("区　　分　　名"), QStringLiteral("入力＝1")});
  BumonGrid->setModel(bumonModel_);
  BumonGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  BumonGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  BumonGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  BumonGrid->verticalHeader()->hide();
  // The number columns as wide as their titles with some air, the names take the rest.
  QHeaderView* columns = BumonGrid->horizontalHeader();
  columns->setSectionResizeMode(1, QHeaderView::Stretch);
  for (int c : {0, 2}) {
    columns->setSectionResizeMode(c, QHeaderView::Fixed);
    columns->resizeSection(c, columns->sectionSizeHint(c) + 16);
  }
  BumonGrid->setMinimumWidth(300);
  BumonGrid->setMaximumWidth(380);
  // The filter reloads the list when it gains focus, and reports the current code to the menu when
  // it loses focus.
  BumonGrid->installEventFilter(this);
  // Every change of the current row, including one made by the user, updates DM().BumonTBCode.
  connect(BumonGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { currentRowChanged(); });
  connect(BumonGrid, &QTableView::clicked, this, [this](const QModelIndex& index) {
    // A click on a row with no code item, which codeAt reports as nullopt, is ignored.
    if (const std::optional<int> code = codeAt(index.row())) menu_->departmentClicked(*code);
  });

  LabelPath = form::label(QStringLiteral("LabelPath"), QString(), central);
  LabelPath->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* header = new QGridLayout;
  header->addWidget(Banner, 0, 0);
  header->addWidget(L3, 0, 1);
  header->addWidget(L1, 1, 0, 1, 2);
  header->setColumnStretch(0, 1);

  auto* body = new QHBoxLayout;
  body->addWidget(PageControl1, 1);
  body->addWidget(BumonGrid);

  auto* layout = new QVBoxLayout(central);
  layout->addLayout(header);
  layout->addLayout(body, 1);
  layout->addWidget(LabelPath);

  // Runs only after all three tabs exist, because buttons_ is filled by buildTab.
  updateEntries();
  resize(980, 600);
}

Tmain::~Tmain() = default;

QWidget* Tmain::buildTab(MenuTab tab) {
  // Indexed by int(tab). This relies on MenuTab's values being 0, 1 and 2.
  static const char* const names[] = {"TabSheet1", "TabSheet2", "TabSheet3"};
  auto* page = new QWidget;
  page->setObjectName(QString::fromLatin1(names[int(tab)]));
  auto* grid = new QGridLayout(page);
  grid->setVerticalSpacing(8);
  grid->setHorizontalSpacing(16);

  auto makeButton = [this, page](const MenuEntry& e) {
    auto* b = new TLibBtBtn(e.caption, page);
    b->setObjectName(e.objectName);
    b->setMinimumWidth(200);
    b->setMinimumHeight(32);
    // The entry id is captured by value, so each button always runs its own entry.
    connect(b, &QPushButton::clicked, this, [this, id = e.id] { menu_->run(id); });
    buttons_.insert(int(e.id), b);
    return b;
  };
  auto makeHint = [this, page](const MenuEntry& e) -> QLabel* {
    // Entries with an empty hint get no label and no entry in hints_.
    if (e.hint.isEmpty()) return nullptr;
    auto* h = form::label(e.objectName + QStringLiteral("Hint"), e.hint, page);
    h->setWordWrap(true);
    hints_.insert(int(e.id), h);
    return h;
  };

  int row = 0;
  if (tab == MenuTab::Main) {
    // Entries and reports on the left, data and the web on the right.
    int left = 0;
    int right = 0;
    for (const MenuEntry& e : menuEntries()) {
      if (e.tab != tab || e.id == Entry::Close) continue;
      // The enum order puts Input3 to Syohizei (8 entries) on the left and BackUp to Remote (6) on
      // the right. That gives left = 8 and right = 6, so row = 8. LabelLock then goes on row 8,
      // the stretch on row 9, and Close on row 10, aligned right.
      const bool onLeft = int(e.id) <= int(Entry::Syohizei);
      grid->addWidget(makeButton(e), onLeft ? left++ : right++, onLeft ? 0 : 1);
    }
    row = std::max(left, right);
    // LabelLock exists only on the main tab. It starts hidden until showLock makes it visible.
    LabelLock = form::label(QStringLiteral("LabelLock"), QString(), page);
    LabelLock->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LabelLock->hide();
    grid->addWidget(LabelLock, row++, 0, 1, 2);
    grid->setRowStretch(row++, 1);
    grid->addWidget(makeButton(menuEntry(Entry::Close)), row, 1, Qt::AlignRight);
    return page;
  }

  for (const MenuEntry& e : menuEntries()) {
    if (e.tab != tab) continue;
    // Anbunsette gets an extra explanatory label on its own row above its button.
    if (e.id == Entry::Anbunsette) {
      auto* note = form::label(QStringLiteral("Label4"),
                               QStringLiteral("自動按分をしない場合はこの設定は不要です。"), page);
      grid->addWidget(note, row++, 0, 1, 2);
    }
    QLabel* hint = makeHint(e);
    // The button and its hint sit in one panel, so updateEntries can hide them together.
    if (e.id == Entry::BumonInOut) {
      // Shown only with per-department voucher numbering.
      bumonInOutPanel_ = new QWidget(page);
      bumonInOutPanel_->setObjectName(QStringLiteral("Panel2"));
      auto* panel = new QHBoxLayout(bumonInOutPanel_);
      panel->setContentsMargins(0, 0, 0, 0);
      panel->setSpacing(16);
      panel->addWidget(makeButton(e));
      if (hint) panel->addWidget(hint, 1);
      grid->addWidget(bumonInOutPanel_, row++, 0, 1, 2);
      continue;
    }
    grid->addWidget(makeButton(e), row, 0, Qt::AlignTop);
    if (hint) grid->addWidget(hint, row, 1);
    ++row;
  }
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(row, 1);
  return page;
}

// ---- MenuView ----

int Tmain::currentTab() const { return PageControl1->currentIndex(); }

void Tmain::setCurrentTab(MenuTab tab) {
  // The blocker keeps currentChanged from firing, as MenuView requires, so PageControl1Change is
  // not run.
  const QSignalBlocker block(PageControl1);
  PageControl1->setCurrentIndex(int(tab));
}

void Tmain::focusDepartments() { BumonGrid->setFocus(Qt::OtherFocusReason); }

std::optional<int> Tmain::codeAt(int row) const {
  // item returns null for a row out of range, which becomes nullopt. On an empty list, row 0 gives
  // nullopt.
  const QStandardItem* item = bumonModel_->item(row, 0);
  if (!item) return std::nullopt;
  return item->data(Qt::UserRole).toInt();
}

std::optional<int> Tmain::currentCode() const {
  const QModelIndex current = BumonGrid->currentIndex();
  return current.isValid() ? codeAt(current.row()) : std::nullopt;
}

void Tmain::currentRowChanged() {
  // Without a DM nothing is stored. With no current row the code stored is -1.
  if (hasDM()) DM().BumonTBCode = currentCode().value_or(-1);
}

void Tmain::reloadDepartments() {
  // The code is read before the rows are removed, because removing them clears the current index.
  const std::optional<int> keep = currentCode();
  // The blocker lasts to the end of the method and also covers setCurrentIndex below. That is why
  // currentRowChanged is called by hand, once, at the end.
  const QSignalBlocker block(BumonGrid->selectionModel());
  bumonModel_->removeRows(0, bumonModel_->rowCount());
  // When no DM exists or the AAA database is closed, the list stays empty.
  if (hasDM() && db::isOpen(db::AAA)) {
    for (const QSqlRecord& r : DM().bumonRows()) {
      const QVariant code = r.value(bumon::code.name());
      const QVariant f1 = r.value(bumon::F1.name());
      auto* codeItem = new QStandardItem(code.toString());
      codeItem->setData(code.toInt(), Qt::UserRole);
      codeItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // A NULL F1 is shown as an empty cell rather than as a number.
      auto* f1Item = new QStandardItem(f1.isNull() ? QString() : f1.toString());
      f1Item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      bumonModel_->appendRow(
          {codeItem, new QStandardItem(r.value(bumon::Bumonmei.name()).toString()), f1Item});
    }
  }
  // Falls back to row 0 when the kept code is gone, and to no row when the list is empty. For
  // example, with codes 1, 3 and 5 and a kept code of 3, row 1 is chosen. If 3 has been deleted,
  // row 0 (code 1) is chosen.
  int row = bumonModel_->rowCount() > 0 ? 0 : -1;
  for (int i = 0; keep && i < bumonModel_->rowCount(); ++i)
    if (codeAt(i) == keep) row = i;
  if (row >= 0) BumonGrid->setCurrentIndex(bumonModel_->index(row, 0));
  currentRowChanged();
}

void Tmain::releaseDepartments() {
  // The list holds copies of the rows, not queries.
}

bool Tmain::locateDepartment(int code) {
  for (int i = 0; i < bumonModel_->rowCount(); ++i) {
    if (codeAt(i) == code) {
      BumonGrid->setCurrentIndex(bumonModel_->index(i, 0));
      // Also called by hand, because setCurrentIndex emits no row change when the row was already
      // current.
      currentRowChanged();
      return true;
    }
  }
  return false;
}

// nullopt on an empty list, by way of codeAt.
std::optional<int> Tmain::firstDepartment() const { return codeAt(0); }

void Tmain::showHoujinMei(const QString& name) { L1->setText(name); }

void Tmain::showUpdateDate(const QString& text) { L3->setText(text); }

// The same caption serves as both the window title and the path label.
void Tmain::showDataPath(const QString& caption) {
  setWindowTitle(caption);
  LabelPath->setText(caption);
}

void Tmain::showLock(bool locked, const QString& text) {
  // The text is set even when the label is hidden, so it is ready when the lock is next shown.
  LabelLock->setText(text);
  LabelLock->setVisible(locked);
}

void Tmain::updateEntries() {
  for (const MenuEntry& e : menuEntries()) {
    TLibBtBtn* b = buttons_.value(int(e.id));
    // Entries whose buttons were not built are skipped.
    if (!b) continue;
    b->setEnabled(menu_->isEnabled(e));
    const bool visible = menu_->isVisible(e);
    if (e.id == Entry::BumonInOut && bumonInOutPanel_) {
      // For BumonInOut the panel is hidden as a whole, hint included; the other entries' hints
      // stay visible with their buttons hidden.
      bumonInOutPanel_->setVisible(visible);
    } else {
      b->setVisible(visible);
    }
  }
}

// ---- events ----

void Tmain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first show schedules the start-up.
  if (shown_) return;
  shown_ = true;
  // The first activation may not be reported on every platform.
  QMetaObject::invokeMethod(
      this, [this] { menu_->FormActivate(); }, Qt::QueuedConnection);
}

void Tmain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Every activation calls FormActivate, and MainMenu runs the start-up only on the first one.
  // This overlaps the queued call from showEvent without running the start-up twice.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) menu_->FormActivate();
}

void Tmain::closeEvent(QCloseEvent* event) {
  // main calls close() again after the event loop ends, and the window may already have closed
  // itself. This flag lets FormClose store the department only once.
  if (!closed_) {
    closed_ = true;
    menu_->FormClose();
  }
  event->accept();
}

bool Tmain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == BumonGrid) {
    if (event->type() == QEvent::FocusIn) {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // A reload happens only when focus arrives from inside the window. Focus that returns with
      // the window's activation or after a popup does not reload.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        core::runHandler([this] { reloadDepartments(); });
    } else if (event->type() == QEvent::FocusOut) {
      // Leaving an empty list, which has no current code, tells the menu nothing.
      if (const std::optional<int> code = currentCode()) menu_->departmentsLeft(*code);
    }
  }
  // The event is never consumed here, so the grid still handles its focus normally.
  return QMainWindow::eventFilter(watched, event);
}
