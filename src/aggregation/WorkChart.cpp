#include "aggregation/WorkChart.h"

#include <QStringList>

#include "platform/db/Db.h"

namespace aggregation {
namespace {

const std::array<const char16_t*, kKColCount> kKColNames = {
    u"当初予算",   u"補正額１",   u"補正額２",   u"補正額３",     u"補正額４", u"補正額５", u"予算",
    u"前年度予算", u"予算増減額", u"期首繰越",   u"前残高",       u"借方",     u"貸方",     u"残高",
    u"残高合計",   u"差異",       u"次年度予算", u"予算増減額２", u"前年実績", u"差異２"};

std::optional<int> flag(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toInt();
}

std::optional<double> ratio(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toDouble();
}

QString quotedList(const QStringList& names) {
  QStringList q;
  for (const QString& n : names) q << db::quoteId(n);
  return q.join(QStringLiteral(", "));
}

}  // namespace

QString kamokuColumn(KCol column) { return QString::fromUtf16(kKColNames[size_t(column)]); }

std::vector<KamokuRow> loadKamoku(const QString& connection) {
  QStringList cols = {QStringLiteral("code"), QStringLiteral("科目名"), QStringLiteral("FlgA"),
                      QStringLiteral("FlgB"), QStringLiteral("FlgC"),   QStringLiteral("FlgE"),
                      QStringLiteral("FlgG"), QStringLiteral("FlgH")};
  for (int c = 0; c < kKColCount; ++c) cols << kamokuColumn(KCol(c));
  cols << QStringLiteral("比") << QStringLiteral("実績比");
  db::Query q(connection);
  q.execOrThrow(
      QStringLiteral("SELECT %1 FROM \"kamoku\" ORDER BY \"code\"").arg(quotedList(cols)));
  std::vector<KamokuRow> rows;
  while (q.next()) {
    KamokuRow r;
    r.code = q.value(0).toString();
    r.name = q.value(1).toString();
    r.flgA = flag(q.value(2));
    r.flgB = flag(q.value(3));
    r.flgC = flag(q.value(4));
    r.flgE = flag(q.value(5));
    r.flgG = flag(q.value(6));
    r.flgH = flag(q.value(7));
    for (int c = 0; c < kKColCount; ++c) r.m[size_t(c)] = db::rawMoneyFromSql(q.value(8 + c));
    r.hi = ratio(q.value(8 + kKColCount));
    r.jissekiHi = ratio(q.value(9 + kKColCount));
    rows.push_back(std::move(r));
  }
  return rows;
}

int saveKamoku(const QString& connection, const std::vector<KamokuRow>& rows,
               const KamokuColumns& columns) {
  QStringList sets;
  if (columns.name) sets << QStringLiteral("科目名");
  for (KCol c : columns.money) sets << kamokuColumn(c);
  if (columns.ratios) sets << QStringLiteral("比") << QStringLiteral("実績比");
  if (sets.isEmpty()) return 0;
  db::RowBatch batch;
  for (const KamokuRow& r : rows) {
    if (!r.dirty) continue;
    batch.row().add(QStringView(r.code));
    if (columns.name) batch.addValue(db::textToSql(r.name, 40));
    for (KCol c : columns.money) batch.add(r.m[size_t(c)]);
    if (columns.ratios) batch.add(r.hi).add(r.jissekiHi);
  }
  db::updateRows(connection, QStringLiteral("kamoku"), {QStringLiteral("code")}, sets, batch);
  return batch.rows();
}

std::vector<Kamoku2Row> loadKamoku2(const QString& connection) {
  db::Query q(connection);
  q.execOrThrow(QStringLiteral(
      "SELECT \"SNo\", \"FlgA\", \"FlgB\", \"FlgC\", \"予算\", \"前残高\", \"借方\", \"貸方\", "
      "\"残高\", \"残高合計\", \"差異\", \"比\" FROM \"kamoku2\" ORDER BY \"SNo\""));
  std::vector<Kamoku2Row> rows;
  while (q.next()) {
    Kamoku2Row r;
    r.sno = q.value(0).toLongLong();
    r.flgA = flag(q.value(1));
    r.flgB = flag(q.value(2));
    r.flgC = flag(q.value(3));
    r.yosan = db::rawMoneyFromSql(q.value(4));
    r.zenZan = db::rawMoneyFromSql(q.value(5));
    r.kari = db::rawMoneyFromSql(q.value(6));
    r.kashi = db::rawMoneyFromSql(q.value(7));
    r.zan = db::rawMoneyFromSql(q.value(8));
    r.zanGoukei = db::rawMoneyFromSql(q.value(9));
    r.sai = db::rawMoneyFromSql(q.value(10));
    r.hi = ratio(q.value(11));
    rows.push_back(r);
  }
  return rows;
}

void saveKamoku2Balances(const QString& connection, const std::vector<Kamoku2Row>& rows) {
  db::RowBatch batch;
  for (const Kamoku2Row& r : rows)
    batch.row().add(r.sno).add(r.zan).add(r.zanGoukei).add(r.sai).add(r.hi);
  db::updateRows(connection, QStringLiteral("kamoku2"), {QStringLiteral("SNo")},
                 {QStringLiteral("残高"), QStringLiteral("残高合計"), QStringLiteral("差異"),
                  QStringLiteral("比")},
                 batch);
}

std::vector<HojoRow> loadHojo(const QString& connection) {
  db::Query q(connection);
  q.execOrThrow(QStringLiteral(
      "SELECT \"kamoku_CD\", \"hojo_CD\", \"期首繰越\", \"前残高\", \"借方\", \"貸方\", \"残高\", "
      "\"残高合計\", \"差異\" FROM \"hojokamoku\" ORDER BY \"kamoku_CD\", \"hojo_CD\""));
  std::vector<HojoRow> rows;
  while (q.next()) {
    HojoRow r;
    r.kamokuCode = q.value(0).toString();
    r.hojoCode = q.value(1).toString();
    r.kishu = db::rawMoneyFromSql(q.value(2));
    r.zenZan = db::rawMoneyFromSql(q.value(3));
    r.kari = db::rawMoneyFromSql(q.value(4));
    r.kashi = db::rawMoneyFromSql(q.value(5));
    r.zan = db::rawMoneyFromSql(q.value(6));
    r.zanGoukei = db::rawMoneyFromSql(q.value(7));
    r.sai = db::rawMoneyFromSql(q.value(8));
    rows.push_back(std::move(r));
  }
  return rows;
}

int saveHojo(const QString& connection, const std::vector<HojoRow>& rows) {
  db::RowBatch batch;
  for (const HojoRow& r : rows) {
    if (!r.dirty) continue;
    batch.row()
        .add(QStringView(r.kamokuCode))
        .add(QStringView(r.hojoCode))
        .add(r.zenZan)
        .add(r.kari)
        .add(r.kashi)
        .add(r.zan)
        .add(r.zanGoukei)
        .add(r.sai);
  }
  db::updateRows(connection, QStringLiteral("hojokamoku"),
                 {QStringLiteral("kamoku_CD"), QStringLiteral("hojo_CD")},
                 {QStringLiteral("前残高"), QStringLiteral("借方"), QStringLiteral("貸方"),
                  QStringLiteral("残高"), QStringLiteral("残高合計"), QStringLiteral("差異")},
                 batch);
  return batch.rows();
}

}  // namespace aggregation
