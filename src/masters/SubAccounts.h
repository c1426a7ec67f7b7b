#pragma once
// The sub-accounts of an account without a window: the code rule of the
// sub-account editor, reading and writing the chart's sub-accounts of one
// account, the code generator, and the per-department names (Mhojokamoku)
// with the fill that gives every named department its rows.
//
// Every value reaches SQL as a bound parameter. A locked data set is never
// written: the writing operations refuse with ChartEditor::lockedMessage().

#include <QList>
#include <QString>
#include <QStringList>

namespace masters {

class SubAccounts {
 public:
  struct Row {
    QString code;  // hojo_CD
    QString name;  // 補助科目名
  };

  // connection: the chart's database ('AAA', or the template folder's).
  explicit SubAccounts(const QString& connection);

  // A code is kept when it is exactly three digits from "001" to "999";
  // anything else is cleared when the code column is left.
  static bool codeAccepted(const QString& code);
  static QString checkedCode(const QString& code) { return codeAccepted(code) ? code : QString(); }

  bool locked() const;

  // The account's sub-accounts in code order.
  QList<Row> rows(const QString& account) const;
  // Writes one row: oldCode empty inserts, else the row of oldCode is
  // rewritten. Returns "" or the refusal/engine message (nothing written).
  QString post(const QString& account, const QString& oldCode, const Row& row) const;
  // Deletes one sub-account (no question). Returns "" or the refusal.
  QString remove(const QString& account, const QString& code) const;

  // The code generator: the count is read first (1 to 999); then, in one
  // transaction, every sub-account of the account is deleted and "001" … the
  // count appended with empty names. Returns "" or the message shown.
  QString generate(const QString& account, const QString& countText) const;
  static QString countMessage();

  // Department names (always the data set's 'AAA').
  // "部門別名称変更": for every department 0 … bumonCount whose BUMON row has a
  // non-empty name, every chart sub-account gets its Mhojokamoku row: appended
  // when missing, given the chart's name when its own is empty, else kept.
  static QString fillDepartmentNames(int bumonCount);
  // BUMON names in code order; the list position is the department code.
  static QStringList departmentList();
  static QList<Row> departmentRows(int department, const QString& account);
  static QString setDepartmentName(int department, const QString& account, const QString& code,
                                   const QString& name);

 private:
  QString connection_;
};

}  // namespace masters
