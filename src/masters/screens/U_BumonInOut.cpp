/*
 * Builds the department data exchange dialog: a grid over BUMON that shows each department's name
 * and mark, a folder box, and buttons that run DepartmentExchange's export or import on the marked
 * codes. Marks are written as they are typed, unless the data set is locked, in which case they
 * stay in the model for this visit only. The export and import buttons post any open edit first,
 * and so does closing, so markedDepartments sees what is on screen. Closing also saves the folder
 * through the exchange.
 */
#include "masters/screens/U_BumonInOut.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlTableModel>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/services/WebAddresses.h"
#include "core/services/WriteFailure.h"
#include "core/session/ScreenTitle.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_BUMON.h"
#include "platform/db/Db.h"
#include "widgets/FieldModel.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibMail.h"
#include "widgets/LibXGrid.h"

namespace form = widgets::form;

using namespace masters;

namespace {

namespace bumon = core::tables::aaa::BUMON;

// How a folder is to be written, in lines.
QString folderNote() {
#ifdef Q_OS_WIN
  return QStringLiteral(
      "入力または出力先のフォルダ名が\n"
      "Ｄドライブでフォルダ名が会計データ\\2005nen　である場合は\n"
      "D:\\会計データ\\2005nen\\\n"
      "のようにフルパス名で設定してください。");
#else
  return QStringLiteral(
             "入力または出力先のフォルダ名が\n"
             "ホームフォルダの会計データ/2005nen　である場合は\n") +
         db::folderPath(QDir::home().filePath(QStringLiteral("会計データ/2005nen"))) +
         QStringLiteral("\nのようにフルパス名で設定してください。");
#endif
}

}  // namespace

namespace masters {

// The grid's model: the department name cannot be edited; nothing can be
// typed on a locked data set.
class BumonMarkGridModel : public widgets::FieldModel {
 public:
  BumonMarkGridModel(QSqlTableModel* table, QObject* parent)
      : widgets::FieldModel(parent), table_(table) {
    setSourceModel(table);
    setColumnsFromTable(db::AAA, bumon::kTable.name());
  }
  // Only the F15 mark column keeps the base flags; every other column loses ItemIsEditable.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = widgets::FieldModel::flags(index);
    if (index.column() != table_->fieldIndex(bumon::F15.name())) f &= ~Qt::ItemIsEditable;
    return f;
  }
  // Writes to other columns are refused here as well as by the flags; other roles and the mark
  // column go to FieldModel.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role == Qt::EditRole && index.column() != table_->fieldIndex(bumon::F15.name()))
      return false;
    return widgets::FieldModel::setData(index, value, role);
  }

 private:
  QSqlTableModel* table_;
};

}  // namespace masters

// The right panel creates Edit1, which chooseFolder and the saved folder below use, so it must be
// built before them.
TBumonInOut::TBumonInOut(QWidget* parent) : QDialog(parent), exchange_(*DM().dataSet()) {
  setObjectName(QStringLiteral("BumonInOut"));
  setWindowTitle(core::screenTitle(*DM().dataSet(), QStringLiteral("部門データの入力・出力")));
  resize(720, 520);

  auto* root = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  QLabel* choose = form::label(QStringLiteral("Label1"), QStringLiteral("選択は 1 を入れる"), this);
  left->addWidget(choose);
  grid_ = new TLibXGrid(this);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  grid_->setMinimumWidth(300);
  left->addWidget(grid_, 1);
  root->addLayout(left, 1);

  root->addLayout(buildRightPanel());

  // FormShow: the total row is always carried along.
  core::runHandler([this] { exchange_.markTotalRow(); });
  buildModel();

  // The folder dialog opens at whatever Edit1 holds.
  chooseFolder = [this] {
    return QFileDialog::getExistingDirectory(this, QStringLiteral("フォルダ参照"), Edit1->text());
  };

  const QString saved = exchange_.savedFolder();
  // An empty saved folder leaves Edit1 blank.
  if (!saved.isEmpty()) Edit1->setText(saved);
  Edit1->setFocus();
}

// The folder, the export and import buttons, help and close.
QVBoxLayout* TBumonInOut::buildRightPanel() {
  auto* right = new QVBoxLayout;
  QLabel* caption =
      form::label(QStringLiteral("LabelCaption"), QStringLiteral("部門データの入力・出力"), this);
  QFont big = caption->font();
  // The caption uses the dialog font at 1.4 times its point size, in bold.
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  caption->setFont(big);
  right->addWidget(caption);
  right->addSpacing(12);
  QLabel* pathLabel =
      form::label(QStringLiteral("Label2"), QStringLiteral("入力・出力先のデータパス名"), this);
  right->addWidget(pathLabel);
  auto* pathRow = new QHBoxLayout;
  Edit1 = form::edit(QStringLiteral("Edit1"), {.maxLength = 100}, this);
  Edit1->setMinimumWidth(300);
  auto* browse = form::button(QStringLiteral("Button1"), QStringLiteral("参照"), this);
  pathRow->addWidget(Edit1, 1);
  pathRow->addWidget(browse);
  right->addLayout(pathRow);
  QLabel* note = form::label(QStringLiteral("Label3"), folderNote(), this);
  right->addWidget(note);
  right->addSpacing(12);
  auto* exportButton =
      form::button(QStringLiteral("Button2"), QStringLiteral("エクスポート（出力）"), this);
  auto* importButton =
      form::button(QStringLiteral("Button3"), QStringLiteral("インポート（入力）"), this);
  right->addWidget(exportButton);
  right->addWidget(importButton);
  right->addStretch(1);
  auto* bottom = new QHBoxLayout;
  auto* help = form::button(QStringLiteral("PanelHelp"), QStringLiteral("操作説明"), this);
  auto* close = form::button(QStringLiteral("BitBtn1"), QStringLiteral("閉じる"), this);
  bottom->addWidget(help);
  bottom->addStretch(1);
  bottom->addWidget(close);
  right->addLayout(bottom);

  // On a locked data set only import is disabled; export stays available.
  importButton->setEnabled(!exchange_.locked());
  connect(browse, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button1Click(); }); });
  connect(exportButton, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button2Click(); }); });
  connect(importButton, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button3Click(); }); });
  // Close goes through done(0), which still posts the marks and saves the folder.
  connect(close, &QPushButton::clicked, this, [this] { done(0); });
  connect(help, &QPushButton::clicked, this,
          [] { core::runHandler([] { widgets::openHelp(core::manualBumonInOut()); }); });
  return right;
}

