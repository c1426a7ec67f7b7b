#include "books/LedgerBuilder.h"

#include <optional>
#include <vector>

#include "core/TDM.h"
#include "core/TextUtils.h"
#include "core/WorkJournal.h"
#include "platform/db/Db.h"
#include "platform/db/ForwardReader.h"
#include "platform/text/DisplayFormat.h"

namespace ledger {

namespace {

const QStringList kColumns = {
    QStringLiteral("SNo"),        QStringLiteral("Denpyou_No"), QStringLiteral("hizuke"),
    QStringLiteral("tekiyou1"),   QStringLiteral("tekiyou2"),   QStringLiteral("Ahojokamoku"),
    QStringLiteral("Lkingaku"),   QStringLiteral("Rkingaku"),   QStringLiteral("zandaka"),
    QStringLiteral("aitekamoku"), QStringLiteral("aiteCode"),   QStringLiteral("Bhojokamoku"),
    QStringLiteral("Flg"),        QStringLiteral("Sub_No"),     QStringLiteral("Bumonmei"),
    QStringLiteral("zei"),        QStringLiteral("FlgT"),       QStringLiteral("FlgU")};

// A text of 40 characters or more whose 40th is the first half of a surrogate
// pair loses that half (the character would be split).
QString cutPair(const QString& text) {
  if (text.size() >= 40 && text.at(39).isHighSurrogate()) return text.left(39);
  return text;
}

QVariant money(std::optional<qint64> raw) { return raw ? QVariant(*raw) : QVariant(); }

// One line of the journal query.
struct Line {
  qint64 sNo = 0;
  std::optional<qint64> subNo;
  QString hizuke;  // ISO date as stored
  QString lcode, rcode, lhcode, rhcode;
  std::optional<qint64> lkingaku, rkingaku;
  QString tekiyou1, tekiyou2;
  std::optional<qint64> lflgS, rflgS, flgT, flgU, flgV;
  QString lname, rname, lhname, rhname;
};

std::optional<qint64> optInt(const db::ForwardReader& r, int c) {
  if (r.isNull(c)) return std::nullopt;
  return r.integer(c);
}

QString text(const db::ForwardReader& r, int c) {
  const std::string_view v = r.text(c);
  return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

int monthOf(const QString& isoDate) { return isoDate.mid(5, 2).toInt(); }

// Every computation builds the work journal afresh with its key and date index
// only; the ledger adds the indexes by account and date (one indexed query a
// ledger) the first time it reads a new work journal.
void indexByAccount() {
  const QString schema = db::schemaOf(db::WWW, u"denpyou1");
  if (schema.isEmpty()) return;
  for (const char* side : {"Lcode", "Rcode"}) {
    const QString column = QString::fromLatin1(side);
    db::exec(db::WWW,
             QStringLiteral("CREATE INDEX IF NOT EXISTS %1.%2 ON \"denpyou1\" (%3, "
                            "\"hizuke\")")
                 .arg(db::quoteId(schema), db::quoteId(QStringLiteral("denpyou1_") + column),
                      db::quoteId(column)));
  }
}

}  // namespace

// Rows of WTBL2, written in order.
class RowSink {
 public:
  RowSink() : insert_(db::WWW, kTable, kColumns) {}
  void add(const QVariantList& row) { insert_.add(row); }
  void flush() { insert_.flush(); }

