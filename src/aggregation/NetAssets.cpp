#include "aggregation/NetAssets.h"

#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

#include "core/tables/WWW_kamoku.h"
#include "core/tables/Work_Stock1.h"
#include "core/tables/Work_Stock2.h"
#include "platform/db/Db.h"

namespace {

TCalc3* instance = nullptr;

using Money = std::optional<qint64>;  // raw 1/10000 yen; nullopt = empty

qint64 valueOf(const Money& m) { return m.value_or(0); }

// A balance-sheet row of the work chart.
struct SheetRow {
  QString code;
  QString name;
  std::optional<int> flgA, flgC, flgG;
  Money zenZan, kari, kashi, zanGoukei;
};

// A line of Stock1 or Stock2; a line without caption and amounts is the empty row.
struct StockLine {
  QString kamokumei;
  std::array<Money, 7> kin{};
};

bool is(const std::optional<int>& flag, int value) { return flag && *flag == value; }

std::optional<int> flagOf(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toInt();
}

std::vector<SheetRow> loadSheet() {
  db::Query q(db::WWW);
  namespace wk = core::tables::www::kamoku;
  q.execOrThrow(
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1 ORDER BY %4")
          .arg(core::tables::sqlList(std::array{wk::code, wk::科目名, wk::FlgA, wk::FlgC, wk::FlgG,
                                                wk::前残高, wk::借方, wk::貸方, wk::残高合計}),
               wk::kTable.sql(), wk::FlgB.sql(), wk::code.sql()));
  std::vector<SheetRow> rows;
  while (q.next()) {
    SheetRow r;
    r.code = q.value(0).toString();
    r.name = q.value(1).toString();
    r.flgA = flagOf(q.value(2));
    r.flgC = flagOf(q.value(3));
    r.flgG = flagOf(q.value(4));
    r.zenZan = db::rawMoneyFromSql(q.value(5));
    r.kari = db::rawMoneyFromSql(q.value(6));
    r.kashi = db::rawMoneyFromSql(q.value(7));
    r.zanGoukei = db::rawMoneyFromSql(q.value(8));
    rows.push_back(std::move(r));
  }
  return rows;
}

StockLine line(const QString& caption) { return StockLine{caption, {}}; }

StockLine amountLine(const QString& caption, int column, Money amount) {
  StockLine l{caption, {}};
  l.kin[size_t(column)] = amount;
  return l;
}

// The fund balances; sets D, the change of the net fund balance in the period.
std::vector<StockLine> fundBalances(const std::vector<SheetRow>& rows, qint64* D) {
  std::vector<StockLine> out;
  qint64 sum1[2] = {0, 0}, sum4[2] = {0, 0};  // [0] debit side A, [1] credit side L
  for (int side = 0; side < 2; ++side) {
    for (const SheetRow& r : rows) {
      if (!is(r.flgG, 1) || !is(r.flgC, side)) continue;
      StockLine l = line(r.name);
      l.kin[1] = r.zenZan;
      l.kin[4] = r.zanGoukei;
      out.push_back(l);
      checked::addTo(sum1[side], valueOf(r.zenZan));
      checked::addTo(sum4[side], valueOf(r.zanGoukei));
    }
    StockLine total = line(QStringLiteral("　　合　　　計"));
    total.kin[1] = sum1[side];
    total.kin[4] = sum4[side];
    out.push_back(total);
    out.push_back(StockLine{});
  }
  StockLine carried = line(QStringLiteral("次期繰越収支差額"));
  carried.kin[1] = checked::sub(sum1[0], sum1[1]);
  carried.kin[4] = checked::sub(sum4[0], sum4[1]);
  out.push_back(carried);
  *D = checked::sub(*carried.kin[4], *carried.kin[1]);
  return out;
}

// The balance-sheet row whose balances close the statement.
const SheetRow* referenceRow(const std::vector<SheetRow>& rows) {
  if (rows.empty()) return nullptr;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!is(rows[i].flgG, 110)) continue;
    // A 110 row that is the last balance-sheet row has no row after it: the
    // closing lines then take that last row, as when there is no 110 row.
    return i + 1 < rows.size() ? &rows[i + 1] : &rows.back();
  }
  return &rows.back();
}

// The captions of one part of Stock1: its heading, the heading and total of its
// asset section, those of its liability section, and the part's total.
struct PartCaptions {
  const char16_t* heading;
  const char16_t* assets;
  const char16_t* assetsTotal;
  const char16_t* debts;
  const char16_t* debtsTotal;
  const char16_t* total;
};

