/*
 * Shows one account's journal lines summed by description, with four footer sums, and lets the
 * user print them, print the lines of one description, or export them. The caller sets the account
 * and the internal-transaction flag before showing. The first showing runs load(), which builds
 * the totals, lists them from the WWW table Wktbl4 and fills the footers. Because loaded_ is set
 * at the start of load(), later showings rebuild nothing unless load() is called directly.
 */
#include "books/screens/U_shisanhyou3.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>

#include "books/DescriptionTotals.h"
#include "books/TrialBalance.h"
#include "books/print/TotalsPrint.h"
#include "books/screens/ListParts.h"
#include "core/services/SilentAbort.h"
#include "core/session/TDM.h"
#include "core/tables/Work_Wktbl4.h"
#include "platform/db/Db.h"
#include "widgets/DBGridToExcel.h"
#include "widgets/FieldModel.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibXGrid.h"

using namespace books;

namespace form = widgets::form;

Tshisanhyou3::Tshisanhyou3(const core::Scope& scope, QWidget* parent)
    : QDialog(parent), scope_(scope) {
  setObjectName(QStringLiteral("shisanhyou3"));
  setWindowTitle(QStringLiteral("摘要名による集計"));

  // No text is set here; Button1Click passes whatever Label1 holds as the print's heading.
  Label1 = form::label(QStringLiteral("Label1"));
  LibXGrid1 = books::queryGrid(this, query_, fields_);

  const QList<QLineEdit*> sums = books::totalBoxes(4);
  Edit1 = sums[0];
  Edit2 = sums[1];
  Edit3 = sums[2];
  Edit4 = sums[3];

  Button1 = form::button(QStringLiteral("Button1"), QStringLiteral("印      刷"), nullptr,
                         form::kQtDefault);
  Button2 = form::button(QStringLiteral("Button2"), QStringLiteral("仕訳明細印刷"), nullptr,
                         form::kQtDefault);
  Button3 = form::button(QStringLiteral("Button3"), QStringLiteral("エクセル出力"), nullptr,
                         form::kQtDefault);
  Button4 =
      form::button(QStringLiteral("Button4"), QStringLiteral("閉じる"), nullptr, form::kQtDefault);

  auto* top = new QHBoxLayout;
  top->addWidget(Label1, 1);
  for (QPushButton* b : {Button1, Button2, Button3, Button4}) top->addWidget(b);
  books::layOutList(this, top, LibXGrid1, sums);

  connect(Button1, &QPushButton::clicked, this, &Tshisanhyou3::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &Tshisanhyou3::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &Tshisanhyou3::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &QDialog::accept);
}

Tshisanhyou3::~Tshisanhyou3() { query_->clear(); }

void Tshisanhyou3::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first showing loads; hiding and showing again keeps the same list.
  if (!loaded_) load();
}

void Tshisanhyou3::load() {
  // Set before the handler runs, so a failed build still counts as loaded and a later showing does
  // not retry.
  loaded_ = true;
  core::runHandler([this] {
    // The model lets go of the old rows before build() rewrites the totals it reads.
    query_->clear();
    books::descriptiontotals::build(account_, scope_, DM().KaikeiKisyu, excludesInternal_);
    query_->setQuery(books::descriptiontotals::listSql(), db::database(db::WWW));
    fields_->setColumnsFromTable(db::WWW, core::tables::work::Wktbl4::kTable.name());
    const QStringList titles{QStringLiteral("摘　　要　　名"), QStringLiteral("件数"),
                             QStringLiteral("前月残高"),       QStringLiteral("借方"),
                             QStringLiteral("貸方"),           QStringLiteral("残高")};
    for (int c = 0; c < titles.size(); ++c) fields_->setDisplayLabel(c, titles[c]);
    // The titles cover columns 0 to 5, and columns 2 to 5, the amounts, get the
    // thousands-separated format.
    for (int c = 2; c < 6; ++c) fields_->setDisplayFormat(c, QStringLiteral("#,#"));
    LibXGrid1->fetchAll();
    // A description key holds up to 20 full-width characters: shown on one line.
    LibXGrid1->setColumnWidth(
        0, LibXGrid1->fontMetrics().horizontalAdvance(QString(20, QChar(0x3000))) + 12);
    // The four sums go to Edit1 to Edit4 in order.
    const auto s = books::descriptiontotals::sums();
    Edit1->setText(books::trialbalance::footerText(s[0]));
    Edit2->setText(books::trialbalance::footerText(s[1]));
    Edit3->setText(books::trialbalance::footerText(s[2]));
    Edit4->setText(books::trialbalance::footerText(s[3]));
  });
}

void Tshisanhyou3::Button1Click() {
  core::runHandler([this] {
    books::totalsprint::runDescriptions(Label1->text(), *DM().dataSet(), scope_, this);
  });
}

void Tshisanhyou3::Button2Click() {
  core::runHandler([this] {
    // The current row; the first while none has been chosen.
    const QAbstractItemModel* rows = LibXGrid1->model();
    const QModelIndex current = LibXGrid1->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    // On an empty list, row 0 is not below rowCount 0, so nothing is printed.
    if (row >= rows->rowCount()) return;
    // Column 0 holds the description text that selects the journal lines.
    const QString description = rows->index(row, 0).data().toString();
    books::totalsprint::runDetails(description, *DM().dataSet(), scope_, this);
  });
}

void Tshisanhyou3::Button3Click() {
  core::runHandler([this] { DBGridToExcel(LibXGrid1); });
}
