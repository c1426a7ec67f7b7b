#include "masters/screens/U_BumonM.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/services/WaitCursor.h"
#include "core/services/WebAddresses.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/WWW_DMem.h"
#include "masters/ApportionRatios.h"
#include "masters/DepartmentSetup.h"
#include "masters/DepartmentStructure.h"
#include "masters/screens/U_kamoku.h"
#include "platform/db/Db.h"
#include "widgets/DBGridToExcel.h"
#include "widgets/FieldModel.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibMail.h"
#include "widgets/LibXGrid.h"
#include "widgets/RadioGroup.h"

namespace form = widgets::form;

using namespace masters;

namespace {

namespace bumon = core::tables::aaa::BUMON;

// Background of the code column, which is never editable.
const QColor kReadOnlyColumn(220, 220, 220);

// Appended to the confirmation question of each structure operation.
const QString kBackupAdvice = QStringLiteral(
    "この処理を実行する前に必ずデータのバックアップコピーをしてデータを保全してください。");

// Joined with line breaks beside the grid, where each empty string gives a blank line; the
// examples depend on the fixed-pitch font set in buildGridAndNotes.
const QStringList kNotes{QStringLiteral("【部門区分】"),
                         QStringLiteral("上位階層　　１"),
                         QStringLiteral("下位階層　　２～４"),
                         QString(),
                         QStringLiteral("【入力区分】"),
                         QStringLiteral("入力を行う部門のみに１を入"),
                         QStringLiteral("れてください。"),
                         QString(),
                         QStringLiteral("(設定例１) 　    　部門 入力"),
                         QStringLiteral("　　一般会計　　　　1   1"),
                         QStringLiteral("　　救援会計　　　　1   1"),
                         QString(),
                         QStringLiteral("(設定例２) 　    　部門 入力"),
                         QStringLiteral("組合活動　　　　　　1"),
                         QStringLiteral("　　○○　　　　　　2   1"),
                         QStringLiteral("　　△△　　　　　　2   1"),
                         QStringLiteral("収益事業　      　  1"),
                         QStringLiteral("　　会館運営　　　　2   1"),
                         QStringLiteral("　　駐車場　　　　　2   1")};

}  // namespace

namespace masters {

// BUMON as the grid writes it: a row's change and the ratios it affects are one
// transaction. A department that stops being an input department loses the
// ratios of its column, which no journal line is apportioned by any more.
class BumonRegisterTable : public QSqlTableModel {
 public:
  BumonRegisterTable(QObject* parent, const QSqlDatabase& db) : QSqlTableModel(parent, db) {}

 protected:
  // The base update and clearSummaryColumns run inside one transaction, and a false return leaves
  // before the commit. A DbError from either step becomes the model's last error as a
  // TransactionError, which post() then shows. The cleared departments are reported only after a
  // commit, outside the try.
  bool updateRowInTable(int row, const QSqlRecord& values) override {
    QList<ApportionRatios::Department> cleared;
    try {
      db::Transaction tx(db::AAA);
      if (!QSqlTableModel::updateRowInTable(row, values)) return false;
      cleared = ApportionRatios(DM().writeLocked()).clearSummaryColumns();
      tx.commit();
    } catch (const db::DbError& e) {
      setLastError(QSqlError(e.message(), QString(), QSqlError::TransactionError));
      return false;
    }
    if (!cleared.isEmpty()) core::ui().information(ApportionRatios::clearedText(cleared));
    return true;
  }
};

// The grid's model: code read-only and grey, nothing editable when locked.
class BumonRegisterGridModel : public widgets::FieldModel {
 public:
  BumonRegisterGridModel(QSqlTableModel* table, bool locked, QObject* parent)
      : widgets::FieldModel(parent), table_(table), locked_(locked) {
    setSourceModel(table);
    setColumnsFromTable(db::AAA, bumon::kTable.name());
  }
  // The code column is grey and centred for display; other roles and columns come from FieldModel.
  QVariant data(const QModelIndex& index, int role) const override {
    if (index.column() == table_->fieldIndex(bumon::code.name())) {
      if (role == Qt::BackgroundRole) return kReadOnlyColumn;
      if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    }
    return widgets::FieldModel::data(index, role);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = widgets::FieldModel::flags(index);
    if (locked_ || index.column() == table_->fieldIndex(bumon::code.name()))
      f &= ~Qt::ItemIsEditable;
    return f;
  }
  // Edit writes are refused in the same cases in which the flags drop ItemIsEditable: everything
  // when locked, and the code column always.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role == Qt::EditRole &&
        (locked_ || index.column() == table_->fieldIndex(bumon::code.name())))
      return false;
    return widgets::FieldModel::setData(index, value, role);
  }

 private:
  QSqlTableModel* table_;
  bool locked_;
};

}  // namespace masters

