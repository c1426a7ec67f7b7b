/*
 * Edits the chart of accounts through a grid: a QSqlTableModel over the kamoku table with manual
 * submit, wrapped by KamokuGridModel, which colours rows, styles the code column and runs
 * ChartEditor's checks before an edit reaches the table cache. Tkamoku builds the panels and wires
 * its buttons through core::runHandler. Every write goes through post(), which first stores any
 * open cell editor, checks the codes of dirty rows, submits everything and then finds the current
 * row again by its code. Actions that print, export or open a dialog call post() first and stop
 * when it fails; refresh() reselects and stays on the same code. Closing through done() stores the
 * department-names option, posts and, outside template mode, runs ChartPropagation; any failure
 * keeps the dialog open.
 */
#include "masters/screens/U_kamoku.h"

#include <QAbstractItemDelegate>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlTableModel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/services/WebAddresses.h"
#include "core/services/WriteFailure.h"
#include "core/session/ScreenTitle.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_head.h"
#include "core/tables/AAA_kamoku.h"
#include "masters/ChartPropagation.h"
#include "masters/print/ChartLists.h"
#include "platform/db/Db.h"
#include "widgets/DBGridToExcel.h"
#include "widgets/DBNavigator.h"
#include "widgets/FieldModel.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibGrid.h"
#include "widgets/LibMail.h"
#include "widgets/RadioGroup.h"

namespace form = widgets::form;

using namespace masters;

namespace {

// The chart of the editor's connection: the data set's or a template folder's.
namespace kamoku = core::tables::aaa::kamoku;

// The grid's columns: field and title, in order.
const QList<QPair<QString, QString>> kColumns = {{kamoku::code.name(), QStringLiteral("科目ｺｰﾄﾞ")},
                                                 {kamoku::科目名.name(), QStringLiteral("科目名")},
                                                 {kamoku::FlgA.name(), QStringLiteral("FlgA")},
                                                 {kamoku::FlgB.name(), QStringLiteral("FlgB")},
                                                 {kamoku::FlgC.name(), QStringLiteral("FlgC")},
                                                 {kamoku::FlgE.name(), QStringLiteral("小科目")},
                                                 {kamoku::FlgD.name(), QStringLiteral("補助科目")},
                                                 {kamoku::FlgG.name(), QStringLiteral("FlgG")},
                                                 {kamoku::FlgH.name(), QStringLiteral("FlgH")},
                                                 {kamoku::FlgF.name(), QStringLiteral("消費税")}};

// Background of the code column in every row, returned for Qt::BackgroundRole.
const QColor kCodeColumn(255, 255, 204);

// The message of a grid's rows the chart did not take, with the cause.
QString writeFailure(const QSqlTableModel& table, const QString& message) {
  // Combines the message with the database's text of the table's last error and the database file
  // behind the table's connection.
  return core::writeFailureText(message, table.lastError().databaseText(),
                                {core::databaseFile(table.database().connectionName())});
}

}  // namespace

namespace masters {

// The grid's model: colours, the code column, and the checks of ChartEditor
// before a cell is written.
class KamokuGridModel : public widgets::FieldModel {
 public:
  // Holds the ChartEditor by reference, so the editor must outlive this model; Tkamoku's
  // destructor deletes the model before its chart_ member is destroyed.
  KamokuGridModel(const ChartEditor& chart, QSqlTableModel* table, QObject* parent)
      : widgets::FieldModel(parent), chart_(chart), table_(table) {
    setSourceModel(table);
    setColumnsFromTable(chart.connection(), kamoku::kTable.name());
  }

  // Reads the stored value straight from the source table by field name, using this model's row
  // number as the table's row, so the checks do not depend on the grid's column order or hidden
  // columns.
  QVariant raw(int row, const QString& field) const {
    return table_->data(table_->index(row, table_->fieldIndex(field)), Qt::EditRole);
  }

