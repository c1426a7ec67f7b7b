#pragma once
// The department breakdown: the map from department codes to money columns of
// `utiwake`, and the table itself held in memory (rows in key order kubun, code;
// one nullable amount per money column). Each breakdown step loads the table,
// works on the rows and writes the whole table back in its transaction, so no
// step issues a statement per row or per journal line.
//
// Money columns k = 0 … n − 2 are the chosen departments after the first (the
// summary department), n − 1 `部門0`, n `naitori`, n + 1 `kei`; amounts are raw
// 1/10000 yen, std::nullopt for an empty cell.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace aggregation {

using Money = std::optional<qint64>;

// A department of the chosen list (BUMON F11 = 1, code order).
struct Department {
  int code = 0;
  QString name;  // Bumonmei
  int F1 = 0;    // 1 input department
  int F4 = 0;    // summation level
  QString S1, S2, S3;
};

// Highest department code the map holds.
inline constexpr int kMaxDepartment = 100;

// The column map and captions of the last breakdown build.
struct Columns {
  // Slot d: position of department d in the chosen list (0 for the first and
  // for departments not chosen); slot 101: the number of money columns.
  std::array<int, kMaxDepartment + 2> UtiwakeColumn{};
  int UtiwakeCount = 0;                      // n, the summary department included
  QStringList UtiwakeCaption;                // caption of money column k (n + 2 slots)
  std::vector<int> UtiwakeLevel;             // F4 of the department of column k (0 for the totals)
  std::array<QString, 6> UtiwakeTarget11;    // code of the row with FlgG 921 + i
  std::array<QString, 20> UtiwakeTarget920;  // code of the row FlgB 1, FlgC 1, FlgG 901 + i
  std::vector<bool> inputColumn;             // F1 = 1 of the department of column k

  // Column of department code, −1 when it has none (or the code is out of range).
  int point(int code) const {
    if (code < 0 || code > kMaxDepartment) return -1;
    return UtiwakeColumn[size_t(code)] - 1;
  }
  int moneyCount() const { return UtiwakeCount + 2; }
  int bumon0() const { return UtiwakeCount - 1; }
  int naitori() const { return UtiwakeCount; }
  int kei() const { return UtiwakeCount + 1; }
};

// What a breakdown build hands on to the screen and the print that show the
// table it built: the column map and captions, and the money field names of
// `utiwake` in column order.
struct BreakdownColumns {
  Columns map;
  QStringList moneyFields;
};

struct Row {
  QString code;
  QString name;  // 科目名
  std::optional<int> flgA, flgB, flgC, flgE, flgH, flgG;
  int kubun = 1;
  std::vector<Money> m;
  std::optional<int> G1, G2, chk;

  int A() const { return flgA.value_or(0); }
  int B() const { return flgB.value_or(0); }
  int C() const { return flgC.value_or(0); }
  int E() const { return flgE.value_or(0); }
  int H() const { return flgH.value_or(0); }
  int G() const { return flgG.value_or(0); }
};

// The chosen departments of the data set ('AAA' BUMON, F11 = 1, code order).
std::vector<Department> chosenDepartments();

// The money field names of a breakdown with these chosen departments:
// "部門" + code of each after the first, then 部門0, naitori, kei.
QStringList moneyFields(const std::vector<Department>& chosen);

// Drops and creates `utiwake` of 'WWW' with these money fields (its indexes
// named utiwake_kubunFlgCCode and utiwake_FlgCBH). Throws db::DbError.
void createTable(const QStringList& money);

// Every row of `utiwake` in key order; money holds the money field names in
// column order. Throws db::DbError.
std::vector<Row> load(const QStringList& money);
// Replaces every row of `utiwake` by rows. Throws db::DbError.
void save(const QStringList& money, const std::vector<Row>& rows);

}  // namespace aggregation
