#pragma once
// Index labels of the ledger: the names of chosen accounts of the work chart
// on tab-index label stock (A4, 42 labels of 27 x 40 mm), one label per
// account, the name twice, spaces removed. Nothing is stored.

#include <QString>
#include <QStringList>

namespace report {
class Report;
}

namespace books::indexlabels {

struct Choice {
  // Categories: assets, liabilities, income, expenditure.
  bool asset = true, liability = true, income = true, expense = true;
  // Levels: FlgA 3, 2, 1, 0.
  bool level3 = false, level2 = false, level1 = false, level0 = true;
  int used = 1;   // 0 every account, 1 only accounts with movement or a closing balance
  int stock = 0;  // 0 "KPC-T691B-R" (bold), 1 "LBP-T691B-R(販売完了品)" (regular)
};

// Shown instead of running a selection without a level or a category.
inline const QString kNothingChosen =
    QStringLiteral("印刷する科目の階層と区分を、それぞれ一つ以上選んでください。");

// The selection on the work chart, from fixed fragments; empty when no level
// or no category is ticked.
QString statement(const Choice& c);
// The names of the labels, in code order, every half-width and full-width
// space removed. Fails with kNothingChosen (failWith) when nothing is ticked.
QStringList names(const Choice& c);
// Loads the stock's template and binds the labels.
void setUp(report::Report& r, const Choice& c);

}  // namespace books::indexlabels