  // The foreground comes from rowColour of the row's FlgD and FlgG when it yields a colour,
  // otherwise from the base model; the code column additionally gets its own background and
  // centred text.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::ForegroundRole) {
      if (auto c = ChartEditor::rowColour(raw(index.row(), kamoku::FlgD.name()),
                                          raw(index.row(), kamoku::FlgG.name())))
        return *c;
    }
    if (index.column() == table_->fieldIndex(kamoku::code.name())) {
      if (role == Qt::BackgroundRole) return kCodeColumn;
      if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    }
    return widgets::FieldModel::data(index, role);
  }

  // A locked chart strips the editable flag from every cell, on top of the grid's own lack of edit
  // triggers.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = widgets::FieldModel::flags(index);
    if (chart_.locked()) f &= ~Qt::ItemIsEditable;
    return f;
  }

  // An edit is stored through the program's handler: a failure shows its
  // message and leaves the cell as it was.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    bool stored = false;
    core::runHandler([&] { stored = store(index, value, role); });
    return stored;
  }
  // Non-edit roles pass straight through. A code change is checked against the old code, FlgF by
  // the tax-class rule and FlgD against the row's code. The name is rewritten by keepLevelIndent
  // from the old and new text, with no refusal check. Every other field is written unchecked.
  bool store(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole) return widgets::FieldModel::setData(index, value, role);
    if (chart_.locked()) return false;
    QString refusal;
    const QString field = columnName(index.column());
    if (field == kamoku::code.name()) {
      const QString old = raw(index.row(), field).toString();
      // Retyping the same code is accepted without writing, so the row does not become dirty and
      // the code-change rule is not asked.
      if (old == value.toString()) return true;
      refusal = chart_.refusalToChangeCode(old, value.toString());
    } else if (field == kamoku::FlgF.name()) {
      refusal = ChartEditor::refusalOfTaxClass(value);
    } else if (field == kamoku::FlgD.name()) {
      refusal = chart_.refusalToChangeSubAccountFlag(
          raw(index.row(), kamoku::code.name()).toString(), value);
    } else if (field == kamoku::科目名.name()) {
      // The value stored is keepLevelIndent's result rather than the typed text, and this branch
      // returns before the refusal check below.
      const QString name =
          ChartEditor::keepLevelIndent(raw(index.row(), field).toString(), value.toString());
      return widgets::FieldModel::setData(index, name, role);
    }
    // A refusal shows its warning and rejects the edit, so the cache keeps the old value.
    if (!refusal.isEmpty()) {
      core::ui().warning(refusal);
      return false;
    }
    return widgets::FieldModel::setData(index, value, role);
  }

 private:
  const ChartEditor& chart_;
  QSqlTableModel* table_;
};

}  // namespace masters

// An empty folder edits the data set's chart on db::AAA; otherwise a read-write folder connection
// is opened, and failing to open it throws DbError with its message before any widget is built.
// The build order matters: buildUi creates the grid and model, refresh selects rows, applyLock
// finds buttons by object name, and updatePanel needs both.
Tkamoku::Tkamoku(QWidget* parent, const QString& templateFolder, KamokuDialogs dialogs)
    : QDialog(parent), dialogs_(std::move(dialogs)) {
  setObjectName(QStringLiteral("kamoku"));
  // Closing does not delete the dialog.
  setAttribute(Qt::WA_DeleteOnClose, false);
  if (templateFolder.isEmpty()) {
    chart_ = std::make_unique<ChartEditor>(db::AAA, DM().DataPathName, false, DM().DataLock == 1,
                                           DM().ViewOnly != 0);
  } else {
    QString error;
    templateConnection_ =
        db::FolderConnection::open(templateFolder, db::FolderConnection::ReadWrite, &error);
    if (!templateConnection_.isOpen()) throw db::DbError(error);
    chart_ =
        std::make_unique<ChartEditor>(templateConnection_.name(), db::folderPath(templateFolder),
                                      true, DM().DataLock == 1, DM().ViewOnly != 0);
  }
  buildUi();
  refresh();
  applyLock();
  updatePanel();
  setWindowTitle(core::screenTitle(*DM().dataSet(), QStringLiteral("勘定科目の設定")));
  setWindowState(Qt::WindowMaximized);
}

// Clearing grid_ makes currentRow() return -1 if anything asks for it during the rest of the
// teardown.
Tkamoku::~Tkamoku() {
  // The views and models go before the template connection they read.
  delete grid_;
  grid_ = nullptr;
  delete model_;
  delete table_;
}