// structure_ is created before the layouts, because buildHeader and buildStructurePanel read
// locked() from it; buildModel follows them because it needs grid_.
TBumonM::TBumonM(QWidget* parent)
    : QDialog(parent), structure_(new DepartmentStructure(*DM().dataSet())) {
  setObjectName(QStringLiteral("BumonM"));
  setWindowTitle(QStringLiteral("部門登録"));
  resize(857, 700);

  auto* root = new QVBoxLayout(this);
  root->addLayout(buildHeader());
  root->addLayout(buildGridAndNotes(), 1);
  root->addWidget(buildStructurePanel());
  buildModel();

  // activate runs after the model exists, since it ends with refresh.
  core::runHandler([this] { activate(); });
}

// Header: backup advice, buttons, template choice; the blank strip at its right
// reveals the template editing on a double-click.
QHBoxLayout* TBumonM::buildHeader() {
  auto* header = new QHBoxLayout;
  auto* headLeft = new QVBoxLayout;
  backupLabel_ =
      form::label(QStringLiteral("LabelBackup"),
                  QStringLiteral("部門の追加・挿入・削除・移動などは、復元できませんので\n"
                                 "データのバックアップをしてから、おこなってください。"),
                  {.styleSheet = QStringLiteral("color: red;")}, this);
  headLeft->addWidget(backupLabel_);
  auto* buttons = new QHBoxLayout;
  run_ = form::button(QStringLiteral("Button2"), QStringLiteral("実　行"), this);
  run_->setToolTip(QStringLiteral("勘定科目の設定モードに入ります。"));
  cancel_ = form::button(QStringLiteral("BitBtn1"), QStringLiteral("キャンセル"), this);
  add_ = form::button(QStringLiteral("Button7"), QStringLiteral("部門の新規追加"), this);
  auto* help = form::button(QStringLiteral("Button8"), QStringLiteral("操作説明"), this);
  kamokuEdit_ = form::button(QStringLiteral("Button1"), QStringLiteral("科目編集"), this);
  // Hidden until a double-click on panelSecret_ shows it.
  kamokuEdit_->hide();
  auto* excel = form::button(QStringLiteral("Button4"), QStringLiteral("エクセル出力"), this);
  for (QPushButton* b : {run_, cancel_, add_, kamokuEdit_, excel, help}) buttons->addWidget(b);
  buttons->addStretch(1);
  headLeft->addLayout(buttons);
  header->addLayout(headLeft, 1);
  radio_ =
      new widgets::RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("ひな形科目の選択"),
                              {QStringLiteral("貸借型（前期繰越金が収入の部に入る）"),
                               QStringLiteral("報告型（前期繰越金が収支差額の後に入る）")},
                              this);
  header->addWidget(radio_);
  // An empty frame whose only use is the double-click caught in eventFilter.
  panelSecret_ = new QFrame(this);
  panelSecret_->setObjectName(QStringLiteral("PanelSecret"));
  panelSecret_->setMinimumWidth(40);
  panelSecret_->installEventFilter(this);
  header->addWidget(panelSecret_);

  // When locked, add (and, in the structure panel, swap, insert and remove) are disabled; run,
  // cancel, Excel and help stay enabled.
  add_->setEnabled(!structure_->locked());
  connect(add_, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button7Click(); }); });
  connect(run_, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button2Click(); }); });
  // Cancel calls BitBtn1Click directly, without core::runHandler.
  connect(cancel_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(kamokuEdit_, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { KamokuEditClick(); }); });
  connect(excel, &QPushButton::clicked, this, [this] {
    core::runHandler([this] {
      // The export reads the grid only after pending edits have been posted.
      if (post()) DBGridToExcel(grid_);
    });
  });
  connect(help, &QPushButton::clicked, this,
          [] { widgets::openHelp(core::site() + QStringLiteral("manual/bumon.html")); });
  return header;
}