 private:
  db::MultiRowInsert insert_;
};

struct LedgerBuilder::Ledger {
  QString code;  // the account
  QString hojo;  // the sub-account (sub-account ledgers)
  bool subAccount = false;
  QString carryText;    // empty: no carry-forward row
  QVariant opening;     // 前残高 as stored
  bool credit = false;  // normal side "1"
  bool internalFilter = false;
};

State& state() {
  static State s;
  return s;
}

Options currentOptions(bool naitoriF) {
  Options o;
  if (hasDM()) {
    o.bumonMode = DM().BumonMode;
    o.seiriMode = DM().SeiriMode;
    o.mikessaiMode = DM().MikessaiMode;
  }
  o.naitoriF = naitoriF;
  return o;
}

QString figureText(qint64 raw) {
  return fmt::formatAmount(QStringLiteral("#,##0"), raw);  // exact, no float rounding
}

QString monthSubtotalText(int month) {
  return QStringLiteral(" ＊＊ %1 月　計　＊＊").arg(month, 2, 10, QLatin1Char('0'));
}

void LedgerBuilder::readPeriod() {
  const QSqlRecord head = DM().DS_head();
  from_ = db::dateToSql(db::dateFromSql(head.value(QStringLiteral("自期日")))).toString();
  to_ = db::dateToSql(db::dateFromSql(head.value(QStringLiteral("至期日")))).toString();
}

QString LedgerBuilder::columnDefinitions() {
  return QStringLiteral(
      "\"SNo\" INTEGER, \"Denpyou_No\" INTEGER, \"hizuke\" DATE, "
      "\"tekiyou1\" VARCHAR(50), \"tekiyou2\" VARCHAR(50), "
      "\"Ahojokamoku\" VARCHAR(20), \"Lkingaku\" MONEY, \"Rkingaku\" MONEY, "
      "\"zandaka\" MONEY, \"aitekamoku\" VARCHAR(40), \"aiteCode\" VARCHAR(5), "
      "\"Bhojokamoku\" VARCHAR(20), \"Flg\" SMALLINT, \"Sub_No\" SMALLINT, "
      "\"Bumonmei\" VARCHAR(14), \"zei\" VARCHAR(10), \"FlgT\" INTEGER, "
      "\"FlgU\" INTEGER");
}

void LedgerBuilder::createTable() {
  db::dropTable(db::WWW, kTable);
  db::runScript(db::WWW, QStringLiteral("CREATE TABLE IF NOT EXISTS \"WTBL2\" (") +
                             columnDefinitions() + QStringLiteral(");"));
}

Figures LedgerBuilder::MotoMake() {
  WorkJournal::ensureBuilt();
  s_.MotoKind = 1;
  const int mode = s_.MotoMode;
  s_.MotoMode = 0;
  readPeriod();
  indexByAccount();
  QString sql =
      QStringLiteral("SELECT \"code\", \"科目名\", \"FlgC\", \"前残高\" FROM \"kamoku\" WHERE ");
  QVariantList binds;
  if (mode == 0) {
    sql += QStringLiteral("\"code\" = ?");
    binds << s_.MotoCode;
  } else {
    sql += QStringLiteral("\"FlgA\" = 0");
    if (mode == 2) {
      sql += QStringLiteral(" AND \"code\" >= ? AND \"code\" <= ?");
      binds << s_.MotoFrom << s_.MotoTo;
    }
  }
  sql += QStringLiteral(" ORDER BY \"code\"");

  db::Transaction t(db::WWW);
  createTable();
  std::vector<Ledger> ledgers;
  {
    db::Query q(db::WWW);
    q.prepareOrThrow(sql).bindAll(binds).execOrThrow();
    while (q.next()) {
      Ledger l;
      l.code = q.value(0).toString();
      const QString name = q.value(1).toString();
      l.credit = q.value(2).toString() == u"1";
      l.opening = q.value(3);
      l.carryText =
          mode == 1
              ? cutPair(QStringLiteral("【") + ZenSpaceTrim(name) + QStringLiteral("】    繰越"))
              : kCarryForward;
      l.internalFilter = o_.naitoriF;
      ledgers.push_back(l);
    }
  }
  Figures figures;
  RowSink out;
  for (const Ledger& l : ledgers) {
    s_.MotoCode = l.code;
    s_.MotoFlgC = l.credit ? QStringLiteral("1") : QStringLiteral("0");
    build(l, out, figures);
  }
  out.flush();
  t.commit();
  return figures;
}

Figures LedgerBuilder::HojoMotoMake() {
  WorkJournal::ensureBuilt();
  s_.MotoKind = 2;
  const int mode = s_.MotoMode;
  s_.MotoMode = 0;
  readPeriod();
  indexByAccount();

  db::Transaction t(db::WWW);
  if (!db::tableExists(db::WWW, kTable))
    createTable();
  else
    db::emptyTable(db::WWW, kTable);

  // A sub-account ledger; one whose row stands in hojokamoku starts with the
  // carry-forward row of its opening balance.
  const auto subLedger = [this](const QString& code, const QString& hojo, bool credit,
                                std::optional<QVariant> opening) {
    Ledger l;
    l.code = code;
    l.hojo = hojo;
    l.subAccount = true;
    l.credit = credit;
    // Internal transactions are left out as from the account's own ledger, so
    // both close on the balance the computation gave (the elimination lines of
    // a summary department included).
    l.internalFilter = o_.naitoriF;
    if (opening) {
      l.carryText = kSubCarryForward;
      l.opening = *opening;
    }
    return l;
  };

  std::vector<Ledger> ledgers;
  if (mode == 1) {
    db::Query q(db::WWW);
    q.prepareOrThrow(
         QStringLiteral("SELECT h.\"kamoku_CD\", h.\"hojo_CD\", k.\"FlgC\", h.\"前残高\" "
                        "FROM \"hojokamoku\" h, \"kamoku\" k WHERE h.\"kamoku_CD\" = k.\"code\" "
                        "AND h.\"kamoku_CD\" || h.\"hojo_CD\" >= ? "
                        "AND h.\"kamoku_CD\" || h.\"hojo_CD\" <= ? "
                        "ORDER BY h.\"kamoku_CD\", h.\"hojo_CD\""))
        .bindAll({s_.MotoHojoFrom, s_.MotoHojoTo})
        .execOrThrow();
    while (q.next())
      ledgers.push_back(subLedger(q.value(0).toString(), q.value(1).toString(),
                                  q.value(2).toString() == u"1", q.value(3)));
  } else {
    db::Query q(db::WWW);
    q.prepareOrThrow(QStringLiteral("SELECT \"前残高\" FROM \"hojokamoku\" "
                                    "WHERE \"kamoku_CD\" = ? AND \"hojo_CD\" = ?"))
        .bindAll({s_.MotoCode, s_.MotoHojo})
        .execOrThrow();
    std::optional<QVariant> opening;
    if (q.next()) opening = q.value(0);
    ledgers.push_back(subLedger(s_.MotoCode, s_.MotoHojo, s_.MotoFlgC == u"1", opening));
  }

  Figures figures;
  RowSink out;
  for (const Ledger& l : ledgers) {
    s_.MotoCode = l.code;
    s_.MotoHojo = l.hojo;
    s_.MotoFlgC = l.credit ? QStringLiteral("1") : QStringLiteral("0");
    build(l, out, figures);
  }
  out.flush();
  t.commit();
  return figures;
}

void LedgerBuilder::build(const Ledger& l, RowSink& out, Figures& figures) {
  const QString bumonmei = l.code + l.hojo;
  qint64 balance = l.opening.isNull() ? 0 : l.opening.toLongLong();
  if (!l.carryText.isEmpty()) {
    QVariantList row(kColumns.size());
    row[0] = 0;
    row[3] = db::textToSql(l.carryText, 50);
    row[8] = l.opening;
    row[14] = bumonmei;
    out.add(row);
  }

  if (beforeLedger) beforeLedger();
  QString where;
  QVariantList binds;
  if (l.subAccount) {
    where = QStringLiteral(
        "((d.\"Lcode\" = ? AND d.\"LHcode\" = ?) OR (d.\"Rcode\" = ? AND d.\"RHcode\" = ?))");
    binds << l.code << l.hojo << l.code << l.hojo;
  } else {
    where = QStringLiteral("(d.\"Lcode\" = ? OR d.\"Rcode\" = ?)");
    binds << l.code << l.code;
  }
  where += QStringLiteral(" AND d.\"hizuke\" >= ? AND d.\"hizuke\" <= ?");
  binds << from_ << to_;
  if (o_.bumonMode == 0) where += QStringLiteral(" AND (d.\"FlgT\" IS NULL OR d.\"FlgT\" <> 0)");
  if (l.internalFilter) where += QStringLiteral(" AND (d.\"FlgW\" IS NULL OR d.\"FlgW\" = 0)");

  std::vector<Line> lines;
  {
    db::ForwardReader r(
        db::WWW,
        QStringLiteral(
            "SELECT d.\"SNo\", d.\"Sub_No\", d.\"hizuke\", d.\"Lcode\", d.\"Rcode\", d.\"LHcode\", "
            "d.\"RHcode\", d.\"Lkingaku\", d.\"Rkingaku\", d.\"tekiyou1\", d.\"tekiyou2\", "
            "d.\"LflgS\", d.\"RflgS\", d.\"FlgT\", d.\"FlgU\", d.\"FlgV\", kl.\"科目名\", "
            "kr.\"科目名\", hl.\"補助科目名\", hr.\"補助科目名\" FROM \"denpyou1\" d "
            "LEFT JOIN \"kamoku\" kl ON kl.\"code\" = d.\"Lcode\" "
            "LEFT JOIN \"kamoku\" kr ON kr.\"code\" = d.\"Rcode\" "
            "LEFT JOIN \"hojokamoku\" hl ON hl.\"kamoku_CD\" = d.\"Lcode\" "
            "AND hl.\"hojo_CD\" = d.\"LHcode\" "
            "LEFT JOIN \"hojokamoku\" hr ON hr.\"kamoku_CD\" = d.\"Rcode\" "
            "AND hr.\"hojo_CD\" = d.\"RHcode\" WHERE ") +
            where + QStringLiteral(" ORDER BY d.\"hizuke\", d.\"SNo\", d.\"Sub_No\", d.\"FlgT\""),
        binds);
    while (r.next()) {
      Line x;
      x.sNo = r.integer(0);
      x.subNo = optInt(r, 1);
      x.hizuke = text(r, 2).left(10);
      x.lcode = text(r, 3);
      x.rcode = text(r, 4);
      x.lhcode = text(r, 5);
      x.rhcode = text(r, 6);
      x.lkingaku = optInt(r, 7);
      x.rkingaku = optInt(r, 8);
      x.tekiyou1 = text(r, 9);
      x.tekiyou2 = text(r, 10);
      x.lflgS = optInt(r, 11);
      x.rflgS = optInt(r, 12);
      x.flgT = optInt(r, 13);
      x.flgU = optInt(r, 14);
      x.flgV = optInt(r, 15);
      x.lname = text(r, 16);
      x.rname = text(r, 17);
      x.lhname = text(r, 18);
      x.rhname = text(r, 19);
      lines.push_back(std::move(x));
    }
  }

  const auto shown = [this](const Line& x) {
    if (o_.mikessaiMode == 1 && x.flgV == 1) return false;
    if (o_.seiriMode == 1 && x.flgU == 1) return false;
    if (o_.seiriMode == 2 && x.flgU != 1) return false;
    return true;
  };

  qint64 k = 1;
  qint64 monthDebit = 0, monthCredit = 0, totalDebit = 0, totalCredit = 0;
  int count = 0;
  int lastMonth = 0;
  bool anyShown = false;
  QString lastDate;
  const auto subtotal = [&](qint64 sNo, int month) {
    QVariantList row(kColumns.size());
    row[0] = sNo;
    row[3] = monthSubtotalText(month);
    row[6] = monthDebit;
    row[7] = monthCredit;
    row[8] = balance;
    row[12] = 1;
    row[14] = bumonmei;
    out.add(row);
  };

  const qint64 n = qint64(lines.size());
  for (qint64 r = 0; r < n; ++r) {
    const Line& x = lines[size_t(r)];
    if (!shown(x)) continue;
    const int month = monthOf(x.hizuke);
    if (anyShown && month != lastMonth) {
      subtotal(k + r, lastMonth);
      ++k;
      monthDebit = monthCredit = 0;
    }
    ++k;
    QVariantList row(kColumns.size());
    row[0] = k + r;
    row[1] = x.sNo;
    if (!anyShown || x.hizuke != lastDate) row[2] = x.hizuke;
    row[3] = db::textToSql(cutPair(x.tekiyou1), 50);
    row[4] = db::textToSql(cutPair(x.tekiyou2), 50);
    std::optional<qint64> debit, credit;
    const bool compound = x.lkingaku != x.rkingaku;
    const bool ownDebit = x.lcode == l.code && (!l.subAccount || x.lhcode == l.hojo);
    const bool ownCredit = x.rcode == l.code && (!l.subAccount || x.rhcode == l.hojo);
    const auto counter = [&](const QString& name, const QString& code) {
      if (compound) {
        row[9] = kCompound;
        row[10] = QVariant();
      } else {
        row[9] = db::textToSql(ZenSpaceTrim(name), 40);
        row[10] = db::textToSql(code, 5);
      }
    };
    if (ownDebit) {
      debit = x.lkingaku;
      row[5] = db::textToSql(x.lhname, 20);
      row[11] = db::textToSql(x.rhname, 20);
      counter(x.rname, x.rcode);
    }
    if (ownCredit) {
      credit = x.rkingaku;
      row[5] = db::textToSql(x.rhname, 20);
      row[11] = db::textToSql(x.lhname, 20);
      counter(x.lname, x.lcode);
    }
    row[6] = money(debit);
    row[7] = money(credit);
    const qint64 d = debit.value_or(0), c = credit.value_or(0);
    checked::addTo(balance, l.credit ? checked::sub(c, d) : checked::sub(d, c));
    const bool sameDateNext = r + 1 < n && lines[size_t(r + 1)].hizuke == x.hizuke;
    if (!sameDateNext) row[8] = balance;
    row[13] = x.subNo ? QVariant(*x.subNo) : QVariant();
    row[14] = bumonmei;
    const std::optional<qint64> zei = x.lflgS ? x.lflgS : x.rflgS;
    row[15] = zei ? QVariant(QString::number(*zei)) : QVariant();
    row[16] = x.flgT ? QVariant(*x.flgT) : QVariant();
    row[17] = x.flgU ? QVariant(*x.flgU) : QVariant();
    out.add(row);
    checked::addTo(monthDebit, d);
    checked::addTo(monthCredit, c);
    checked::addTo(totalDebit, d);
    checked::addTo(totalCredit, c);
    ++count;
    anyShown = true;
    lastMonth = month;
    lastDate = x.hizuke;
  }
  subtotal(k + n, anyShown ? lastMonth : 0);
  QVariantList row(kColumns.size());
  row[0] = k + n + 1;
  row[3] = kTotal;
  row[6] = totalDebit;
  row[7] = totalCredit;
  row[8] = balance;
  row[14] = bumonmei;
  out.add(row);

  figures.count = count;
  figures.debit = totalDebit;
  figures.credit = totalCredit;
  figures.balance = balance;
}

}  // namespace ledger