// The panels come first, so the navigator buttons already exist when connectNavigator looks them
// up by name. The model is built before connectGrid, because the grid's selection model exists
// only after setModel. The option is set before its signal is connected, so the initial value does
// not trigger updatePanel.
void Tkamoku::buildUi() {
  auto* root = new QVBoxLayout(this);
  root->addWidget(buildTopPanel());
  root->addWidget(buildMaintenancePanel());
  root->addWidget(widgets::createDBNavigator(this));

  // Grid (tab "勘定科目(B/S,P/L)") and the panels on its right.
  auto* middle = new QHBoxLayout;
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("PageControl1"));
  grid_ = new TLibGrid(tabs);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  tabs->addTab(grid_, QStringLiteral("勘定科目(B/S,P/L)"));
  middle->addWidget(tabs, 1);
  middle->addLayout(buildSidePanel());
  root->addLayout(middle, 1);

  buildModel();
  // Option row 151.
  names_->setItemIndex(ChartEditor::readDepartmentNames());
  connectGrid();
  connectNavigator();
}

// Top panel: hint, buttons, and the blank strip that reveals the maintenance panel.
QFrame* Tkamoku::buildTopPanel() {
  auto* top = new QFrame(this);
  top->setObjectName(QStringLiteral("Panel1"));
  top->setFrameShape(QFrame::StyledPanel);
  auto* topRow = new QHBoxLayout(top);
  topRow->addWidget(form::label(QStringLiteral("Label1"),
                                QStringLiteral("補助科目の設定は補助 = 1にして、ダブルクリック"),
                                top));
  topRow->addStretch(1);
  auto* printKamoku =
      form::button(QStringLiteral("BtnPrintKamoku"), QStringLiteral("科目印刷"), top);
  auto* printHojo =
      form::button(QStringLiteral("BtnPrintHojo"), QStringLiteral("補助科目印刷"), top);
  auto* excel = form::button(QStringLiteral("BtnExcel"), QStringLiteral("エクセル出力"), top);
  auto* help = form::button(QStringLiteral("BtnHelp"), QStringLiteral("操作説明"), top);
  auto* codeChange =
      form::button(QStringLiteral("BtnCodeChange"), QStringLiteral("科目コードの付替え"), top);
  auto* close = form::button(QStringLiteral("BtnClose"), QStringLiteral("閉じる"), top);
  for (QPushButton* b : {printKamoku, printHojo, excel, help, codeChange, close})
    topRow->addWidget(b);
  // A blank 40-pixel strip; the event filter reveals the maintenance panel when it is
  // double-clicked.
  secretStrip_ = form::label(QStringLiteral("PanelSecret"), QString(), top);
  secretStrip_->setFixedWidth(40);
  secretStrip_->installEventFilter(this);
  topRow->addWidget(secretStrip_);

  connect(printKamoku, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { printAccounts(); }); });
  connect(printHojo, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { printSubAccounts(); }); });
  // Exports only after pending edits are stored, so the sheet matches the database.
  connect(excel, &QPushButton::clicked, this, [this] {
    core::runHandler([this] {
      if (post()) DBGridToExcel(grid_);
    });
  });
  connect(help, &QPushButton::clicked, this,
          [] { widgets::openHelp(core::site() + QStringLiteral("manual/kamoku.html")); });
  // Posts first so the dialog sees stored data, then reselects so the grid shows what the dialog
  // changed, staying on the current code.
  connect(codeChange, &QPushButton::clicked, this, [this] {
    core::runHandler([this] {
      if (!post()) return;
      dialogs_.codeChange(this, *chart_);
      refresh();
    });
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // A button whose dialog is not available stays disabled.
  codeChange->setEnabled(bool(dialogs_.codeChange));
  return top;
}

// The hidden maintenance panel.
QFrame* Tkamoku::buildMaintenancePanel() {
  maintenance_ = new QFrame(this);
  maintenance_->setObjectName(QStringLiteral("PanelMaintenance"));
  maintenance_->setAutoFillBackground(true);
  // The style sheet is keyed by object name, so only the panel itself turns red and its buttons
  // keep their own look.
  maintenance_->setStyleSheet(QStringLiteral("#PanelMaintenance { background: #ff4040; }"));
  auto* mRow = new QHBoxLayout(maintenance_);
  auto* work =
      form::button(QStringLiteral("BtnKamokuWork"), QStringLiteral("科目設定作業"), maintenance_);
  work->setToolTip(QStringLiteral("科目挿入が出来なくなったら実行してください。"));
  auto* csvOut =
      form::button(QStringLiteral("BtnCsvOut"), QStringLiteral("ＣＳＶ出力"), maintenance_);
  auto* csvIn =
      form::button(QStringLiteral("BtnCsvIn"), QStringLiteral("ＣＳＶ入力"), maintenance_);
  auto* hojoOut =
      form::button(QStringLiteral("BtnHojoOut"), QStringLiteral("補助科目出力"), maintenance_);
  auto* hojoIn =
      form::button(QStringLiteral("BtnHojoIn"), QStringLiteral("補助科目入力"), maintenance_);
  mRow->addWidget(work);
  mRow->addWidget(form::label(QStringLiteral("LabelWorkHint"),
                              QStringLiteral("科目挿入が出来なくなったら実行してください。"),
                              maintenance_));
  mRow->addStretch(1);
  for (QPushButton* b : {csvOut, csvIn, hojoOut, hojoIn}) mRow->addWidget(b);
  maintenance_->hide();

  connect(work, &QPushButton::clicked, this, [this] {
    core::runHandler([this] {
      if (!post()) return;
      dialogs_.chartWork(this, *chart_);
      refresh();
    });
  });
  // Builds a clicked-slot for a const ChartEditor action. The scope guard refreshes the grid even
  // when the action throws, before runHandler deals with the failure, so a partly finished import
  // still shows.
  const auto csv = [this](void (ChartEditor::*action)() const) {
    return [this, action] {
      core::runHandler([this, action] {
        if (!post()) return;
        const auto reload = qScopeGuard([this] { refresh(); });
        (chart_.get()->*action)();
      });
    };
  };
  connect(csvOut, &QPushButton::clicked, this, csv(&ChartEditor::exportChart));
  connect(csvIn, &QPushButton::clicked, this, csv(&ChartEditor::importChart));
  connect(hojoOut, &QPushButton::clicked, this, csv(&ChartEditor::exportSubAccounts));
  connect(hojoIn, &QPushButton::clicked, this, csv(&ChartEditor::importSubAccounts));
  // Enabled only when the chart-work opener is given.
  work->setEnabled(bool(dialogs_.chartWork));
  return maintenance_;
}

// Right of the grid: the help, the sub-account panel and the tax legend.
QVBoxLayout* Tkamoku::buildSidePanel() {
  auto* right = new QVBoxLayout;
  auto* helpText = form::label(QStringLiteral("LabelHelp"),
                               ChartEditor::helpLines().join(QLatin1Char('\n')), this);
  right->addWidget(helpText);

  hojoPanel_ = new QFrame(this);
  hojoPanel_->setObjectName(QStringLiteral("PanelHojo"));
  hojoPanel_->setFrameShape(QFrame::StyledPanel);
  auto* hojoCol = new QVBoxLayout(hojoPanel_);
  hojoButton_ =
      form::button(QStringLiteral("BtnHojo"), QStringLiteral("補助科目の設定"), hojoPanel_);
  hojoCol->addWidget(hojoButton_);
  names_ =
      new widgets::RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("部門別の名称"),
                              {QStringLiteral("する"), QStringLiteral("しない")}, hojoPanel_, 2);
  hojoCol->addWidget(names_);
  namesButton_ =
      form::button(QStringLiteral("BtnBumonNames"), QStringLiteral("部門別名称変更"), hojoPanel_);
  hojoCol->addWidget(namesButton_);
  namesNote_ = form::label(
      QStringLiteral("LabelNote"),
      QStringLiteral("補助科目の設定の後で\n補助科目名は会計別の名称変更も可能です。"), hojoPanel_);
  hojoCol->addWidget(namesNote_);
  right->addWidget(hojoPanel_);
  connect(hojoButton_, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { subAccountButton(); }); });
  connect(namesButton_, &QPushButton::clicked, this, [this] {
    core::runHandler([this] {
      if (post())
        dialogs_.departmentNames(this, *chart_, currentValue(kamoku::code.name()).toString());
    });
  });

  auto* legend = form::label(QStringLiteral("LabelTax"), QString(), this);
  const QSqlRecord head = DM().MHead();
  // An empty head record or a null PM3 counts as 0; the legend is hidden when taxLegend's lines
  // join to empty text.
  const int pm3 = head.isEmpty() || head.value(core::tables::aaa::head::PM3.name()).isNull()
                      ? 0
                      : head.value(core::tables::aaa::head::PM3.name()).toInt();
  legend->setText(ChartEditor::taxLegend(pm3).join(QLatin1Char('\n')));
  legend->setVisible(!legend->text().isEmpty());
  right->addWidget(legend);
  right->addStretch(1);
  return right;
}

