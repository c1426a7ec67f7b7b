#pragma once
// Work journal, chart and departments written straight into the tables, for the
// tests of the internal-transaction elimination and the period dialog.

#include <gtest/gtest.h>

#include <QString>
#include <optional>

#include "platform/db/Db.h"
#include "support/TestDM.h"

namespace elimtest {

using Money = std::optional<qint64>;  // yen; nullopt = empty

struct Acct {
  QString code, name;
  int B = 2;
  std::optional<int> G;
};

struct Elim {
  Money L, R;
};

inline void addChart(const QList<Acct>& rows) {
  db::RecordWriter w(db::AAA, QStringLiteral("kamoku"));
  for (const Acct& a : rows)
    w.insert({{"code", a.code},
              {"科目名", a.name},
              {"FlgA", 0},
              {"FlgB", a.B},
              {"FlgG", a.G ? QVariant(*a.G) : QVariant()}});
}

// A BUMON row of the data set; group columns F5.. by position.
inline void addBumon(int code, bool input, bool chosen, int level = 0,
                     std::optional<int> F5 = std::nullopt, std::optional<int> F6 = std::nullopt) {
  db::RecordWriter w(db::AAA, QStringLiteral("BUMON"));
  w.insert({{"code", code},
            {"Bumonmei", QStringLiteral("部門%1").arg(code)},
            {"F1", input ? 1 : 0},
            {"F4", level},
            {"F5", F5 ? QVariant(*F5) : QVariant()},
            {"F6", F6 ? QVariant(*F6) : QVariant()},
            {"F11", chosen ? 1 : 0},
            {"F12", 1}});
}

inline QVariant money(Money yen) {
  return yen ? QVariant::fromValue(Amount::fromYen(*yen)) : QVariant();
}

// A work-journal line (SNo, Sub_No, FlgT) debit L / credit R.
inline void addWork(int SNo, int Sub, int T, const QString& L, const QString& R, Money Lyen,
                    Money Ryen, std::optional<int> W, const QString& text = QString()) {
  db::RecordWriter w(db::WWW, QStringLiteral("denpyou1"));
  w.insert({{"SNo", SNo},
            {"Sub_No", Sub},
            {"hizuke", QDate(2024, 5, 1)},
            {"Lcode", L},
            {"Rcode", R},
            {"Lkingaku", money(Lyen)},
            {"Rkingaku", money(Ryen)},
            {"tekiyou1", text},
            {"FlgT", T},
            {"FlgW", W ? QVariant(*W) : QVariant()}});
}

inline Money yenOf(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toLongLong() / Amount::kScale;
}

// The elimination line of (SNo, Sub_No), or nullopt when there is none.
inline std::optional<Elim> elim(int SNo, int Sub = 1) {
  db::Query q(db::WWW);
  q.prepareOrThrow(
      QStringLiteral("SELECT \"Lkingaku\", \"Rkingaku\" FROM \"denpyou1\" WHERE \"SNo\"=? AND "
                     "\"Sub_No\"=? AND \"FlgT\"=999"));
  q.bindAll({SNo, Sub}).execOrThrow();
  if (!q.next()) return std::nullopt;
  return Elim{yenOf(q.value(0)), yenOf(q.value(1))};
}

inline int count(const QString& connection, const QString& sql, const QVariantList& binds = {}) {
  return db::scalar(connection, sql, binds).toInt();
}

inline int flgW(int SNo, int T) {
  return db::scalar(
             db::WWW,
             QStringLiteral("SELECT \"FlgW\" FROM \"denpyou1\" WHERE \"SNo\"=? AND \"FlgT\"=?"),
             {SNo, T})
      .toInt();
}

// The chart of the elimination cases.
inline void standardChart() {
  addChart({{"11100", "現金", 1, 1},
            {"11200", "普通預金", 1, 1},
            {"13100", "拠点区分間貸付金", 1, 1},
            {"21100", "未払金", 1, {}},
            {"41100", "拠点区分間繰入金収入", 2, {}},
            {"51100", "拠点区分間繰入金支出", 2, {}},
            {"52100", "事業費", 2, {}},
            {"61100", "非資金収益", 3, {}}});
}

}  // namespace elimtest
