#include "vouchers/JournalSearch.h"

#include <QHash>

#include "core/DepartmentCheck.h"
#include "core/TDM.h"
#include "core/TextUtils.h"
#include "core/Ui.h"
#include "platform/db/Db.h"

namespace vouchers {

namespace {

// The 17 columns of a journal line, in order.
const QStringList kLineColumns = {
    "SNo",      "Sub_No",   "hizuke", "Lcode", "Rcode", "LHcode", "RHcode", "Lkingaku", "Rkingaku",
    "tekiyou1", "tekiyou2", "LflgS",  "RflgS", "FlgT",  "FlgU",   "FlgV",   "FlgW"};
const QStringList kNameColumns = {"Lkamokumei", "Rkamokumei", "LHkamokumei", "RHkamokumei"};

// No upper bound: the entry screen's "99999999999.9" in the stored form.
constexpr qint64 kNoUpperBound = 999999999999000LL;

const QString kIncomplete = QStringLiteral("伝票が不備ですから登録できません。");

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

QString joined(const QString& condition, const QString& fragment) {
  return condition.isEmpty() ? fragment : condition + QStringLiteral(" AND ") + fragment;
}

// Copies the journal lines of the statement's result into wdenpyo ('WWW').
int copyIntoWork(db::Query& source) {
  QStringList columns = kLineColumns + kNameColumns;
  columns << QStringLiteral("chkmdy");
  QStringList marks;
  for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
  QStringList quotedColumns;
  for (const QString& c : columns) quotedColumns << quoted(c);
  db::Query insert(db::WWW);
  insert.prepareOrThrow(QStringLiteral("INSERT OR REPLACE INTO \"wdenpyo\" (%1) VALUES (%2)")
                            .arg(quotedColumns.join(u','), marks.join(u',')));
  int n = 0;
  while (source.next()) {
    QVariantList values;
    for (const QString& c : kLineColumns) {
      QVariant v = source.value(c);
      if (c.startsWith(QLatin1String("tekiyou")) && !v.isNull())
        v = db::textToSql(LeftByteStr(v.toString(), 40));
      values << v;
    }
    for (const QString& c : kNameColumns)
      values << db::textToSql(ZenSpaceTrim(source.value(c).toString()));
    values << 0;
    insert.bindAll(values).execOrThrow();
    ++n;
  }
  return n;
}

QString lineMessage(int n, const char* rest) {
  return QStringLiteral("番号【%1】").arg(n) + QString::fromUtf8(rest);
}

}  // namespace

QString JournalSearch::escapeLike(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    if (ch == u'\\' || ch == u'%' || ch == u'_') out += u'\\';
    out += ch;
  }
  return out;
}