// The table and model have no parent and are deleted in the destructor. OnManualSubmit keeps edits
// in the cache until post() or deleteRow() calls submitAll, and the sort keeps rows in code order.
// All columns start hidden, then each kColumns entry is shown, titled and moved to visual position
// i; for example FlgE goes to position 5 titled 小科目. The name column is 260 wide and the others
// 72.
void Tkamoku::buildModel() {
  table_ = new QSqlTableModel(nullptr, db::database(chart_->connection()));
  table_->setTable(kamoku::kTable.name());
  table_->setEditStrategy(QSqlTableModel::OnManualSubmit);
  table_->setSort(table_->fieldIndex(kamoku::code.name()), Qt::AscendingOrder);
  model_ = new KamokuGridModel(*chart_, table_, nullptr);
  for (int c = 0; c < model_->columnCount(); ++c) model_->setDisplayLabel(c, model_->columnName(c));
  grid_->setModel(model_);
  QHeaderView* header = grid_->horizontalHeader();
  for (int c = 0; c < table_->columnCount(); ++c) grid_->setColumnHidden(c, true);
  for (int i = 0; i < kColumns.size(); ++i) {
    const int logical = table_->fieldIndex(kColumns[i].first);
    grid_->setColumnHidden(logical, false);
    model_->setDisplayLabel(logical, kColumns[i].second);
    // Earlier entries already occupy visual positions 0 to i-1, so moving this section to i builds
    // the kColumns order, which moveNextCell relies on.
    header->moveSection(header->visualIndex(logical), i);
    grid_->setColumnWidth(logical, i == 1 ? 260 : 72);
  }
  grid_->setSelectLine(true);
  // Lets the dialog intercept Enter on the grid (see eventFilter).
  grid_->installEventFilter(this);
}

