#pragma once
// Changing account codes without a window: the code change of one account
// (with the moves of fund-flow sequence numbers), the renumbering of a range
// of codes at a fixed step, and the indentation of the chart's names by level.
//
// The data set's chart ('AAA') moves a code everywhere it is a key: the chart,
// the department copies, the sub-accounts, the ratios, the property inventory
// and the journal, in one transaction; the shared work tables ('WWW':
// descriptions, recently-used lists, voucher templates) follow only after that
// transaction committed. A template chart moves only its own tables. A locked
// data set is never written.

#include <QList>
#include <QPair>
#include <QString>

namespace masters {

class AccountCodeChange {
 public:
  struct Request {
    QString oldCode, newCode;        // account code (both filled, or nothing moves)
    QString incomeOld, incomeNew;    // fund-flow sequence numbers, income side
    QString expenseOld, expenseNew;  // fund-flow sequence numbers, expenditure side
  };
  // chartConnection: 'AAA' or the template folder's connection; locked: the
  // data set is locked (nothing is written, a template chart neither).
  AccountCodeChange(const QString& chartConnection, bool templateMode, bool locked);

  // Runs the change (no question here). Returns true when it was written;
  // on failure the message has been shown and nothing of the chart's
  // database changed.
  bool run(const Request& request) const;
  static QString failureMessage();

 private:
  QString connection_;
  bool templateMode_;
  bool locked_;
};

class ChartRenumbering {
 public:
  struct Request {
    QString start, end, newStart, step;  // texts of the four boxes
  };
  ChartRenumbering(const QString& chartConnection, bool templateMode, bool locked);

  // Asks, checks and renumbers; messages are shown through ui(). Returns true
  // when codes were written.
  bool run(const Request& request) const;

  // The codes of the range in their order and the code each one gets.
  using Moves = QList<QPair<QString, QString>>;
  Moves plan(qint64 start, qint64 end, qint64 newStart, qint64 step) const;

 private:
  QString connection_;
  bool templateMode_;
  bool locked_;
};

class ChartIndentation {
 public:
  ChartIndentation(const QString& chartConnection, bool locked);
  // The name without blanks, prefixed by full-width spaces for its level, cut
  // to the 40 bytes of the name column.
  static QString indented(const QString& name, const QVariant& FlgA, const QVariant& FlgE);
  // Rewrites every account's name; returns "" or the message.
  QString run() const;

 private:
  QString connection_;
  bool locked_;
};

}  // namespace masters
