/*
 * Test fixture that binds the 'AAA' and 'WWW' connections to temporary folders and builds their
 * tables before each test. Helpers fill rows either by direct SQL or through record writers.
 * Journal lines go into one batch insert that is made on first use and lives until teardown.
 */
#include "support/BoundDataSet.h"

#include "core/storage/TableMaker.h"
#include "platform/db/Db.h"

void BoundDataSetTest::SetUp() {
  QString error;
  ASSERT_TRUE(db::bindFolder(db::AAA, folders.dataDir(), &error)) << error.toStdString();
  ASSERT_TRUE(db::bindFolder(db::WWW, folders.workDir(), &error)) << error.toStdString();
  TMakeTable maker;
  // The tables are made only after both folders are bound.
  maker.MkTableA();
  maker.MkTableW();
}

void BoundDataSetTest::TearDown() {
  // The batch is destroyed first, while the 'AAA' connection it writes to is still open.
  lines_.reset();
  db::closeConnection(db::AAA);
  db::closeConnection(db::WWW);
}

void BoundDataSetTest::addBumon(int code, const QString& name, std::optional<int> F1,
                                std::optional<int> F4, std::optional<int> F12) {
  // An empty optional becomes an invalid QVariant, bound in place of a number.
  const auto v = [](std::optional<int> i) { return i ? QVariant(*i) : QVariant(); };
  sql(db::AAA, "INSERT INTO BUMON (code, Bumonmei, F1, F4, F12) VALUES (?, ?, ?, ?, ?)",
      {code, name, v(F1), v(F4), v(F12)});
}

void BoundDataSetTest::addRatioColumns(int departments) {
  for (int k = 1; k <= departments; ++k) {
    db::addColumn(db::AAA, "anbunwari", QStringLiteral("bumon%1").arg(k), "INTEGER");
    addBumon(k, QStringLiteral("部門%1").arg(k), 1, 2);
  }
}

void BoundDataSetTest::addRatios(const QString& code, const QList<int>& ratios,
                                 std::optional<int> total) {
  int sum = 0;
  QVariantMap values{{"code", code}, {"FlgA", 0}, {"FlgB", 2}};
  for (int k = 0; k < ratios.size(); ++k) {
    values.insert(QStringLiteral("bumon%1").arg(k + 1), ratios[k]);
    sum += ratios[k];
  }
  // Ratios {300, 700} with no total store 合計 1000. A given total is stored as is, even when it
  // differs from the sum.
  values.insert("合計", total.value_or(sum));
  db::RecordWriter(db::AAA, "anbunwari").insert(values);
}

void BoundDataSetTest::addLine(int SNo, int Sub_No, int FlgT, const QString& Lcode,
                               const QString& Rcode, qint64 yen, std::optional<qint64> Ryen,
                               int FlgW) {
  // The column list is fixed here, so each add must pass its values in this order.
  if (!lines_)
    lines_ = std::make_unique<db::BatchInsert>(
        db::AAA, "denpyou1",
        QStringList{"SNo", "Sub_No", "hizuke", "Lcode", "Rcode", "Lkingaku", "Rkingaku", "tekiyou1",
                    "FlgT", "FlgW"});
  // The date offset wraps every 300 numbers: SNo 5 and SNo 305 both fall on 2024-04-06.
  lines_->add({SNo, Sub_No, QDate(2024, 4, 1).addDays(SNo % 300), Lcode, Rcode,
               QVariant::fromValue(Amount::fromYen(yen)),
               QVariant::fromValue(Amount::fromYen(Ryen.value_or(yen))),
               QStringLiteral("摘要%1").arg(SNo), FlgT, FlgW});
}

void BoundDataSetTest::sql(const QString& connection, const QString& statement,
                           const QVariantList& binds) {
  QString error;
  // A failed ASSERT returns only from this helper, so the calling test keeps running.
  ASSERT_TRUE(db::tryExec(connection, statement, binds, &error)) << error.toStdString();
}

QVariant BoundDataSetTest::value(const QString& connection, const QString& statement,
                                 const QVariantList& binds) {
  return db::scalar(connection, statement, binds);
}