void Tkamoku::connectGrid() {
  connect(names_, &widgets::RadioGroup::itemIndexChanged, this, [this] { updatePanel(); });
  connect(grid_, &QAbstractItemView::doubleClicked, this,
          [this] { core::runHandler([this] { gridDoubleClick(); }); });
  // The post is deferred to the event loop so that post's own setCurrentIndex does not run inside
  // the current-row change that triggered it.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            updatePanel();
            // Leaving an edited row writes it (a new row without a code brings the
            // cursor back to it with the refusal).
            if (previous.isValid() && current.row() != previous.row() &&
                table_->isDirty(table_->index(previous.row(), 0)))
              QTimer::singleShot(0, this, [this] { core::runHandler([this] { post(); }); });
          });
  // SubmitModelCache is the hint given when the editor is closed with Enter; moving on is deferred
  // until the editor has closed and handed its text over.
  connect(grid_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            if (hint == QAbstractItemDelegate::SubmitModelCache)
              QTimer::singleShot(0, this, [this] { moveNextCell(); });
          });
}

void Tkamoku::connectNavigator() {
  // The navigator's buttons are found by their object names under this dialog.
  const auto nav_ = [this](const char* name) {
    return findChild<QPushButton*>(QLatin1String(name));
  };
  // Rows outside 0..rowCount-1 are ignored, so First on an empty grid and Prior on row 0 do
  // nothing. The column of the current cell is kept, or the code column when there is no current
  // cell.
  const auto go = [this](int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    const QModelIndex cur = grid_->currentIndex();
    grid_->setCurrentIndex(
        model_->index(row, cur.isValid() ? cur.column() : table_->fieldIndex(kamoku::code.name())));
  };
  connect(nav_("NavFirst"), &QPushButton::clicked, this, [go] { go(0); });
  connect(nav_("NavPrior"), &QPushButton::clicked, this, [this, go] { go(currentRow() - 1); });
  connect(nav_("NavNext"), &QPushButton::clicked, this, [this, go] { go(currentRow() + 1); });
  connect(nav_("NavLast"), &QPushButton::clicked, this, [this, go] {
    // Fetches every row first so that the last row is the table's last, not merely the last one
    // fetched.
    grid_->fetchAll();
    go(model_->rowCount() - 1);
  });
  connect(nav_("NavInsert"), &QPushButton::clicked, this,
          [this] { core::runHandler([this] { insertRow(); }); });
  connect(nav_("NavDelete"), &QPushButton::clicked, this,
          [this] { core::runHandler([this] { deleteRow(); }); });
  connect(nav_("NavEdit"), &QPushButton::clicked, this, [this] {
    if (grid_->currentIndex().isValid()) grid_->edit(grid_->currentIndex());
  });
  connect(nav_("NavPost"), &QPushButton::clicked, this,
          [this] { core::runHandler([this] { post(); }); });
  connect(nav_("NavCancel"), &QPushButton::clicked, this, [this] { cancelEdits(); });
}