// Grid and the notes beside it.
QHBoxLayout* TBumonM::buildGridAndNotes() {
  auto* middle = new QHBoxLayout;
  grid_ = new TLibXGrid(this);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  middle->addWidget(grid_, 1);
  QLabel* notes = form::label(QStringLiteral("LabelNotes"), kNotes.join(u'\n'),
                              {.alignment = Qt::AlignTop | Qt::AlignLeft, .styleSheet = {}}, this);
  {
    // The examples line up in columns only in a fixed-pitch face.
    QFont fixed(QStringLiteral("IPAGothic"));
    // The Monospace hint lets font matching fall back to another fixed-pitch face; the label's
    // point size is kept.
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPointSizeF(notes->font().pointSizeF());
    notes->setFont(fixed);
  }
  middle->addWidget(notes);
  return middle;
}

// Structure panel: exchange, insertion and removal of departments.
QWidget* TBumonM::buildStructurePanel() {
  panelStructure_ = new QFrame(this);
  panelStructure_->setObjectName(QStringLiteral("PanelStructure"));
  static_cast<QFrame*>(panelStructure_)->setFrameShape(QFrame::StyledPanel);
  auto* ps = new QVBoxLayout(panelStructure_);
  auto* swapRow = new QHBoxLayout;
  // Both boxes accept at most 2 characters, so codes above 99 cannot be typed.
  const form::BoxLook departmentBox{.maxLength = 2, .width = 40, .alignment = Qt::AlignCenter};
  bum1_ = form::edit(QStringLiteral("Bum1"), departmentBox, panelStructure_);
  bum2_ = form::edit(QStringLiteral("Bum2"), departmentBox, panelStructure_);
  // Only bum1_ is filtered: Enter there moves focus on to bum2_.
  bum1_->installEventFilter(this);
  auto* swap =
      form::button(QStringLiteral("Button3"), QStringLiteral("部門移動の実行"), panelStructure_);
  auto* insert =
      form::button(QStringLiteral("Button6"), QStringLiteral("部門挿入"), panelStructure_);
  auto* remove =
      form::button(QStringLiteral("Button5"), QStringLiteral("部門削除"), panelStructure_);
  swapRow->addWidget(bum1_);
  swapRow->addWidget(form::caption(QStringLiteral("→"), panelStructure_));
  swapRow->addWidget(form::caption(QStringLiteral("部門入替"), panelStructure_));
  swapRow->addWidget(form::caption(QStringLiteral("←"), panelStructure_));
  swapRow->addWidget(bum2_);
  swapRow->addWidget(swap);
  swapRow->addSpacing(24);
  swapRow->addWidget(insert);
  swapRow->addWidget(remove);
  swapRow->addStretch(1);
  ps->addLayout(swapRow);
  QLabel* caution =
      form::label(QString(),
                  QStringLiteral("【注意】新規の部門登録以外では、必ずこの部門挿入や削除を"
                                 "行わないと、データが移動しません。"),
                  {.styleSheet = QStringLiteral("color: red;")}, panelStructure_);
  ps->addWidget(caution);

  const bool locked = structure_->locked();
  for (QPushButton* b : {swap, insert, remove}) b->setEnabled(!locked);
  connect(insert, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button6Click(); }); });
  connect(remove, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button5Click(); }); });
  connect(swap, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button3Click(); }); });
  return panelStructure_;
}

// Model over BUMON.
void TBumonM::buildModel() {
  table_ = new BumonRegisterTable(this, db::database(db::AAA));
  table_->setTable(bumon::kTable.name());
  // A row is written when the cursor leaves it or when post calls submitAll; every write passes
  // through updateRowInTable above.
  table_->setEditStrategy(QSqlTableModel::OnRowChange);
  table_->setSort(table_->fieldIndex(bumon::code.name()), Qt::AscendingOrder);
  // Rows with code 0 or below are hidden; no access filter is added here, and the first select is
  // left to refresh.
  table_->setFilter(bumon::code.sql() + QStringLiteral(">0"));
  model_ = new BumonRegisterGridModel(table_, structure_->locked(), this);
  grid_->setModel(model_);
  const QList<std::pair<QString, QString>> columns{
      {bumon::code.name(), QStringLiteral("部門番号")},
      {bumon::Bumonmei.name(), QStringLiteral("部門の名称")},
      {bumon::F4.name(), QStringLiteral("部門区分")},
      {bumon::F1.name(), QStringLiteral("入力区分=1")}};
  for (int c = 0; c < table_->columnCount(); ++c) grid_->setColumnHidden(c, true);
  QHeaderView* head = grid_->horizontalHeader();
  // Each listed column is shown and moved to visual place i in list order; the name column is 280
  // wide and the others 90.
  for (int i = 0; i < columns.size(); ++i) {
    const int logical = table_->fieldIndex(columns[i].first);
    grid_->setColumnHidden(logical, false);
    model_->setDisplayLabel(logical, columns[i].second);
    head->moveSection(head->visualIndex(logical), i);
    grid_->setColumnWidth(logical, i == 1 ? 280 : 90);
  }
  grid_->setEnterMovesDown(true);
}

