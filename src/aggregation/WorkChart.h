#pragma once
// The work account tables of 'WWW' held in memory: `kamoku` in code order,
// `kamoku2` in SNo order and `hojokamoku` in key order, with the columns the
// computations read and write. A computation loads them once, works on the rows
// and writes back only the columns it changed (one UPDATE per row written).
//
// Amounts are raw 1/10000 yen; an empty amount (SQL NULL) is std::nullopt and
// stays distinct from 0 until the final clean-up turns it into 0.

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "platform/db/Amount.h"

namespace aggregation {

using Money = std::optional<qint64>;

// Adds to an amount column: the column takes a value even when it was empty.
// Throws AmountOverflow past the 64-bit units.
inline void addTo(Money& column, qint64 raw) { column = checked::add(column.value_or(0), raw); }
inline qint64 valueOf(const Money& m) { return m.value_or(0); }

// Money columns of the work `kamoku`, in table order (the ratios 比 and 実績比
// are held apart).
enum KCol : int {
  Tousho,        // 当初予算
  Hosei1,        // 補正額１
  Hosei2,        // 補正額２
  Hosei3,        // 補正額３
  Hosei4,        // 補正額４
  Hosei5,        // 補正額５
  Yosan,         // 予算
  ZenYosan,      // 前年度予算
  YosanZougen,   // 予算増減額
  Kishu,         // 期首繰越
  ZenZan,        // 前残高
  Kari,          // 借方
  Kashi,         // 貸方
  Zan,           // 残高
  ZanGoukei,     // 残高合計
  Sai,           // 差異
  JiYosan,       // 次年度予算
  YosanZougen2,  // 予算増減額２
  ZenJisseki,    // 前年実績
  Sai2,          // 差異２
  kKColCount
};

// The column name of a money column ("当初予算", ...).
QString kamokuColumn(KCol column);

struct KamokuRow {
  QString code;
  QString name;  // 科目名
  std::optional<int> flgA, flgB, flgC, flgE, flgG, flgH;
  std::array<Money, kKColCount> m{};
  std::optional<double> hi;         // 比
  std::optional<double> jissekiHi;  // 実績比
  bool dirty = false;               // to be written back

  // Flags with an empty value counted as 0.
  int A() const { return flgA.value_or(0); }
  int B() const { return flgB.value_or(0); }
  int C() const { return flgC.value_or(0); }
  int E() const { return flgE.value_or(0); }
  int G() const { return flgG.value_or(0); }
  int H() const { return flgH.value_or(0); }
};

struct Kamoku2Row {
  qint64 sno = 0;
  std::optional<int> flgA, flgB, flgC;
  Money yosan, zenZan, kari, kashi, zan, zanGoukei, sai;
  std::optional<double> hi;  // 比
};

struct HojoRow {
  QString kamokuCode;  // kamoku_CD
  QString hojoCode;    // hojo_CD
  Money kishu, zenZan, kari, kashi, zan, zanGoukei, sai;
  bool dirty = false;
};

// What a save writes of each dirty `kamoku` row.
struct KamokuColumns {
  bool name = false;
  std::vector<KCol> money;
  bool ratios = false;  // 比 and 実績比
};

// Loading and saving on a connection (db::WWW); every function throws db::DbError.
std::vector<KamokuRow> loadKamoku(const QString& connection);
// Writes the chosen columns of every row whose dirty flag is set. Returns the
// number of rows written.
int saveKamoku(const QString& connection, const std::vector<KamokuRow>& rows,
               const KamokuColumns& columns);

std::vector<Kamoku2Row> loadKamoku2(const QString& connection);
// Writes 残高, 残高合計, 差異 and 比 of every row.
void saveKamoku2Balances(const QString& connection, const std::vector<Kamoku2Row>& rows);

std::vector<HojoRow> loadHojo(const QString& connection);
// Writes 前残高, 借方, 貸方, 残高, 残高合計 and 差異 of every dirty row.
int saveHojo(const QString& connection, const std::vector<HojoRow>& rows);

}  // namespace aggregation