// Runs only when the chart is locked. Every named button that would write is disabled along with
// the option; printing, the exports, help, close and the sub-account button stay enabled.
void Tkamoku::applyLock() {
  if (!chart_->locked()) return;
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (const char* name :
       {"NavInsert", "NavDelete", "NavEdit", "NavPost", "NavCancel", "BtnCodeChange",
        "BtnKamokuWork", "BtnCsvIn", "BtnHojoIn", "BtnBumonNames"})
    findChild<QPushButton*>(QLatin1String(name))->setEnabled(false);
  names_->setEnabled(false);
}

// The current code is remembered before select() and found again afterwards; fetchAll makes every
// row searchable. With no match the cursor goes to row 0, and with duplicate codes the last match
// wins because the loop does not stop.
void Tkamoku::refresh() {
  const QString code = currentValue(kamoku::code.name()).toString();
  table_->select();
  grid_->fetchAll();
  int row = 0;
  for (int r = 0; r < table_->rowCount(); ++r)
    if (model_->raw(r, kamoku::code.name()).toString() == code) row = r;
  if (model_->rowCount() > 0) {
    const QModelIndex cur = grid_->currentIndex();
    grid_->setCurrentIndex(
        model_->index(row, cur.isValid() ? cur.column() : table_->fieldIndex(kamoku::code.name())));
  }
  updatePanel();
}

// -1 when the grid is gone or has no current cell.
int Tkamoku::currentRow() const {
  const QModelIndex cur = grid_ ? grid_->currentIndex() : QModelIndex();
  return cur.isValid() ? cur.row() : -1;
}

// Returns an invalid QVariant when there is no current row, which callers read as 0 with toInt().
QVariant Tkamoku::currentValue(const QString& field) const {
  const int row = currentRow();
  return row < 0 ? QVariant() : model_->raw(row, field);
}

// The sub-account panel shows only when the current row has FlgD equal to 1, so it is hidden when
// there is no row. In template mode the sub-account and names buttons and the note are hidden;
// otherwise the names button and note show only for option 0 (する).
void Tkamoku::updatePanel() {
  const bool hasSubAccounts = currentValue(kamoku::FlgD.name()).toInt() == 1;
  hojoPanel_->setVisible(hasSubAccounts);
  const bool tmpl = chart_->templateMode();
  hojoButton_->setVisible(!tmpl);
  namesButton_->setVisible(!tmpl && names_->itemIndex() == 0);
  namesNote_->setVisible(!tmpl && names_->itemIndex() == 0);
  hojoButton_->setEnabled(bool(dialogs_.subAccounts));
  namesButton_->setEnabled(bool(dialogs_.departmentNames) && !chart_->locked());
}