TBumonM::~TBumonM() = default;

void TBumonM::activate() {
  // Only on an unlocked data set: DMem rows with a null GID are deleted, anbunwari is checked and
  // the total row is ensured; newTable_ keeps ensureTotalRow's result for cleanUp in Button2Click.
  if (!structure_->locked()) {
    namespace dmem = core::tables::www::DMem;
    db::exec(
        db::WWW,
        QStringLiteral("DELETE FROM %1 WHERE %2 IS NULL").arg(dmem::kTable.sql(), dmem::GID.sql()));
    structure_->checkAnbunwari();
    newTable_ = structure_->ensureTotalRow();
  }
  // The template choice is reset to its first item and shown only when no chart exists yet; the
  // structure panel and backup advice show only when a chart does exist.
  radio_->setItemIndex(0);
  const bool existing = structure_->hasChart();
  radio_->setVisible(!existing);
  panelStructure_->setVisible(existing);
  backupLabel_->setVisible(existing);
  // The cursor starts on department 1.
  refresh(1);
}

// Reselects BUMON, then puts the cursor on the name cell of the row whose code matches. With no
// match it falls back to the last row: for example, refresh(0) ends on the last row. An empty
// table sets no cursor.
void TBumonM::refresh(int code) {
  table_->select();
  int row = table_->rowCount() - 1;
  for (int r = 0; r < table_->rowCount(); ++r)
    if (table_->data(table_->index(r, table_->fieldIndex(bumon::code.name()))).toInt() == code) {
      row = r;
      break;
    }
  if (row >= 0)
    grid_->setCurrentIndex(model_->index(row, table_->fieldIndex(bumon::Bumonmei.name())));
}

// Returns 0 when no cell is current; callers treat codes below 1 as no department.
int TBumonM::cursorCode() const {
  const QModelIndex cur = grid_->currentIndex();
  if (!cur.isValid()) return 0;
  return table_->data(table_->index(cur.row(), table_->fieldIndex(bumon::code.name()))).toInt();
}

// An untouched table returns true at once; a failed submit shows the error, reverts every pending
// edit and returns false, so callers stop.
bool TBumonM::post() {
  grid_->commitOpenEditor();
  if (!table_->isDirty()) return true;
  if (!table_->submitAll()) {
    core::ui().error(table_->lastError().text());
    table_->revertAll();
    return false;
  }
  return true;
}

// cancel_ is disabled and the structure panel hidden before addDepartment, and they stay so even
// when it yields no code. With a new code, the cursor goes to that row's name cell and an editor
// opens.
void TBumonM::Button7Click() {
  if (!post()) return;
  cancel_->setEnabled(false);
  panelStructure_->hide();
  const std::optional<int> P = structure_->addDepartment();
  if (!P) return;
  Pcode = *P;
  refresh(Pcode);
  grid_->setFocus();
  grid_->edit(grid_->currentIndex());
}

void TBumonM::Button6Click() {
  if (!post()) return;
  const int code = cursorCode();
  // A code below 1 means no current cell, so nothing is asked.
  if (code < 1) return;
  Pcode = code;
  // After the insert the cursor goes to Pcode + 1; for example, inserting at 3 leaves the cursor
  // on department 4.
  runStructure(
      QStringLiteral("カーソル行に部門を挿入できるようにします。実行してもいいですか。"),
      [this] { return structure_->insertAt(Pcode); }, Pcode + 1);
}

void TBumonM::Button5Click() {
  if (!post()) return;
  // With one department or none, remove is called without a question so that its refusal is shown,
  // and the grid is not refreshed.
  if (structure_->departmentCount() <= 1) {
    structure_->remove(cursorCode());  // refuses with its message
    return;
  }
  const int code = cursorCode();
  if (code < 1) return;
  Pcode = code;
  runStructure(
      QStringLiteral("カーソルポインタがある部門を削除します。"),
      [this] { return structure_->remove(Pcode); }, Pcode);
}

