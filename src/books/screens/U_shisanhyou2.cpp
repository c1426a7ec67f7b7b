/*
 * Lists the sub-accounts of the account chosen in the combo box, with four footer sums, and prints
 * or exports that list. The constructor fills the combo from subaccounttotals and makes each
 * change of choice run choose(). choose() queries the WWW database for the choice's range, labels
 * and formats the columns, widens the window and sets the footers. setAccount() positions the
 * combo and makes sure choose() runs even when the index does not change. Errors in these steps go
 * through core::runHandler.
 */
#include "books/screens/U_shisanhyou2.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStyle>
#include <algorithm>

#include "books/SubAccountTotals.h"
#include "books/TrialBalance.h"
#include "books/print/TotalsPrint.h"
#include "books/screens/ListParts.h"
#include "core/services/SilentAbort.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "widgets/DBGridToExcel.h"
#include "widgets/FieldModel.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibXGrid.h"
#include "widgets/ScreenFit.h"

using namespace books;

namespace form = widgets::form;

Tshisanhyou2::Tshisanhyou2(const core::Scope& scope, QWidget* parent)
    : QDialog(parent), scope_(scope) {
  setObjectName(QStringLiteral("shisanhyou2"));
  setWindowTitle(QStringLiteral("補助科目集計"));

  DBLookupComboBox1 = new QComboBox;
  DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
  DBLookupComboBox1->setMaxVisibleItems(15);
  // query_ and fields_ are passed to queryGrid, and choose() and the destructor later use them.
  LibXGrid1 = books::queryGrid(this, query_, fields_);

  const QList<QLineEdit*> sums = books::totalBoxes(4);
  Edit1 = sums[0];
  Edit2 = sums[1];
  Edit3 = sums[2];
  Edit4 = sums[3];

  Button1 = form::button(QStringLiteral("Button1"), QStringLiteral("印      刷"), nullptr,
                         form::kQtDefault);
  Button2 = form::button(QStringLiteral("Button2"), QStringLiteral("エクセル出力"), nullptr,
                         form::kQtDefault);
  Button3 =
      form::button(QStringLiteral("Button3"), QStringLiteral("閉じる"), nullptr, form::kQtDefault);

  auto* top = new QHBoxLayout;
  top->addWidget(DBLookupComboBox1, 1);
  top->addWidget(Button1);
  top->addWidget(Button2);
  top->addWidget(Button3);
  books::layOutList(this, top, LibXGrid1, sums);

  // Each item carries the account code as its data, which choose() and Button1Click read back with
  // currentData().
  core::runHandler([this] {
    for (const auto& a : books::subaccounttotals::accounts())
      DBLookupComboBox1->addItem(a.name, a.code);
  });
  // The connection is made after filling, so the index change caused by the first addItem does not
  // start a query.
  connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this,
          [this] { core::runHandler([this] { choose(); }); });
  connect(Button1, &QPushButton::clicked, this, &Tshisanhyou2::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &Tshisanhyou2::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
}

Tshisanhyou2::~Tshisanhyou2() { query_->clear(); }

void Tshisanhyou2::setAccount(const QString& code) {
  core::runHandler([&] {
    // If the combo already stands on the found index, setCurrentIndex would emit no signal; so
    // with current 0 and at 0, choose() is called directly. A miss gives -1, which clears the
    // choice and empties currentData.
    const int at = DBLookupComboBox1->findData(books::subaccounttotals::initialChoice(code));
    if (at == DBLookupComboBox1->currentIndex())
      choose();
    else
      DBLookupComboBox1->setCurrentIndex(at);
  });
}

void Tshisanhyou2::choose() {
  const QString choice = DBLookupComboBox1->currentData().toString();
  // With no choice, the previous list and footers stay as they are.
  if (choice.isEmpty()) return;
  // The two ends of the range are bound in order to the two placeholders of listSql().
  const auto range = books::subaccounttotals::range(choice);
  QSqlQuery q(db::database(db::WWW));
  q.prepare(books::subaccounttotals::listSql());
  q.addBindValue(range.first);
  q.addBindValue(range.second);
  // The error carries both the message and the SQL and goes up to the caller's runHandler.
  if (!q.exec()) throw db::DbError(q.lastError().text(), books::subaccounttotals::listSql());
  query_->setQuery(std::move(q));
  fields_->setColumnsFromTable(db::WWW, QStringLiteral("hojokamoku"));
  fields_->setDisplayLabel(0, QStringLiteral("科目No"));
  fields_->setDisplayLabel(2, QStringLiteral("補助科目No"));
  // Columns 4 to 7 get the thousands-separated format.
  for (int c = 4; c < 8; ++c) fields_->setDisplayFormat(c, QStringLiteral("#,#"));
  // All rows are fetched before measuring, so the header sizes reflect the whole list.
  LibXGrid1->fetchAll();
  widenToColumns();

  const auto s = books::subaccounttotals::sums(choice);
  Edit1->setText(books::trialbalance::footerText(s[0]));
  Edit2->setText(books::trialbalance::footerText(s[1]));
  Edit3->setText(books::trialbalance::footerText(s[2]));
  Edit4->setText(books::trialbalance::footerText(s[3]));
}

void Tshisanhyou2::widenToColumns() {
  // Every column, the last ("残高合計") included, is seen without scrolling
  // sideways, as far as the screen is wide.
  const int grid = LibXGrid1->horizontalHeader()->length() + LibXGrid1->verticalHeader()->width() +
                   2 * LibXGrid1->frameWidth() +
                   LibXGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
  const QMargins margins = layout()->contentsMargins();
  const int needed = grid + margins.left() + margins.right();
  // The window only ever widens here and never shrinks.
  if (needed <= width()) return;
  const QRect area = widgets::availableArea(this);
  // With needed 770 and an available area 700 wide, the width becomes 692. With an empty area, it
  // becomes 770 as computed.
  resize(area.isEmpty() ? needed : std::min(needed, area.width() - 8), height());
  if (isVisible()) widgets::fit(this);
}

// With no account chosen, nothing is printed.
void Tshisanhyou2::Button1Click() {
  core::runHandler([this] {
    const QString choice = DBLookupComboBox1->currentData().toString();
    if (choice.isEmpty()) return;
    books::totalsprint::runSubAccounts(choice, *DM().dataSet(), scope_, this);
  });
}

void Tshisanhyou2::Button2Click() {
  core::runHandler([this] { DBGridToExcel(LibXGrid1); });
}
