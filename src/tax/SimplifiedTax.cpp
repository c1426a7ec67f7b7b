#include "tax/SimplifiedTax.h"

#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/journal/WorkJournal.h"
#include "core/services/TextUtils.h"
#include "core/tables/Journal_denpyou1.h"
#include "core/tables/WWW_kamoku.h"
#include "core/tables/Work_WTBL9B_simplified.h"
#include "core/tables/Work_WTBL9_simplified.h"
#include "platform/db/Db.h"
#include "platform/db/ForwardReader.h"
#include "tax/TaxCells.h"
#include "tax/TaxWorkTables.h"

namespace tax {

namespace {

using db::Cell;

namespace jr = core::tables::journal::denpyou1;
namespace wk = core::tables::www::kamoku;
namespace w9 = core::tables::work::WTBL9_simplified;
namespace w9b = core::tables::work::WTBL9B_simplified;

// Column slots of a WTBL9 row: 0 class 0 (kin/akin/bkin), 1…12 the business
// classes (kin1…), 13 the total of classes 1 to 12 (kin0).
constexpr int kSlots = 14;
constexpr int kTotalSlot = 13;
QString suffix(int slot) {
  if (slot == 0) return QString();
  return QString::number(slot == kTotalSlot ? 0 : slot);
}
const char* const kTriple[3] = {"kin", "akin", "bkin"};

using Money = std::optional<qint64>;  // raw units; empty until posted
void add(Money& m, qint64 v) { m = checked::add(m.value_or(0), v); }

struct AccountRow {
  std::string name;  // without spaces
  std::array<std::array<Money, 3>, kSlots> cells{};
};

using tax::setOpt;
using tax::setText;

// A side of a line as the line query gives it.
struct Side {
  std::string_view code;
  qint64 raw = 0;
  int cls = 0;              // the side's class, empty as 0
  bool hasDefault = false;  // the account has a default tax class (FlgF)
  qint64 flgC = 0;          // the account's FlgC (missing as 0)
  std::string_view name;    // the account's name as stored
};

}  // namespace

int SimplifiedTax::ratePercent(int cls) { return cls >= 1 && cls <= 6 ? 8 : 10; }

int SimplifiedTax::factorTenths(int cls) {
  if (cls >= 1 && cls <= 6) return cls;
  if (cls >= 7 && cls <= 12) return cls - 6;
  return 0;
}

SimplifiedTax::SideTax SimplifiedTax::side(qint64 raw, int cls) {
  const qint64 R = ratePercent(cls), Q = factorTenths(cls);
  const qint64 magnitude = raw < 0 ? checked::neg(raw) : raw;
  // x = Trunc(a / (1 + R/100) + 0.5) with a = raw / kScale, in integers.
  const qint64 x = checked::add(checked::mul(200, magnitude), (100 + R) * Amount::kScale) /
                   (2 * (100 + R) * Amount::kScale);
  // t = Trunc(x × Q/10 × R/100 + 0.5).
  const qint64 t = checked::add(checked::mul(2 * Q * R, x), 1000) / 2000;
  return raw < 0 ? SideTax{-x, -t} : SideTax{x, t};
}

QString SimplifiedTax::classText(const QString& FlgS) {
  bool ok = false;
  const int c = FlgS.trimmed().toInt(&ok);
  if (!ok || c < 1 || c > 12) return QString();
  static const int ratios[6] = {90, 80, 70, 60, 50, 40};
  return QStringLiteral("仕入率%1％(%2%)").arg(ratios[(c - 1) % 6]).arg(ratePercent(c));
}

SimplifiedTax::Counts SimplifiedTax::run(const core::Scope& scope) {
  QDate S, E;
  TaxWorkTables::journalForPeriod(scope, &S, &E);
  return create(S, E);
}

namespace {

void recreateTables() {
  db::dropTable(db::WWW, w9::kTable.name());
  db::dropTable(db::WWW, w9b::kTable.name());
  db::runScript(db::WWW, w9::kCreate.sql(), db::kScratchSchema);
  db::runScript(db::WWW, w9b::kCreate.sql(), db::kScratchSchema);
}

// The work journal's lines with FlgT > 0 dated ? to ?, with the chart's FlgC,
// name and FlgF of both accounts.
QString lineStatement(const core::tables::Table& journal) {
  return QStringLiteral(
             "SELECT d.%1, d.%2, d.%3, d.%4, d.%5, d.%6, d.%7, d.%8, L.%9, L.%10, L.%11, "
             "R.%9, R.%10, R.%11 FROM %12 d LEFT JOIN %13 L ON L.%14 = d.%2 LEFT JOIN "
             "%13 R ON R.%14 = d.%3 WHERE d.%15 > 0 AND d.%1 >= ? AND d.%1 <= ? ORDER "
             "BY d.%16, d.%17, d.%15")
      .arg(jr::hizuke.sql(), jr::Lcode.sql(), jr::Rcode.sql(), jr::Lkingaku.sql(),
           jr::Rkingaku.sql(), jr::LflgS.sql(), jr::RflgS.sql(), jr::tekiyou1.sql(), wk::FlgC.sql(),
           wk::科目名.sql(), wk::FlgF.sql(), journal.sql(), wk::kTable.sql(), wk::code.sql(),
           jr::FlgT.sql(), jr::SNo.sql(), jr::Sub_No.sql());
}

// An income account's side posted to its row: a credit adds, a debit (a
// refund or correction) subtracts.
inline void postIncome(AccountRow& row, const Side& s, bool debit) {
  const qint64 sign = debit ? -1 : 1;
  const qint64 signedRaw = checked::mul(sign, s.raw);
  const SimplifiedTax::SideTax st = SimplifiedTax::side(signedRaw, s.cls);
  const qint64 values[3] = {signedRaw, checked::mul(st.excluded, Amount::kScale),
                            checked::mul(st.tax, Amount::kScale)};
  if (s.cls == 0) {
    for (int k = 0; k < 3; ++k) add(row.cells[0][size_t(k)], values[k]);
  } else if (s.cls >= 1 && s.cls <= 12) {
    for (int k = 0; k < 3; ++k) {
      add(row.cells[size_t(s.cls)][size_t(k)], values[k]);
      add(row.cells[kTotalSlot][size_t(k)], values[k]);
    }
  }
}

// WTBL9 in code order: one row per income account.
void writeAccounts(const std::map<std::string, AccountRow>& accounts) {
  QStringList cols9 = {w9::code.name(), w9::kamoku.name()};
  for (int slot = 0; slot < kSlots; ++slot)
    for (const char* k : kTriple) cols9 << QStringLiteral("%1%2").arg(k, suffix(slot));
  db::MultiRowInsert out9(db::WWW, w9::kTable.name(), cols9);
  std::vector<Cell> row9(size_t(cols9.size()));
  for (const auto& [code, a] : accounts) {
    setText(row9[0], code);
    setText(row9[1], a.name);
    size_t at = 2;
    for (const auto& triple : a.cells)
      for (const Money& m : triple) setOpt(row9[at++], m);
    out9.add(row9);
  }
  out9.flush();
}

}  // namespace

SimplifiedTax::Counts SimplifiedTax::create(const QDate& from, const QDate& to) {
  const core::tables::Table& journal = core::WorkJournal::readable();
  Counts counts;
  db::Transaction tx(db::WWW);
  recreateTables();

  std::map<std::string, AccountRow> accounts;          // by code: written in code order
  std::unordered_map<std::string, std::string> names;  // stored name -> without spaces
  const auto plainName = [&names](std::string_view stored) -> const std::string& {
    auto it = names.find(std::string(stored));
    if (it == names.end()) {
      const QString n = DelSpace(QString::fromUtf8(stored.data(), qsizetype(stored.size())));
      it = names.emplace(std::string(stored), n.toStdString()).first;
    }
    return it->second;
  };

  const QStringList cols9B = core::tables::names(w9b::kColumns);
  db::MultiRowInsert out9B(db::WWW, w9b::kTable.name(), cols9B);
  std::vector<Cell> row9B(size_t(cols9B.size()));
  {
    db::ForwardReader lines(db::WWW, lineStatement(journal), {from, to});
    Side sides[2];
    while (lines.next()) {
      ++counts.lines;
      for (int i = 0; i < 2; ++i) {
        Side& s = sides[i];
        s.code = lines.text(1 + i);
        s.raw = lines.integer(3 + i);
        s.cls = int(lines.integer(5 + i));
        s.flgC = lines.integer(8 + 3 * i);
        s.name = lines.text(9 + 3 * i);
        s.hasDefault = !lines.isNull(10 + 3 * i);
      }
      // Income accounts.
      for (int i = 0; i < 2; ++i) {
        const Side& s = sides[i];
        if (!s.hasDefault || s.flgC != 1) continue;
        AccountRow& row = accounts[std::string(s.code)];
        if (row.name.empty()) row.name = plainName(s.name);
        postIncome(row, s, i == 0);
      }
      // The line list: every side whose account has a default class.
      for (int i = 0; i < 2; ++i) {
        const Side& s = sides[i];
        if (!s.hasDefault) continue;
        row9B[0].setInteger(++counts.sides);
        setText(row9B[1], s.code);
        setText(row9B[2], plainName(s.name));
        setText(row9B[3], std::to_string(s.cls));
        setText(row9B[4], lines.text(7));
        // Signed by the account's normal side; an account of another FlgC
        // gets no amount.
        if (s.flgC == 0 || s.flgC == 1)
          row9B[5].setInteger((s.flgC == 0) == (i == 0) ? s.raw : checked::neg(s.raw));
        else
          row9B[5].kind = Cell::Null;
        setText(row9B[6], lines.text(0));
        out9B.add(row9B);
      }
    }
  }
  out9B.flush();
  writeAccounts(accounts);
  counts.accounts = qint64(accounts.size());
  tx.commit();
  return counts;
}

}  // namespace tax
