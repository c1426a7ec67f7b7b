/*
 * Builds the recently-used-account list for one side. Table1 joins the side's work table, WKTBL0
 * for debit or WKTBL1 for credit, with the work chart for names, ordered by renNo. Grid keys go
 * through gridKey: digits collect in the caller's typedCode string, and Enter either takes the
 * cursor row or, with digits typed, opens the account picker at that code. showEvent and reject
 * clear choice_, so pick returns only what was set during that showing.
 */
#include "pickers/RecentAccountList.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/journal/RecentLists.h"
#include "core/services/SilentAbort.h"
#include "core/session/Access.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/WWW_WKTBL0.h"
#include "core/tables/WWW_WKTBL1.h"
#include "core/tables/WWW_kamoku.h"
#include "pickers/PickerTable.h"
#include "pickers/U_kamoku_SEL.h"
#include "platform/db/Database.h"
#include "widgets/FormBuilder.h"

namespace pickers {

namespace {

namespace w0 = core::tables::www::WKTBL0;
namespace w1 = core::tables::www::WKTBL1;
namespace kamoku = core::tables::www::kamoku;

}  // namespace

RecentAccountList::RecentAccountList(Side side, QString& typedCode, bool viewOnly, QWidget* parent)
    : PickerDialog(side == Debit ? QStringLiteral("借方科目の自動学習テーブル")
                                 : QStringLiteral("貸方科目の自動学習テーブル"),
                   parent),
      side_(side),
      typedCode_(typedCode),
      viewOnly_(viewOnly) {
  const bool debit = side == Debit;
  // The joined name is aliased to the chart's own column name so kamoku::科目名.name() reads it. The
  // LEFT JOIN keeps rows whose code is not in the chart, with an empty name.
  Table1 = new PickerTable(
      db::WWW,
      QStringLiteral("SELECT w.*, k.%1 AS %1 FROM %2 w LEFT JOIN %3 k ON k.%4 = w.%5")
          .arg(kamoku::科目名.sql(), (debit ? w0::kTable : w1::kTable).sql(), kamoku::kTable.sql(),
               kamoku::code.sql(), db::quoteId(codeColumn())),
      QStringLiteral("w.%1").arg((debit ? w0::renNo : w1::renNo).sql()),
      {{codeColumn(), debit ? QStringLiteral("科目ｺｰﾄﾞ") : QStringLiteral("科目コード")},
       {kamoku::科目名.name(),
        debit ? QStringLiteral("借方科目名") : QStringLiteral("貸方科目名")}},
      this);

  DBGrid1 = grid_;
  bindGrid(Table1, QStringLiteral("Table1"));
  // handled starts false and is set only from gridKey's return value.
  DBGrid1->onKey = [this](QKeyEvent* e) {
    bool handled = false;
    core::runHandler([&] { handled = gridKey(e); });
    return handled;
  };
  DBGrid1->setColumnWidth(0, 90);

  Button1 =
      widgets::form::button(QStringLiteral("Button1"), QStringLiteral("不要科目の削除"), this);
  Button2 = widgets::form::button(QStringLiteral("Button2"), QStringLiteral("科目一覧"), this);
  Button3 = widgets::form::button(QStringLiteral("Button3"), QStringLiteral("キャンセル"), this);
  connect(Button1, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { deleteRow(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] {
    // With no cursor row the code is empty, and findNearest then puts the picker on its first row,
    // since no text is below an empty one.
    core::runHandler([this] { pickFrom(Table1->field(codeColumn()).toString()); });
  });
  connect(Button3, &QPushButton::clicked, this, &RecentAccountList::reject);
  // A view-only login removes nothing from the list.
  Button1->setVisible(!viewOnly);

  auto* note1 =
      widgets::form::caption(QStringLiteral("科目の選択はエンターキーを押してください。"), this);
  auto* note2 =
      widgets::form::label(QString(),
                           QStringLiteral("必要な科目がない場合は、[科目一覧] を押すか、"
                                          "科目コードの一部を入れてエンターキーを押してください。"),
                           {.wordWrap = true, .styleSheet = {}}, this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addStretch(1);
  buttons->addWidget(Button2);
  buttons->addWidget(Button3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note1);
  layout->addWidget(note2);
  layout->addWidget(DBGrid1, 1);
  layout->addLayout(buttons);
  resize(420, 480);
}

std::optional<AccountChoice> RecentAccountList::pick() {
  exec();
  return choice_;
}

void RecentAccountList::showEvent(QShowEvent* event) {
  // The typed digits and the last result are cleared before the base opens the table, so each
  // showing starts afresh.
  typedCode_.clear();
  choice_.reset();
  PickerDialog::showEvent(event);
}

bool RecentAccountList::gridKey(QKeyEvent* event) {
  const QString digit = typedDigit(event);
  if (!digit.isEmpty()) {
    typedCode_ += digit;
    return true;
  }
  // Keys other than digits and Enter, with or without text, go back to the grid.
  if (!isEnter(event)) return false;
  if (!typedCode_.isEmpty()) {
    // The digits are copied and cleared before the picker opens, so the next showing does not
    // start with them.
    const QString code = typedCode_;
    typedCode_.clear();
    pickFrom(code);
  } else {
    takeRow();
  }
  return true;
}

void RecentAccountList::takeRow() {
  // Enter on an empty list does nothing, and the list stays open.
  if (Table1->cursor() < 0) return;
  choice_ = AccountChoice{Table1->field(codeColumn()).toString(),
                          Table1->field(kamoku::科目名.name()).toString()};
  accept();
}

// The account picker, positioned on the first code not below `code`; its
// cursor row becomes the result and the list closes.
void RecentAccountList::pickFrom(const QString& code) {
  // An own picker is created only when none was set, and it is destroyed when pickFrom returns.
  std::unique_ptr<Tkamoku_SEL> own;
  Tkamoku_SEL* picker = picker_;
  if (!picker) {
    own = std::make_unique<Tkamoku_SEL>(this);
    picker = own.get();
  }
  // The picker's table is opened only the first time; later calls reuse its rows and just move the
  // cursor.
  if (!picker->Table1->isOpen()) picker->Table1->open();
  // The picker lists the data set's chart.
  namespace chart = core::tables::aaa::kamoku;
  picker->Table1->findNearest(chart::code.name(), code);
  const PickedRow picked = picker->pick();
  choice_ = AccountChoice{picked.value(chart::code.name()).toString(),
                          picked.value(chart::科目名.name()).toString()};
  accept();
}

void RecentAccountList::deleteRow() {
  // Guarded here as well as by hiding Button1.
  if (viewOnly_) core::failWith(core::Access::viewOnlyText());
  if (Table1->cursor() < 0) return;
  // renNo is read through WKTBL0's column name on both sides; credit rows also pass code1 to
  // removeCredit.
  const int renNo = Table1->field(w0::renNo.name()).toInt();
  if (side_ == Debit)
    core::RecentLists::removeDebit(renNo);
  else
    core::RecentLists::removeCredit(Table1->field(w1::code1.name()).toString(), renNo);
  // The row index is kept across the refresh. For example, deleting row 4 of 5 leaves 4 rows, and
  // the cursor goes to row 3. An emptied list gives setCursor(-1), which is ignored on an empty
  // table.
  const int row = Table1->cursor();
  Table1->refresh();
  Table1->setCursor(std::min(row, Table1->rowCountNow() - 1));
  DBGrid1->setFocus();
}

void RecentAccountList::reject() {
  // Clearing choice_ makes pick return nothing after Esc or cancel.
  choice_.reset();
  QDialog::reject();
}

}  // namespace pickers