bool TBumonM::runStructure(const QString& question,
                           const std::function<DepartmentStructure::Result()>& operation,
                           int cursorAfter) {
  // Each rewrites the data set: No is the default.
  if (!core::confirmed(core::ui().ask({question + QStringLiteral("\n\n") + kBackupAdvice,
                                       core::QuestionIcon::Information, core::Buttons::YesNo,
                                       core::Question::keepsData(core::Buttons::YesNo)})))
    return false;
  DepartmentStructure::Result r;
  {
    core::WaitCursor wait;  // while a structure operation runs
    r = operation();
  }
  // The grid is refreshed with the cursor on cursorAfter whatever the result; only Done disables
  // cancel_ and returns true.
  refresh(cursorAfter);
  if (r != DepartmentStructure::Result::Done) return false;
  cancel_->setEnabled(false);
  grid_->setFocus();
  return true;
}

void TBumonM::Button3Click() {
  if (!post()) return;
  // If either box is blank, nothing happens and no warning is shown.
  if (bum1_->text().trimmed().isEmpty() || bum2_->text().trimmed().isEmpty()) return;
  const int n = structure_->departmentCount();
  const auto a = DepartmentStructure::parseCode(bum1_->text(), n);
  const auto b = DepartmentStructure::parseCode(bum2_->text(), n);
  // Both codes must parse against the current department count n, and they must differ; for
  // example, "3" and "3" give the warning.
  if (!a || !b || *a == *b) {
    core::ui().warning(
        QStringLiteral("入れ替える二つの部門の番号を、1 から %1 の範囲で入力してください。")
            .arg(n));
    return;
  }
  a1COde = *a;
  a2Code = *b;
  // After an exchange the cursor returns to department 1.
  runStructure(
      QStringLiteral("部門移動をします。実行してもいいですか。"),
      [this] { return structure_->exchange(a1COde, a2Code); }, 1);
}

void TBumonM::Button2Click() {
  if (!post()) return;
  DepartmentSetup setup(*DM().dataSet());
  // newTable_ is cleared after cleanUp, so a second press passes false.
  setup.cleanUp(newTable_);
  newTable_ = false;
  refresh(cursorCode());
  // A department without a level stops the setup, and its code is named in the warning.
  if (const std::optional<int> code = setup.departmentWithoutLevel()) {
    core::ui().warning(QString::number(*code) + QStringLiteral(" に部門区分がありません。"));
    return;
  }
  QString folder;
  // A template folder is chosen, after a confirmation, only when there is no chart yet and the
  // data set is unlocked; otherwise setUp gets an empty folder.
  if (!structure_->hasChart() && !structure_->locked()) {
    if (!core::confirmed(core::ui().ask(
            {QStringLiteral("雛形科目の選択は間違いないですか。"), core::QuestionIcon::Warning})))
      return;
    folder = setup.templateFolder(radio_->itemIndex());
  }
  // TemplateDir holds the folder only during setUp and is cleared whether setUp succeeds or not.
  DM().TemplateDir = folder;
  const bool ok = setup.setUp(folder);
  DM().TemplateDir.clear();
  if (!ok) return;
  core::ui().information(QStringLiteral(
      "次に”勘定科目設定”の画面に入りますが、科目変更をしない場合はそのまま閉じてください。"));
  // flg is set only on this path; BitBtn1Click clears it.
  flg = true;
  done(1);
}

void TBumonM::BitBtn1Click() {
  // A failed post does not stop the close; TemplateDir left set by KamokuEditClick is cleared
  // here.
  if (table_->isDirty()) post();
  flg = false;
  DM().TemplateDir.clear();
  done(0);
}

void TBumonM::KamokuEditClick() {
  // TemplateDir stays set after the editor closes; Button2Click and BitBtn1Click clear it.
  DM().TemplateDir = DepartmentSetup(*DM().dataSet()).templateFolder(radio_->itemIndex());
  Tkamoku editor(this, DM().TemplateDir, chartEditorDialogs());
  editor.exec();
}

// Nothing in this dialog hides these again once they are shown.
void TBumonM::showTemplateEditing() {
  radio_->show();
  kamokuEdit_->show();
  add_->hide();
}

bool TBumonM::eventFilter(QObject* watched, QEvent* event) {
  // The double-click on panelSecret_ and Return or Enter in bum1_ are consumed; every other event
  // goes on to QDialog.
  if (watched == panelSecret_ && event->type() == QEvent::MouseButtonDblClick) {
    showTemplateEditing();
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (watched == bum1_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    bum2_->setFocus();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
