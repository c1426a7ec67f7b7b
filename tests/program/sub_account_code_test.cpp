// A sub-account's code changed in the chart editor, as the treasurer does it:
// the settings tab's "勘定科目設定", the account's "補助科目の設定", a new code
// typed over the old one, both editors closed. The journal lines and every
// department's balances go with the code, and the department's trial balance
// shows the sub-account under its new code with the same figures.

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <map>

#include "ProgramFixture.h"

namespace {

using SubAccountCode = ProgramFixture;

// The journal lines naming the sub-account, as number, line and side.
QString lines(const QString& account, const QString& code) {
  return db::scalar(db::AAA,
                    "SELECT group_concat(x, ' ') FROM (SELECT SNo || '/' || Sub_No || 'L' AS x "
                    "FROM denpyou1 WHERE Lcode = ? AND LHcode = ? UNION ALL SELECT SNo || '/' || "
                    "Sub_No || 'R' FROM denpyou1 WHERE Rcode = ? AND RHcode = ? ORDER BY 1)",
                    {account, code, account, code})
      .toString();
}

// Every department's opening balance of the sub-account.
QString balances(const QString& account, const QString& code) {
  return db::scalar(db::AAA,
                    "SELECT group_concat(x, ' ') FROM (SELECT B_ID || ':' || IFNULL(期首繰越, '-') "
                    "AS x FROM Mhojokamoku WHERE kamoku_CD = ? AND hojo_CD = ? ORDER BY B_ID)",
                    {account, code})
      .toString();
}

// The figures of the work sub-account after a computation.
QString workFigures(const QString& account, const QString& code) {
  return db::scalar(
             db::WWW,
             "SELECT IFNULL(前残高, 0) || '/' || IFNULL(借方, 0) || '/' || IFNULL(貸方, 0) || "
             "'/' || IFNULL(残高合計, 0) FROM hojokamoku WHERE kamoku_CD = ? AND hojo_CD = ?",
             {account, code})
      .toString();
}

// The sum of the account's work sub-accounts and the account's own closing
// balance.
std::pair<qint64, qint64> workTotals(const QString& account) {
  return {db::scalar(db::WWW, "SELECT IFNULL(sum(残高合計), 0) FROM hojokamoku WHERE kamoku_CD = ?",
                     {account})
              .toLongLong(),
          db::scalar(db::WWW, "SELECT IFNULL(残高合計, 0) FROM kamoku WHERE code = ?", {account})
              .toLongLong()};
}

// The row of the grid whose column `column` shows `text`, or -1.
int rowOf(const QAbstractItemModel* m, int column, const QString& text) {
  for (int r = 0; r < m->rowCount(); ++r)
    if (m->index(r, column).data().toString() == text) return r;
  return -1;
}

int columnTitled(const QAbstractItemModel* m, const QString& title) {
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal).toString() == title) return c;
  return -1;
}

TEST_F(SubAccountCode, AChangedCodeKeepsItsLinesAndBalancesAndTheTrialBalanceAddsUp) {
  start();
  ASSERT_FALSE(HasFatalFailure());

  // The sub-account with the most lines of department 1 among those with an
  // opening balance there.
  db::Query q(db::AAA);
  q.execOrThrow(
      "SELECT m.kamoku_CD, m.hojo_CD FROM Mhojokamoku m WHERE m.B_ID = 1 AND IFNULL(m.期首繰越, "
      "0) <> 0 ORDER BY (SELECT count(*) FROM denpyou1 d WHERE d.FlgT = 1 AND ((d.Lcode = "
      "m.kamoku_CD AND d.LHcode = m.hojo_CD) OR (d.Rcode = m.kamoku_CD AND d.RHcode = "
      "m.hojo_CD))) DESC, 1, 2 LIMIT 1");
  ASSERT_TRUE(q.next());
  const QString account = q.value(0).toString();
  const QString code = q.value(1).toString();
  const QString fresh = QStringLiteral("777");
  const QString linesBefore = lines(account, code);
  const QString balancesBefore = balances(account, code);
  ASSERT_FALSE(linesBefore.isEmpty());
  ASSERT_TRUE(lines(account, fresh).isEmpty());

  // The department's trial balance, computed from the menu for the whole year;
  // returns the work sub-account's figures and the account's totals.
  const auto trialBalance = [&](const QString& sub) {
    ModalScript script;
    script.on(QStringLiteral("kikan1B"),
              [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("Button1"))->click(); });
    QString figures;
    std::pair<qint64, qint64> totals;
    QString upper, lower;
    script.on(QStringLiteral("shisanhyou1"), [&](QWidget* w) {
      figures = workFigures(account, sub);
      totals = workTotals(account);
      upper = w->findChild<QLineEdit*>(QStringLiteral("EditEx1"))->text();
      lower = w->findChild<QLineEdit*>(QStringLiteral("EditEx2"))->text();
      w->close();
    });
    clickEntry(app::Entry::Shisanhyou, 1);
    expectFinished(script);
    EXPECT_FALSE(upper.isEmpty());
    EXPECT_EQ(upper, lower);  // the balance sheet's two sides
    return std::make_pair(figures, totals);
  };
  const auto before = trialBalance(code);
  ASSERT_FALSE(HasFailure());
  ASSERT_NE(before.first.toStdString(), "0/0/0/0");
  ASSERT_EQ(before.second.first, before.second.second);

  ModalScript script;
  script.on(QStringLiteral("kamoku"), [&](QWidget* w) {
    auto* grid = w->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    const QAbstractItemModel* m = grid->model();
    const int codeColumn = columnTitled(m, QStringLiteral("科目ｺｰﾄﾞ"));
    const int row = rowOf(m, codeColumn, account);
    ASSERT_GE(row, 0);
    grid->setCurrentIndex(m->index(row, codeColumn));
    w->findChild<QPushButton*>(QStringLiteral("BtnHojo"))->click();
    w->close();
  });
  script.on(QStringLiteral("Hojokamoku"), [&](QWidget* w) {
    auto* grid = w->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    const QAbstractItemModel* m = grid->model();
    const int row = rowOf(m, 0, code);
    ASSERT_GE(row, 0);
    const QModelIndex cell = m->index(row, 0);
    grid->setFocus();
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText(fresh);
    QTest::keyClick(editor, Qt::Key_Return);
    w->close();
  });
  clickEntry(app::Entry::Kamoku, 1);
  expectFinished(script);
  expectMenuAnswers();
  EXPECT_TRUE(ui.texts().filter(QStringLiteral("補助科目")).isEmpty())
      << ui.texts().join(u'|').toStdString();

  EXPECT_EQ(lines(account, fresh).toStdString(), linesBefore.toStdString());
  EXPECT_EQ(lines(account, code).toStdString(), "");
  EXPECT_EQ(balances(account, fresh).toStdString(), balancesBefore.toStdString());
  EXPECT_EQ(balances(account, code).toStdString(), "");

  // The sub-account shows the same figures under its new code, and the
  // account's sub-accounts still add up to the account.
  const auto after = trialBalance(fresh);
  EXPECT_EQ(after.first.toStdString(), before.first.toStdString());
  EXPECT_EQ(after.second, before.second);
  EXPECT_EQ(after.second.first, after.second.second);
  EXPECT_EQ(workFigures(account, code).toStdString(), "");
}

}  // namespace