std::optional<JournalSearchQuery> JournalSearch::condition(const JournalSearchConditions& c,
                                                           QString* refusal) {
  JournalSearchQuery q;
  QString& w = q.where;
  const QString L = c.debit.trimmed(), R = c.credit.trimmed();
  const QString LH = c.debitSub.trimmed(), RH = c.creditSub.trimmed();

  // Accounts: the same code in both boxes matches either side.
  if (!L.isEmpty() && L == R) {
    w = QStringLiteral("(d.\"Lcode\" = ? OR d.\"Rcode\" = ?)");
    q.binds << L << R;
  } else if (!L.isEmpty() && !R.isEmpty()) {
    w = QStringLiteral("d.\"Lcode\" = ? AND d.\"Rcode\" = ?");
    q.binds << L << R;
  } else if (!L.isEmpty()) {
    w = QStringLiteral("d.\"Lcode\" = ?");
    q.binds << L;
  } else if (!R.isEmpty()) {
    w = QStringLiteral("d.\"Rcode\" = ?");
    q.binds << R;
  }
  // Sub-accounts.
  if (!LH.isEmpty() && LH == RH) {
    w = joined(w, QStringLiteral("(d.\"LHcode\" = ? OR d.\"RHcode\" = ?)"));
    q.binds << LH << RH;
  } else if (!LH.isEmpty() && !RH.isEmpty()) {
    w = joined(w, QStringLiteral("d.\"LHcode\" = ? AND d.\"RHcode\" = ?"));
    q.binds << LH << RH;
  } else if (!LH.isEmpty()) {
    w = joined(w, QStringLiteral("d.\"LHcode\" = ?"));
    q.binds << LH;
  } else if (!RH.isEmpty()) {
    w = joined(w, QStringLiteral("d.\"RHcode\" = ?"));
    q.binds << RH;
  }
  // Description: either description holds the text, literally.
  if (!c.text.isEmpty()) {
    const QString pattern = QStringLiteral("%") + escapeLike(c.text) + QStringLiteral("%");
    w = joined(w, QStringLiteral("(d.\"tekiyou1\" LIKE ? ESCAPE '\\' OR "
                                 "d.\"tekiyou2\" LIKE ? ESCAPE '\\')"));
    q.binds << pattern << pattern;
  }
  if (c.department) {
    w = joined(w, QStringLiteral("d.\"FlgT\" = ?"));
    q.binds << *c.department;
  }
  // Amounts: either side in the range; an upper amount of 0 sets no bound.
  const auto amount = [&](const QString& typed, std::optional<qint64>& out) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return true;
    const std::optional<Amount> a = Amount::parse(t);
    if (!a || a->isEmpty()) {
      if (refusal) *refusal = QStringLiteral("金額範囲には数値を入力してください。");
      return false;
    }
    out = a->raw();
    return true;
  };
  std::optional<qint64> A, B;
  if (!amount(c.lower, A) || !amount(c.upper, B)) return std::nullopt;
  if (B && *B == 0) B = kNoUpperBound;
  if (A || B) {
    if (!w.isEmpty()) w = QStringLiteral("(") + w + QStringLiteral(") AND ");
    if (A && B) {
      w += QStringLiteral(
          "((d.\"Lkingaku\" >= ? AND d.\"Lkingaku\" <= ?) OR "
          "(d.\"Rkingaku\" >= ? AND d.\"Rkingaku\" <= ?))");
      q.binds << *A << *B << *A << *B;
    } else if (A) {
      w += QStringLiteral("((d.\"Lkingaku\" >= ?) OR (d.\"Rkingaku\" >= ?))");
      q.binds << *A << *A;
    } else {
      w += QStringLiteral("((d.\"Lkingaku\" <= ?) OR (d.\"Rkingaku\" <= ?))");
      q.binds << *B << *B;
    }
  }
  // Period, always.
  if (w.endsWith(QLatin1String(" AND ")))
    w += QStringLiteral("d.\"hizuke\" >= ? AND d.\"hizuke\" <= ?");
  else
    w = joined(w, QStringLiteral("d.\"hizuke\" >= ? AND d.\"hizuke\" <= ?"));
  q.binds << db::bindable(c.from) << db::bindable(c.to);
  switch (c.kind) {
    case JournalSearchConditions::Adjusting:
      w += QStringLiteral(" AND d.\"FlgU\" = 1");
      break;
    case JournalSearchConditions::Unsettled:
      w += QStringLiteral(" AND d.\"FlgV\" = 1");
      break;
    case JournalSearchConditions::Internal:
      w += QStringLiteral(" AND d.\"FlgW\" >= 1");
      break;
    case JournalSearchConditions::AllVouchers:
      break;
  }
  return q;
}

QString JournalSearch::statement(const QString& where) {
  return QStringLiteral(
             "SELECT d.*, kl.\"科目名\" AS \"Lkamokumei\", kr.\"科目名\" AS \"Rkamokumei\", "
             "hl.\"補助科目名\" AS \"LHkamokumei\", hr.\"補助科目名\" AS \"RHkamokumei\" "
             "FROM \"denpyou1\" d "
             "LEFT JOIN \"kamoku\" kl ON kl.\"code\" = d.\"Lcode\" "
             "LEFT JOIN \"kamoku\" kr ON kr.\"code\" = d.\"Rcode\" "
             "LEFT JOIN \"hojokamoku\" hl ON hl.\"kamoku_CD\" = d.\"Lcode\" AND "
             "hl.\"hojo_CD\" = d.\"LHcode\" "
             "LEFT JOIN \"hojokamoku\" hr ON hr.\"kamoku_CD\" = d.\"Rcode\" AND "
             "hr.\"hojo_CD\" = d.\"RHcode\" "
             "WHERE ") +
         where + QStringLiteral(" ORDER BY d.\"SNo\", d.\"Sub_No\"");
}