// Walks visual columns: the next of the kColumns positions, or past the last one to visual column
// 0 of the next row. With 10 columns, Enter on visual 9 (消費税) of row 3 lands on visual 0 of row 4;
// on the last row's last column the cursor stays.
void Tkamoku::moveNextCell() {
  const QModelIndex cur = grid_->currentIndex();
  if (!cur.isValid()) return;
  QHeaderView* header = grid_->horizontalHeader();
  const int visual = header->visualIndex(cur.column());
  if (visual + 1 < kColumns.size()) {
    grid_->setCurrentIndex(model_->index(cur.row(), header->logicalIndex(visual + 1)));
  } else if (cur.row() + 1 < model_->rowCount()) {
    grid_->setCurrentIndex(model_->index(cur.row() + 1, header->logicalIndex(0)));
  }
}

// The open editor's text is pushed through the delegate into KamokuGridModel::setData, so its
// refusals apply before anything is submitted. A locked chart discards every cached edit with a
// warning. The first dirty row whose code is refused gets the cursor on its code cell and stops
// the post. After submitAll the rows are fetched again, and the remembered code and column restore
// the cursor, since the code sort may have moved the row.
bool Tkamoku::post() {
  // A cell still being typed in counts as entered.
  const QModelIndex editing = grid_->currentIndex();
  if (QWidget* editor = editing.isValid() ? grid_->indexWidget(editing) : nullptr)
    grid_->itemDelegate()->setModelData(editor, model_, editing);
  if (!table_->isDirty()) return true;
  if (chart_->locked()) {
    table_->revertAll();
    core::ui().warning(chart_->refusalText());
    return false;
  }
  for (int r = 0; r < table_->rowCount(); ++r) {
    if (!table_->isDirty(table_->index(r, 0))) continue;
    const QString refusal =
        ChartEditor::refusalOfCode(model_->raw(r, kamoku::code.name()).toString());
    if (!refusal.isEmpty()) {
      grid_->setCurrentIndex(model_->index(r, table_->fieldIndex(kamoku::code.name())));
      core::ui().warning(refusal);
      return false;
    }
  }
  const QString code = currentValue(kamoku::code.name()).toString();
  const int column = grid_->currentIndex().column();
  if (!table_->submitAll()) {
    core::ui().error(writeFailure(*table_, QStringLiteral("勘定科目を保存できませんでした。")));
    return false;
  }
  grid_->fetchAll();
  for (int r = 0; r < table_->rowCount(); ++r)
    if (model_->raw(r, kamoku::code.name()).toString() == code)
      grid_->setCurrentIndex(model_->index(r, column < 0 ? 0 : column));
  updatePanel();
  return true;
}

// Nothing happens when the chart is locked or pending edits fail to post. The blank row goes above
// the current row, or at 0 when there is none, and opens straight into its code cell; it stays in
// the cache until the next post.
void Tkamoku::insertRow() {
  if (chart_->locked() || !post()) return;
  const int row = std::max(currentRow(), 0);
  table_->insertRow(row);
  grid_->setCurrentIndex(model_->index(row, table_->fieldIndex(kamoku::code.name())));
  grid_->edit(grid_->currentIndex());
}

// An inserted row not yet written (dirty, with QSqlTableModel's "*" row header) is simply reverted
// without asking. Any other row must pass refusalToDelete and a Yes/No question. It is then
// removed and submitted at once, and a failure reverts every cached change. The cursor moves to
// the same row number clamped to the new end; deleting row 4 of 5 leaves row 3 current.
void Tkamoku::deleteRow() {
  const int row = currentRow();
  if (row < 0) return;
  const QString code = currentValue(kamoku::code.name()).toString();
  const bool pendingInsert = table_->isDirty(table_->index(row, 0)) &&
                             table_->headerData(row, Qt::Vertical).toString() == QLatin1String("*");
  if (pendingInsert) {
    table_->revertRow(row);
    return;
  }
  if (const QString refusal = chart_->refusalToDelete(code); !refusal.isEmpty()) {
    core::ui().warning(refusal);
    return;
  }
  if (!core::confirmed(
          core::ui().ask({QStringLiteral("この科目を削除しますか？"), core::QuestionIcon::Question,
                          core::Buttons::YesNo, core::Question::keepsData(core::Buttons::YesNo)})))
    return;
  table_->removeRow(row);
  if (!table_->submitAll()) {
    core::ui().error(writeFailure(*table_, QStringLiteral("勘定科目を削除できませんでした。")));
    table_->revertAll();
  }
  grid_->fetchAll();
  if (model_->rowCount() > 0)
    grid_->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1),
                                         table_->fieldIndex(kamoku::code.name())));
  updatePanel();
}