// One part of Stock1: the fund change (when above 0) and the items of amount, the
// assets' then the liabilities'. Returns the part's total.
qint64 part(const std::vector<SheetRow>& rows, const PartCaptions& captions,
            Money SheetRow::*amount, qint64 fundChange, std::vector<StockLine>& out) {
  const auto items = [&](QChar side) {
    qint64 sum = 0;
    for (const SheetRow& r : rows) {
      if (!is(r.flgA, 0) || is(r.flgG, 1) || !r.code.startsWith(side)) continue;
      const qint64 v = valueOf(r.*amount);
      if (v == 0) continue;
      out.push_back(amountLine(QStringLiteral("　") + r.name, 0, v));
      checked::addTo(sum, v);
    }
    return sum;
  };
  out.push_back(line(QString::fromUtf16(captions.heading)));
  out.push_back(line(QString::fromUtf16(captions.assets)));
  qint64 assets = 0;
  if (fundChange > 0) {
    out.push_back(amountLine(QStringLiteral("　　　当期収支差額"), 0, fundChange));
    checked::addTo(assets, fundChange);
  }
  checked::addTo(assets, items(u'1'));
  out.push_back(amountLine(QString::fromUtf16(captions.assetsTotal), 1, assets));
  out.push_back(line(QString::fromUtf16(captions.debts)));
  const qint64 debts = items(u'2');
  out.push_back(amountLine(QString::fromUtf16(captions.debtsTotal), 1, debts));
  const qint64 total = checked::add(assets, debts);
  out.push_back(amountLine(QString::fromUtf16(captions.total), 2, total));
  out.push_back(StockLine{});
  return total;
}

std::vector<StockLine> netAssetChanges(const std::vector<SheetRow>& rows, qint64 D) {
  std::vector<StockLine> out;
  const qint64 I = part(rows,
                        {u"１　増加の部", u"　(1) 資産増加額", u"　　　資産増加額合計",
                         u"　(2) 負債減少額", u"　　　負債減少額合計", u"　増　加　額　合　計"},
                        &SheetRow::kari, D, out);
  const qint64 R = part(rows,
                        {u"２　減少の部", u"　(1) 資産減少額", u"　　　資産減少額合計",
                         u"　(2) 負債増加額", u"　　　負債増加額合計", u"　減　少　額　合　計"},
                        &SheetRow::kashi, checked::neg(D), out);
  out.push_back(amountLine(QStringLiteral("　当期正味財産増減額"), 2, checked::sub(I, R)));
  const SheetRow* ref = referenceRow(rows);
  out.push_back(amountLine(QStringLiteral("　前期繰越正味財産額"), 2, ref ? ref->zenZan : Money()));
  out.push_back(
      amountLine(QStringLiteral("　期末正味財産合計額"), 2, ref ? ref->zanGoukei : Money()));
  return out;
}

// Stock1 and Stock2 have one layout: the caption and the seven amounts are
// the first eight columns of either.
namespace netTable = core::tables::work::Stock1;
namespace fundTable = core::tables::work::Stock2;
static_assert(netTable::kColumns.size() == fundTable::kColumns.size());

void writeStock(core::tables::Table table, core::tables::Statement create,
                const std::vector<StockLine>& lines) {
  db::dropTable(db::WWW, table.name());
  db::runScript(db::WWW, create.sql());
  db::BatchInsert insert(db::WWW, table.name(),
                         core::tables::names(std::span(netTable::kColumns).first(8)));
  for (const StockLine& l : lines) {
    QVariantList values;
    // The caption column holds 40 bytes: a long account name loses its end,
    // never half a double-byte character.
    values << (l.kamokumei.isEmpty() ? QVariant() : QVariant(cp932::leftBytes(l.kamokumei, 40)));
    for (const Money& m : l.kin)
      values << (m ? QVariant::fromValue(Amount::fromRaw(*m)) : QVariant());
    insert.add(values);
  }
}

}  // namespace

TCalc3::TCalc3() {
  if (instance) qFatal("TCalc3: only one module may exist");
  instance = this;
}

TCalc3::~TCalc3() {
  if (instance == this) instance = nullptr;
}

void TCalc3::CalcA() {
  const std::vector<SheetRow> rows = loadSheet();
  qint64 D = 0;
  const std::vector<StockLine> stock2 = fundBalances(rows, &D);
  const std::vector<StockLine> stock1 = netAssetChanges(rows, D);
  db::Transaction tx(db::WWW);
  writeStock(netTable::kTable, netTable::kCreate, stock1);
  writeStock(fundTable::kTable, fundTable::kCreate, stock2);
  tx.commit();
}