bool JournalSearch::run(const JournalSearchConditions& c) {
  QString refusal;
  const std::optional<JournalSearchQuery> q = condition(c, &refusal);
  if (!q) {
    core::ui().information(refusal);
    return false;
  }
  ready_ = false;
  db::Query source(db::AAA);
  source.prepareOrThrow(statement(q->where));
  source.bindAll(q->binds).execOrThrow();
  db::Transaction tx(db::WWW);
  db::exec(db::WWW, QStringLiteral("DELETE FROM \"wdenpyo\""));
  copyIntoWork(source);
  tx.commit();
  ready_ = true;
  return true;
}

QList<JournalSearchRow> JournalSearch::rows(Order order) {
  db::Query q(db::WWW);
  q.prepareOrThrow(order == Order::Date
                       ? QStringLiteral("SELECT * FROM \"wdenpyo\" ORDER BY \"hizuke\", \"SNo\", "
                                        "\"Sub_No\"")
                       : QStringLiteral("SELECT * FROM \"wdenpyo\" ORDER BY \"SNo\", \"Sub_No\""));
  q.execOrThrow();
  QList<JournalSearchRow> out;
  while (q.next()) {
    JournalSearchRow r;
    r.SNo = q.value("SNo").toInt();
    r.Sub_No = q.value("Sub_No").toInt();
    r.hizuke = db::dateFromSql(q.value("hizuke"));
    r.Lcode = q.value("Lcode").toString();
    r.Rcode = q.value("Rcode").toString();
    r.LHcode = q.value("LHcode").toString();
    r.RHcode = q.value("RHcode").toString();
    r.Lkingaku = db::moneyFromSql(q.value("Lkingaku"));
    r.Rkingaku = db::moneyFromSql(q.value("Rkingaku"));
    r.tekiyou1 = q.value("tekiyou1").toString();
    r.tekiyou2 = q.value("tekiyou2").toString();
    r.LflgS = q.value("LflgS");
    r.RflgS = q.value("RflgS");
    r.FlgT = q.value("FlgT");
    r.FlgU = q.value("FlgU");
    r.FlgV = q.value("FlgV");
    r.FlgW = q.value("FlgW");
    r.Lkamokumei = q.value("Lkamokumei").toString();
    r.Rkamokumei = q.value("Rkamokumei").toString();
    r.LHkamokumei = q.value("LHkamokumei").toString();
    r.RHkamokumei = q.value("RHkamokumei").toString();
    r.chkmdy = q.value("chkmdy").toInt() == 1;
    out << r;
  }
  return out;
}

JournalSearch::Totals JournalSearch::totals() {
  db::Query q(db::WWW);
  q.execOrThrow(
      QStringLiteral("SELECT COUNT(*), SUM(\"Lkingaku\"), SUM(\"Rkingaku\") FROM \"wdenpyo\""));
  Totals t;
  if (q.next()) {
    t.count = q.value(0).toInt();
    t.debit = Amount::fromRaw(db::checkedSum(q.value(1)));
    t.credit = Amount::fromRaw(db::checkedSum(q.value(2)));
  }
  return t;
}

