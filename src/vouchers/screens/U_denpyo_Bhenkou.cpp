/*
 * Moves the vouchers in a number range from one department to another through DepartmentMover. Two
 * edits hold the range, and two lists, filled from the module's department rows, carry each
 * department's code as item data, with a prompt entry carrying −1 at index 0. When the user picks
 * an entry, DepartmentMover::refusalOf decides whether it may be used; a refusal is shown and the
 * list returns to the prompt. The source list is shown only when the head setting PM1 is 0, and
 * the same test is passed to the move as its one-series flag. Gflg records that a move succeeded.
 */
#include "vouchers/screens/U_denpyo_Bhenkou.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "core/services/Handled.h"
#include "core/services/Ui.h"
#include "core/services/WriteFailure.h"
#include "core/session/ScreenTitle.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_head.h"
#include "platform/db/Db.h"
#include "vouchers/DepartmentMover.h"
#include "vouchers/JournalTools.h"
#include "vouchers/screens/ToolFormParts.h"
#include "widgets/FormBuilder.h"

using namespace vouchers;

namespace {

namespace bum = core::tables::aaa::BUMON;
namespace head = core::tables::aaa::head;

}  // namespace

Tdenpyo_Bhenkou::Tdenpyo_Bhenkou(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("denpyo_Bhenkou"));
  resize(560, 420);
  auto* top = new QVBoxLayout(this);
  BtnClose = vouchers::addTitleRow(top, this, QStringLiteral("伝票の部門一括変更"));
  auto* notes = widgets::form::label(
      QString(),
      QStringLiteral("必ずバックアップを取ってから行ってください。\n"
                     "部門変更の実行後、この画面を閉じますと、全部門の伝票が日付順に並び変わりま"
                     "すので、伝票番号が変更されます。"),
      {.wordWrap = true, .styleSheet = QStringLiteral("color: #c00000;")});
  top->addWidget(notes);

  auto* range = new QGroupBox(QStringLiteral("伝票の範囲"));
  auto* rangeRow = new QHBoxLayout(range);
  Edit1 = widgets::form::edit(QStringLiteral("Edit1"), {.width = 100});
  Edit2 = widgets::form::edit(QStringLiteral("Edit2"), {.width = 100});
  rangeRow->addWidget(Edit1);
  rangeRow->addWidget(widgets::form::caption(QStringLiteral("～")));
  rangeRow->addWidget(Edit2);
  rangeRow->addStretch(1);
  top->addWidget(range);
  // Enter in the range's first edit moves focus to the second.
  connect(Edit1, &QLineEdit::returnPressed, Edit2, qOverload<>(&QWidget::setFocus));

  const QList<QSqlRecord> departments = DM().bumonRows();
  // departments is captured by reference, which holds because makeList is only called inside this
  // constructor.
  const auto makeList = [&](const char* name) {
    auto* list = new QComboBox;
    list->setObjectName(QString::fromLatin1(name));
    // Each entry carries its department's code (entry k is code k − 1 when
    // the codes run without gaps).
    list->addItem(QStringLiteral("クリックして選択"), -1);
    for (const QSqlRecord& row : departments)
      list->addItem(row.value(bum::Bumonmei.name()).toString(),
                    row.value(bum::code.name()).toInt());
    list->setMinimumWidth(240);
    // activated fires only on a user's choice, so listChosen resetting the list to entry 0 does
    // not call itself again.
    connect(list, &QComboBox::activated, this,
            [this, list] { core::runHandler([this, list] { listChosen(list); }); });
    return list;
  };
  auto* source = new QGroupBox(QStringLiteral("変更前部門"));
  sourcePanel_ = source;
  auto* sourceRow = new QVBoxLayout(source);
  ComboBox1 = makeList("ComboBox1");
  sourceRow->addWidget(ComboBox1);
  auto* sourceNote = widgets::form::label(
      QString(),
      QStringLiteral(
          "範囲指定した伝票のうち、変更前部門に該当する伝票のみを変更後部門へ移動します。"),
      {.wordWrap = true, .styleSheet = {}});
  sourceRow->addWidget(sourceNote);
  top->addWidget(source);
  auto* target = new QGroupBox(QStringLiteral("変更後部門"));
  auto* targetRow = new QVBoxLayout(target);
  ComboBox2 = makeList("ComboBox2");
  targetRow->addWidget(ComboBox2);
  top->addWidget(target);

  BtnRun = widgets::form::button(QStringLiteral("BtnRun"), QStringLiteral("部門変更の実行"));
  // Only a write lock disables the run button; department access is checked per chosen entry and
  // by the mover.
  BtnRun->setEnabled(!DM().writeLocked());
  top->addWidget(BtnRun);
  top->addStretch(1);
  BtnClose->setAutoDefault(false);
  connect(BtnRun, &QPushButton::clicked, this, core::handled(this, &Tdenpyo_Bhenkou::run));

  // When the panel is hidden the source list stays on its prompt entry, so run passes −1 as the
  // source code.
  sourcePanel_->setVisible(DM().MHead().value(head::PM1.name()).toInt() == 0);
  setWindowTitle(core::screenTitle(*DM().dataSet(), QStringLiteral("伝票の部門一括変更")));
}

void Tdenpyo_Bhenkou::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The title is recomputed on every showing, so it reflects the data set current at that time
  // rather than at construction.
  setWindowTitle(core::screenTitle(*DM().dataSet(), QStringLiteral("伝票の部門一括変更")));
}

void Tdenpyo_Bhenkou::listChosen(QComboBox* list) {
  // The prompt entry (index 0) and no selection (−1) need no check.
  if (list->currentIndex() <= 0) return;
  const QString refusal =
      DepartmentMover::refusalOf(DM().dataSet()->access, list->currentData().toInt());
  // An empty refusal text means the chosen department may be used.
  if (refusal.isEmpty()) return;
  core::ui().information(refusal);
  list->setCurrentIndex(0);
}

void Tdenpyo_Bhenkou::run() {
  // Read again at run time with the same test that decides the source panel's visibility.
  const bool oneSeries = DM().MHead().value(head::PM1.name()).toInt() == 0;
  try {
    if (DepartmentMover::move(*DM().dataSet(), Edit1->text(), Edit2->text(),
                              ComboBox1->currentData().toInt(), ComboBox2->currentData().toInt(),
                              oneSeries))
      Gflg = 1;
  } catch (const db::DbError& e) {
    // The error is reported and the dialog stays open for another attempt.
    core::ui().error(
        core::writeFailureText(QStringLiteral("[エラー] ") + core::writeFailedText(), e, {}));
  }
}
