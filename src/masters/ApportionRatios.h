#pragma once
// The apportionment ratios of anbunwari without a window: for each account of
// statement class 2, 3 or 4 the per-mille shares by which a journal line of
// department 0 is split among the departments (one INTEGER column
// "bumon<code>" per department), and its total 合計.
//
// 合計 of a posting row (FlgA 0) is the sum of the input departments' columns
// only: a summary department's column is read-only on the screen, so a value
// left there could never be corrected and must not block leaving. On leaving,
// every posting row's 合計 must be 1000 (apportioned) or 0 (not apportioned).
//
// Codes are handled as the chart's text throughout (a code with a leading zero
// stays as it is). With the data locked (or view-only access) nothing is
// written: the writing operations refuse and return false.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace masters {

class ApportionRatios {
 public:
  static constexpr int kFull = 1000;

  struct Department {
    int code = 0;
    QString title;       // Bumonmei with full-width spaces made half-width, trimmed
    QString column;      // "bumon<code>"
    bool input = false;  // BUMON.F1 = 1; the others are summary departments
  };
  struct Row {
    QString code;
    QString name;
    std::optional<int> flgA;
    std::optional<qint64> total;
    QList<std::optional<qint64>> ratios;  // in the order of departments()
    bool posting() const { return flgA && *flgA == 0; }
  };
  struct Import {
    bool done = false;
    QStringList skipped;  // codes of the file that the chart does not have
  };

  // locked: the data set may not be changed (locked or view-only), as it was
  // when the screen or the action began.
  explicit ApportionRatios(bool locked) : locked_(locked) {}

  bool locked() const;

  // The departments (code > 0, in code order) that have a column in anbunwari.
  QList<Department> departments() const;
  bool hasRows() const;
  // The first code of anbunwari (Ckey), "" when it is empty.
  QString firstCode() const;
  // Every row of anbunwari in code order, its ratios in the order of departments().
  QList<Row> rows() const;

  // "テーブル新規作成" (after its question): anbunwari made afresh with one column
  // per department, then filled from the chart. Every ratio is lost.
  bool recreate();
  // The row fill of the activation: every account of the chart with FlgB 2, 3 or
  // 4 gets its row (found or appended) with code, 科目名 and FlgA from the chart;
  // ratios, 合計, FlgB and FlgC stay. Rows of accounts no longer in the chart stay.
  bool fillFromChart();
  // One typed ratio of a posting row in an input department's column; an empty
  // value stores empty. False when the cell cannot take it.
  bool setRatio(const QString& code, int department, std::optional<qint64> value);
  // Enter on a posting row: 合計 := the sum of its input departments' columns.
  bool storeTotal(const QString& code);
  // "再計算": the same for every posting row.
  bool recalc();
  // "按分比自動設定" (after its question): the input departments' values of the
  // row `code` (empty stays empty) go to every posting row with a greater code,
  // then "再計算". Rows above and summary departments' columns are untouched.
  bool copyDown(const QString& code);
  // The first posting row, in code order, whose 合計 is neither 1000 nor 0.
  std::optional<QString> firstUnbalanced() const;
  // Leaving the screen: "再計算", then the check; shows "<code>は按分合計が1000に
  // なっていませんので、再設定してください。" and returns that code when a row
  // fails. Nothing is checked on a locked data set, where nothing can be corrected.
  std::optional<QString> leave();

  // A department that is no longer an input department keeps no ratios: the
  // columns of every summary department are emptied and each posting row's 合計
  // is the sum of the input departments' columns again. Runs inside the
  // caller's 'AAA' transaction (the change of BUMON that made the department a
  // summary department); gives the departments whose column held a ratio.
  // Throws db::DbError.
  QList<Department> clearSummaryColumns();
  // The message after clearSummaryColumns() emptied the columns of departments.
  static QString clearedText(const QList<Department>& departments);

  // "CSV出力": code, 科目名 and A00…A20 of the chart into a table CSV file.
  void exportSelection(const QString& fileName) const;
  // "CSV入力": such a file into the chart's rows of the same code; codes the
  // chart does not have are skipped and named in the closing message.
  Import importSelection(const QString& fileName);

  static QString columnOf(int department) { return QStringLiteral("bumon%1").arg(department); }

 private:
  bool refuseWhenLocked() const;
  QString inputSum() const;  // SQL expression: the sum of the input departments' columns

  bool locked_;
};

}  // namespace masters