bool JournalSearch::putRow(JournalSearchRow r) {
  const JournalSearchRow before = [&] {
    for (const JournalSearchRow& s : rows(Order::Number))
      if (s.SNo == r.SNo && s.Sub_No == r.Sub_No) return s;
    return JournalSearchRow{};
  }();
  if (before.SNo == 0 || before.compound()) return false;
  r.Rkingaku = r.Lkingaku;
  db::exec(
      db::WWW,
      QStringLiteral(
          "UPDATE \"wdenpyo\" SET \"Lcode\" = ?, \"Rcode\" = ?, \"LHcode\" = ?, \"RHcode\" = ?, "
          "\"Lkingaku\" = ?, \"Rkingaku\" = ?, \"tekiyou1\" = ?, \"tekiyou2\" = ?, "
          "\"LflgS\" = ?, \"RflgS\" = ?, \"FlgT\" = ?, \"FlgU\" = ?, \"FlgV\" = ?, "
          "\"FlgW\" = ?, \"Lkamokumei\" = ?, \"Rkamokumei\" = ?, \"LHkamokumei\" = ?, "
          "\"RHkamokumei\" = ?, \"chkmdy\" = 1 WHERE \"SNo\" = ? AND \"Sub_No\" = ?"),
      {db::textToSql(r.Lcode),
       db::textToSql(r.Rcode),
       db::textToSql(r.LHcode),
       db::textToSql(r.RHcode),
       db::moneyToSql(r.Lkingaku),
       db::moneyToSql(r.Rkingaku),
       db::textToSql(LeftByteStr(r.tekiyou1, 40)),
       db::textToSql(LeftByteStr(r.tekiyou2, 40)),
       r.LflgS,
       r.RflgS,
       r.FlgT,
       r.FlgU,
       r.FlgV,
       r.FlgW,
       db::textToSql(r.Lkamokumei),
       db::textToSql(r.Rkamokumei),
       db::textToSql(r.LHkamokumei),
       db::textToSql(r.RHkamokumei),
       r.SNo,
       r.Sub_No});
  return true;
}

std::optional<QString> JournalSearch::accountName(const QString& code) {
  const QVariant v = db::scalar(
      db::WWW, QStringLiteral("SELECT COALESCE(\"科目名\", '') FROM \"kamoku\" WHERE \"code\" = ?"),
      {code});
  if (!v.isValid()) return std::nullopt;
  return DelSpace(v.toString());
}

std::optional<QString> JournalSearch::subAccountName(const QString& code, const QString& sub) {
  const QVariant v = db::scalar(db::WWW,
                                QStringLiteral("SELECT COALESCE(\"補助科目名\", '') FROM "
                                               "\"hojokamoku\" WHERE \"kamoku_CD\" = ? AND "
                                               "\"hojo_CD\" = ?"),
                                {code, sub});
  if (!v.isValid()) return std::nullopt;
  return DelSpace(v.toString());
}

QString JournalSearch::departmentRefusal(TDM& dm, int code) {
  const std::optional<QSqlRecord> row = dm.bumonRow(code);
  if (!row) return core::kNotInput;
  if (code != 0 && row->value(QStringLiteral("F1")).toInt() != 1) return core::kNotInput;
  if (dm.BumonPassF == 1 && row->indexOf(QStringLiteral("F2Hash")) >= 0 &&
      !core::departmentPasswordAccepted(row->value(QStringLiteral("F2Hash")), dm.LoginPassword))
    return core::kNoRight;
  return QString();
}

int JournalSearch::pendingCount() {
  return db::scalar(db::WWW,
                    QStringLiteral("SELECT COUNT(*) FROM \"wdenpyo\" WHERE \"chkmdy\" = 1"))
      .toInt();
}