// Discards every cached change, inserted rows included, without asking.
void Tkamoku::cancelEdits() {
  table_->revertAll();
  updatePanel();
}

namespace {

// Previews a chart list printed for the current department.
void previewForDepartment(report::Report& r, QWidget* parent) {
  // Without a DM the department name is left empty.
  r.setDepartmentName(hasDM() ? DM().CurBumonName : QString());
  r.preview(parent);
}

}  // namespace

// The button is disabled while the preview is prepared; the scope guard enables it again on every
// exit, including a failed post or a throw.
void Tkamoku::printAccounts() {
  auto* b = findChild<QPushButton*>(QStringLiteral("BtnPrintKamoku"));
  b->setEnabled(false);
  const auto enable = qScopeGuard([b] { b->setEnabled(true); });
  if (!post()) return;
  previewForDepartment(*masters::accountList(chart_->connection()), this);
}

void Tkamoku::printSubAccounts() {
  if (!post()) return;
  previewForDepartment(*masters::subAccountList(chart_->connection()), this);
}

// Does nothing unless the current row has FlgD equal to 1 and a sub-account opener exists.
void Tkamoku::subAccountButton() {
  if (currentValue(kamoku::FlgD.name()).toInt() != 1 || !dialogs_.subAccounts) return;
  if (!post()) return;
  dialogs_.subAccounts(this, *chart_, currentValue(kamoku::code.name()).toString());
}

// Any FlgA other than the text "0", including the value read when there is no current row, only
// shows the message.
void Tkamoku::gridDoubleClick() {
  const QVariant flgA = currentValue(kamoku::FlgA.name());
  if (flgA.toString() != QLatin1String("0")) {
    core::ui().information(ChartEditor::notInputAccountMessage());
    return;
  }
  subAccountButton();
}

// Nothing hides the panel again, so it stays visible until the dialog is destroyed.
void Tkamoku::revealMaintenance() {
  core::ui().information(ChartEditor::hiddenPanelWarning());
  maintenance_->show();
}

// A double click on the strip is consumed. Enter on the grid is always consumed, but moves the
// cursor only when no cell editor is open, because an open editor moves on through closeEditor
// once its text is stored.
bool Tkamoku::eventFilter(QObject* watched, QEvent* event) {
  if (watched == secretStrip_ && event->type() == QEvent::MouseButtonDblClick) {
    revealMaintenance();
    return true;
  }
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter from an open cell editor also comes up to the grid, before the editor
    // hands its text over; the closing editor moves on once the text is stored.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (!grid_->indexWidget(grid_->currentIndex())) moveNextCell();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// closing_ makes a done() that arrives while propagation runs return at once. The option is
// written before posting, so it is stored even when the post fails. A failed post aborts silently
// and keeps the dialog open. Template mode closes right after the post without propagating. When
// propagation fails, runHandler returns false and the dialog stays open with closing_ reset.
void Tkamoku::done(int result) {
  if (closing_) return;
  if (!core::runHandler([this] {
        if (!chart_->locked()) ChartEditor::writeDepartmentNames(names_->itemIndex() == 0 ? 0 : 1);
        if (!post()) core::abortSilently();
        if (chart_->templateMode()) return;
        closing_ = true;
        ChartPropagation(names_->itemIndex() == 0).run(chart_->locked());
      })) {
    closing_ = false;
    return;
  }
  closing_ = false;
  QDialog::done(result);
}
