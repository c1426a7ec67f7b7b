/*
 * Lets the user list pairs of old and new account codes in a two-column grid and then rewrites the
 * journal's account codes by them. The constructor prepares the code map through
 * JournalTools::makeCodeMap and starts the grid with one empty row. On run, the tool gate is
 * checked first; then postMap validates every row and replaces the whole contents of the Conv
 * table with the pairs, and only when that succeeded is JournalTools::reassignCodes called. A
 * database error from either step is shown as a message and the dialog stays open.
 */
#include "vouchers/screens/U_denpyoReNo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/services/Handled.h"
#include "core/services/Ui.h"
#include "core/services/WriteFailure.h"
#include "core/session/TDM.h"
#include "core/tables/Work_Conv.h"
#include "platform/db/Db.h"
#include "vouchers/JournalTools.h"
#include "vouchers/ToolGate.h"
#include "vouchers/screens/ToolFormParts.h"
#include "widgets/FormBuilder.h"

using namespace vouchers;

namespace {

namespace conv = core::tables::work::Conv;

}  // namespace

TdenpyoReNo::TdenpyoReNo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("denpyoReNo"));
  setWindowTitle(QStringLiteral("伝票の科目コードの付替"));
  resize(420, 480);
  auto* top = new QVBoxLayout(this);
  BtnClose = vouchers::addTitleRow(top, this, QStringLiteral("伝票の科目コードの変更"));

  auto* nav = new QHBoxLayout;
  BtnInsert = widgets::form::button(QStringLiteral("BtnInsert"), QStringLiteral("行追加"));
  BtnRemove = widgets::form::button(QStringLiteral("BtnRemove"), QStringLiteral("行削除"));
  nav->addWidget(BtnInsert);
  nav->addWidget(BtnRemove);
  nav->addStretch(1);
  top->addLayout(nav);

  DBGrid1 = new QTableWidget(0, 2, this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setHorizontalHeaderLabels({QStringLiteral("変更前"), QStringLiteral("変更後")});
  DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  top->addWidget(DBGrid1, 1);

  BtnRun = widgets::form::button(QStringLiteral("BtnRun"), QStringLiteral("変換実行"));
  // Running needs both a data set that is not write-locked and access that covers all departments;
  // otherwise the button stays disabled for the dialog's lifetime.
  BtnRun->setEnabled(!DM().writeLocked() && DM().dataSet()->access.allowsAll());
  top->addWidget(BtnRun);
  BtnClose->setAutoDefault(false);

  // Rows are always appended at the end, and the current cell moves to the new row's first column
  // so typing starts in "変更前".
  connect(BtnInsert, &QPushButton::clicked, this, [this] {
    DBGrid1->insertRow(DBGrid1->rowCount());
    DBGrid1->setCurrentCell(DBGrid1->rowCount() - 1, 0);
  });
  connect(BtnRemove, &QPushButton::clicked, this, [this] {
    // currentRow() is −1 when no cell is current, so the button does nothing then.
    if (DBGrid1->currentRow() >= 0) DBGrid1->removeRow(DBGrid1->currentRow());
  });
  connect(BtnRun, &QPushButton::clicked, this, core::handled(this, &TdenpyoReNo::run));

  JournalTools::makeCodeMap();
  DBGrid1->insertRow(0);
}

bool TdenpyoReNo::postMap() {
  // A cell that was never typed into has no item, which is read as an empty string, just like a
  // cell holding only spaces.
  const auto cell = [this](int row, int column) {
    const QTableWidgetItem* item = DBGrid1->item(row, column);
    return item ? item->text().trimmed() : QString();
  };
  QSet<QString> olds;
  QList<QPair<QString, QString>> pairs;
  for (int row = 0; row < DBGrid1->rowCount(); ++row) {
    const QString oldCode = cell(row, 0);
    const QString newCode = cell(row, 1);
    // Fully blank rows are skipped, so the empty starting row and trailing blank rows do not count
    // as errors.
    if (oldCode.isEmpty() && newCode.isEmpty()) continue;
    // A row is refused when its old code is empty, repeats an earlier old code, or either code
    // exceeds five characters; an empty new code is accepted. Example: rows "101"→"201" and
    // "101"→"301" stop at the second row with "（2行目）". Every check runs before the database is
    // touched.
    if (oldCode.isEmpty() || olds.contains(oldCode) || oldCode.size() > 5 || newCode.size() > 5) {
      core::ui().information(
          QStringLiteral("変更前の科目コードが正しくありません。（%1行目）").arg(row + 1));
      return false;
    }
    olds.insert(oldCode);
    pairs.append({oldCode, newCode});
  }
  // All old pairs are deleted and the new ones inserted inside one transaction; commit is reached
  // only after every insert, and a DbError from exec propagates to run's handler.
  db::Transaction tx(db::WWW);
  db::exec(db::WWW, QStringLiteral("DELETE FROM %1").arg(conv::kTable.sql()));
  for (const auto& [oldCode, newCode] : pairs)
    db::exec(db::WWW,
             QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                 .arg(conv::kTable.sql(), conv::OldCode.sql(), conv::NewCode.sql()),
             {oldCode, db::textToSql(newCode)});
  tx.commit();
  return true;
}

void TdenpyoReNo::run() {
  try {
    // Order matters: the gate must allow all departments, the map must be written, and only then
    // are the journal codes reassigned.
    if (!toolMayRun(*DM().dataSet(), ToolReach::AllDepartments)) return;
    if (!postMap()) return;
    JournalTools::reassignCodes(*DM().dataSet());
  } catch (const db::DbError& e) {
    core::ui().error(
        core::writeFailureText(QStringLiteral("[エラー] ") + core::writeFailedText(), e, {}));
  }
}