JournalSearch::WriteOutcome JournalSearch::writeBack(TDM& dm) {
  QList<JournalSearchRow> changed;
  for (const JournalSearchRow& r : rows(Order::Number))
    if (r.chkmdy) changed << r;
  if (changed.isEmpty()) return WriteOutcome::Nothing;
  if (dm.DataLock == 1) {
    core::ui().information(TDM::dataLockedText());
    return WriteOutcome::Locked;
  }
  // Each changed line passes the save's line rules before anything is written.
  for (JournalSearchRow& r : changed) {
    QString refusal;
    const auto side = [&](const QString& code, QString& sub) {
      if (!refusal.isEmpty() || code.isEmpty()) return;
      // The chart the save reads.
      const QVariant flgD = db::scalar(
          db::AAA,
          QStringLiteral("SELECT COALESCE(\"FlgD\", 0) FROM \"kamoku\" WHERE \"code\" = ?"),
          {code});
      if (!flgD.isValid()) {
        refusal = kIncomplete;
      } else if (flgD.toInt() == 1) {
        if (sub.isEmpty())
          refusal = QStringLiteral("【%1】に補助科目がありませんので登録できません。").arg(code);
        else if (!subAccountName(code, sub))
          refusal = kIncomplete;
      } else {
        sub.clear();  // an account without sub-accounts keeps none
      }
    };
    side(r.Lcode, r.LHcode);
    side(r.Rcode, r.RHcode);
    if (refusal.isEmpty() && (r.Lcode.isEmpty() != r.Lkingaku.isEmpty() ||
                              r.Rcode.isEmpty() != r.Rkingaku.isEmpty() || r.FlgT.isNull()))
      refusal = kIncomplete;
    if (refusal.isEmpty() && !r.FlgT.isNull()) {
      const QString d = departmentRefusal(dm, r.FlgT.toInt());
      if (!d.isEmpty()) refusal = d;
    }
    if (refusal.isEmpty() && !r.FlgT.isNull() && r.FlgT.toInt() == 0 && !r.Lcode.isEmpty() &&
        !r.Rcode.isEmpty()) {
      const auto apportioned = [](const QString& code) {
        return db::scalar(db::AAA,
                          QStringLiteral("SELECT \"合計\" FROM \"anbunwari\" WHERE \"code\" = ?"),
                          {code})
                   .toInt() == 1000;
      };
      const bool left = apportioned(r.Lcode), right = apportioned(r.Rcode);
      if (!left && !right)
        refusal =
            lineMessage(r.Sub_No, "の仕訳は、按分科目ではありませんので、伝票登録は出来ません。");
      else if (left && right)
        refusal =
            lineMessage(r.Sub_No, "の仕訳は、按分科目どうしの仕訳ですので、伝票登録は出来ません。");
    }
    if (!refusal.isEmpty()) {
      core::ui().information(refusal);
      return WriteOutcome::Refused;
    }
  }
  {
    db::Transaction tx(db::AAA);
    QStringList sets;
    for (const QString& c : kLineColumns) sets << quoted(c) + QStringLiteral(" = ?");
    db::Query update(db::AAA);
    update.prepareOrThrow(QStringLiteral("UPDATE \"denpyou1\" SET %1 WHERE \"SNo\" = ? AND "
                                         "\"Sub_No\" = ?")
                              .arg(sets.join(QStringLiteral(", "))));
    for (const JournalSearchRow& r : changed) {
      update
          .bindAll({r.SNo, r.Sub_No, db::bindable(r.hizuke), db::textToSql(r.Lcode),
                    db::textToSql(r.Rcode), db::textToSql(r.LHcode), db::textToSql(r.RHcode),
                    db::moneyToSql(r.Lkingaku), db::moneyToSql(r.Rkingaku),
                    db::textToSql(r.tekiyou1), db::textToSql(r.tekiyou2), r.LflgS, r.RflgS, r.FlgT,
                    r.FlgU, r.FlgV, r.FlgW, r.SNo, r.Sub_No})
          .execOrThrow();
    }
    tx.commit();
  }
  db::Transaction tx(db::WWW);
  for (const JournalSearchRow& r : changed)
    db::exec(db::WWW,
             QStringLiteral("UPDATE \"wdenpyo\" SET \"chkmdy\" = 0, \"LHcode\" = ?, \"RHcode\" = ? "
                            "WHERE \"SNo\" = ? AND \"Sub_No\" = ?"),
             {db::textToSql(r.LHcode), db::textToSql(r.RHcode), r.SNo, r.Sub_No});
  tx.commit();
  return WriteOutcome::Written;
}

void JournalSearch::forgetChanges() {
  // The changed rows take the journal's lines again.
  QList<QPair<int, int>> keys;
  for (const JournalSearchRow& r : rows(Order::Number))
    if (r.chkmdy) keys << qMakePair(r.SNo, r.Sub_No);
  if (keys.isEmpty()) return;
  db::Transaction tx(db::WWW);
  for (const auto& [sno, sub] : keys) {
    db::exec(db::WWW,
             QStringLiteral("DELETE FROM \"wdenpyo\" WHERE \"SNo\" = ? AND \"Sub_No\" = ?"),
             {sno, sub});
    db::Query source(db::AAA);
    source.prepareOrThrow(statement(QStringLiteral("d.\"SNo\" = ? AND d.\"Sub_No\" = ?")));
    source.bindAll({sno, sub}).execOrThrow();
    copyIntoWork(source);
  }
  tx.commit();
}

}  // namespace vouchers