// The departments with their marks.
void TBumonInOut::buildModel() {
  table_ = new QSqlTableModel(this, db::database(db::AAA));
  table_->setTable(bumon::kTable.name());
  // A mark is stored as it is typed; on a locked data set it holds for this visit only.
  table_->setEditStrategy(exchange_.locked() ? QSqlTableModel::OnManualSubmit
                                             : QSqlTableModel::OnFieldChange);
  // Rows are sorted by code, so markedDepartments returns codes in ascending order.
  table_->setSort(table_->fieldIndex(bumon::code.name()), Qt::AscendingOrder);
  // Only the departments the login opens can be marked.
  const core::Access access = DM().dataSet()->access;
  // code > 0 keeps out rows whose code is 0 or below; when the access does not allow all
  // departments, its SQL condition on the code column is added with AND.
  QString filter = bumon::code.sql() + QStringLiteral(">0");
  if (!access.allowsAll()) filter += QStringLiteral(" AND ") + access.sqlAllows(bumon::code.sql());
  table_->setFilter(filter);
  table_->select();
  model_ = new BumonMarkGridModel(table_, this);
  grid_->setModel(model_);
  // Every column is hidden first; then only name and mark are shown and moved to the first two
  // visual places. The logical indices stay the table's, so other code still reads code and F15
  // through fieldIndex.
  for (int c = 0; c < table_->columnCount(); ++c) grid_->setColumnHidden(c, true);
  const int name = table_->fieldIndex(bumon::Bumonmei.name());
  const int mark = table_->fieldIndex(bumon::F15.name());
  QHeaderView* head = grid_->horizontalHeader();
  for (const auto& [column, title] :
       {std::pair{name, QStringLiteral("部門名")}, std::pair{mark, QStringLiteral("マーク")}}) {
    grid_->setColumnHidden(column, false);
    model_->setDisplayLabel(column, title);
  }
  head->moveSection(head->visualIndex(name), 0);
  head->moveSection(head->visualIndex(mark), 1);
  grid_->setColumnWidth(name, 200);
  grid_->setColumnWidth(mark, 60);
  grid_->setEnterMovesDown(true);
  // The cursor starts on the first row's mark cell; with no rows, no current index is set.
  if (table_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, mark));
}

TBumonInOut::~TBumonInOut() = default;

// Only a non-null mark equal to 1 counts; 0, 2 or a blank cell is skipped. Codes are read from the
// table model, not from the grid's visual order.
QList<int> TBumonInOut::markedDepartments() const {
  QList<int> codes;
  const int code = table_->fieldIndex(bumon::code.name());
  const int mark = table_->fieldIndex(bumon::F15.name());
  for (int r = 0; r < table_->rowCount(); ++r) {
    const QVariant m = table_->data(table_->index(r, mark));
    if (!m.isNull() && m.toInt() == 1) codes << table_->data(table_->index(r, code)).toInt();
  }
  return codes;
}

void TBumonInOut::post() {
  // The commit comes first, so a mark still in its editor reaches the model before isDirty is
  // checked.
  grid_->commitOpenEditor();
  // On a locked data set the marks hold for this visit only.
  if (exchange_.locked() || !table_->isDirty()) return;
  // On a failed submit the database's text and file are shown and every pending change is
  // reverted. The caller carries on, so an export then runs with the marks as they stand after the
  // revert.
  if (!table_->submitAll()) {
    core::ui().error(core::writeFailureText(
        QStringLiteral("マークを保存できませんでした。"), table_->lastError().databaseText(),
        {core::databaseFile(table_->database().connectionName())}));
    table_->revertAll();
  }
}

void TBumonInOut::Button1Click() {
  const QString folder = chooseFolder ? chooseFolder() : QString();
  if (!folder.isEmpty()) Edit1->setText(db::folderPath(folder));
}

// Done closes the dialog with 1; any other result leaves it open.
void TBumonInOut::Button2Click() {
  post();
  if (exchange_.exportDepartments(Edit1->text(), markedDepartments()) ==
      DepartmentExchange::Result::Done)
    done(1);
}

void TBumonInOut::Button3Click() {
  post();
  if (exchange_.importDepartments(Edit1->text(), markedDepartments()) ==
      DepartmentExchange::Result::Done)
    done(1);
}

// post and saveFolder run inside core::runHandler, and QDialog::done follows them.
void TBumonInOut::done(int result) {
  core::runHandler([this] {
    post();
    exchange_.saveFolder(Edit1->text());
  });
  QDialog::done(result);
}
