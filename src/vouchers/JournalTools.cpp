/*
 * Bulk maintenance tools for the journal (denpyou1): deleting a range of vouchers, rebuilding the
 * learning boxes in the work database, setting or renumbering tax classes, stripping sub-account
 * codes from one account's lines, and mapping old account codes to new ones through the Conv work
 * table. Each tool that writes first passes toolMayRun with ToolReach::AllDepartments and then
 * asks the user to confirm. Only after that does it parse its typed numbers with integerOf, and
 * any failure there stops it with an error shown. Writes run in a single transaction on the
 * database they change. makeCodeMap must have created the Conv table, and the table must have been
 * filled, before reassignCodes has anything to apply.
 */
#include "vouchers/JournalTools.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <array>
#include <vector>

#include "core/journal/RecentLists.h"
#include "core/services/Ui.h"
#include "core/session/OpenDataSet.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/WWW_TEKIYOU.h"
#include "core/tables/WWW_WKTBL0.h"
#include "core/tables/WWW_WKTBL1.h"
#include "core/tables/Work_Conv.h"
#include "platform/db/Db.h"
#include "vouchers/JournalRenumberer.h"
#include "vouchers/ToolGate.h"

using namespace vouchers;

namespace vouchers {

// Leading and trailing spaces are ignored: " 12 " gives 12, while "1.5" or "" shows the error and
// gives nullopt.
std::optional<int> integerOf(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (ok) return value;
  core::ui().error(QStringLiteral("'%1' は有効な整数値ではありません。").arg(text));
  return std::nullopt;
}

}  // namespace vouchers

using vouchers::integerOf;

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace kam = core::tables::aaa::kamoku;
namespace tek = core::tables::www::TEKIYOU;
namespace wk0 = core::tables::www::WKTBL0;
namespace wk1 = core::tables::www::WKTBL1;
namespace conv = core::tables::work::Conv;

// One chart account, taken from the kamoku row read by chart().
struct Account {
  std::optional<int> taxClass;  // FlgF
  bool fund = false;            // FlgG = 1
  bool hasSubAccounts = false;  // FlgD = 1
  QString name;
};

// Reads the whole chart once into a hash keyed by account code. A null FlgF leaves taxClass empty,
// and the flags count only when they equal 1.
QHash<QString, Account> chart() {
  QHash<QString, Account> accounts;
  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6")
                       .arg(kam::code.sql(), kam::FlgF.sql(), kam::FlgG.sql(), kam::FlgD.sql(),
                            kam::科目名.sql(), kam::kTable.sql()));
  q.execOrThrow();
  while (q.next()) {
    Account a;
    if (!q.value(1).isNull()) a.taxClass = q.value(1).toInt();
    a.fund = q.value(2).toInt() == 1;
    a.hasSubAccounts = q.value(3).toInt() == 1;
    a.name = q.value(4).toString();
    accounts.insert(q.value(0).toString(), a);
  }
  return accounts;
}

// Only an explicit Yes counts; any other answer is treated as No.
bool yes(const QString& text, core::QuestionIcon icon) {
  return core::ui().ask({text, icon, core::Buttons::YesNo}) == core::Answer::Yes;
}

}  // namespace

bool JournalTools::deleteRange(const core::OpenDataSet& ds, const QString& from,
                               const QString& to) {
  if (!toolMayRun(ds, ToolReach::AllDepartments)) return false;
  // Empty boxes are refused before the question. A box that is not a number is only reported after
  // the user confirms.
  if (from.trimmed().isEmpty() || to.trimmed().isEmpty()) {
    core::ui().information(QStringLiteral("実行できません。"));
    return false;
  }
  if (!yes(QStringLiteral("指定した範囲の伝票を削除します。"), core::QuestionIcon::Information))
    return false;
  const auto first = integerOf(from);
  if (!first) return false;
  const auto last = integerOf(to);
  if (!last) return false;
  return JournalRenumberer::deleteRange(ds, *first, *last);
}

bool JournalTools::rebuildLearning(const core::OpenDataSet& ds) {
  if (!toolMayRun(ds, ToolReach::AllDepartments)) return false;
  if (!yes(QStringLiteral("学習箱の再構築を実行します。"), core::QuestionIcon::Information))
    return false;

  // The boxes are learned in memory in the journal's key order, then written.
  QStringList debits;
  QHash<QString, QStringList> credits;
  struct Learned {
    QString code1, code2, text;
    int renNo;
    QVariant bumon;
  };
  std::vector<Learned> descriptions;
  QHash<QPair<QString, QString>, QSet<QString>> seen;
  QHash<QPair<QString, QString>, int> pairRows;

  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 ORDER BY %6, %7")
                       .arg(den::Lcode.sql(), den::Rcode.sql(), den::FlgT.sql(),
                            den::tekiyou1.sql(), den::kTable.sql(), den::SNo.sql(),
                            den::Sub_No.sql()));
  q.execOrThrow();
  while (q.next()) {
    const QString l = q.value(0).toString();
    const QString r = q.value(1).toString();
    if (!l.isEmpty()) {
      if (!debits.contains(l)) {
        // The list is capped at RebuildDebitRows codes: a new code displaces the last one kept.
        // With a cap of 3, codes A, B, C, D leave A, B, D.
        if (debits.size() > RebuildDebitRows - 1) debits.removeLast();
        debits << l;
      }
      // Each debit code keeps its distinct credit codes in first-seen order. A debit seen only
      // with empty credits gets an empty list and no WKTBL1 rows.
      QStringList& mine = credits[l];
      if (!r.isEmpty() && !mine.contains(r)) mine << r;
    }
    const QString text = core::RecentLists::storedDescription(q.value(3).toString());
    // Descriptions are kept per debit-and-credit pair, even when either code is empty, and only
    // the first occurrence of each stored text counts.
    const QPair<QString, QString> pair(l, r);
    QSet<QString>& texts = seen[pair];
    if (!texts.contains(text)) {
      texts.insert(text);
      // renNo counts 1, 2, … within each pair, and the department comes from that first
      // occurrence.
      descriptions.push_back({l, r, text, ++pairRows[pair], q.value(2)});
    }
  }
  // The read is closed before the work tables are emptied and rewritten.
  q.finish();

  // All three boxes are cleared and refilled inside one WWW transaction.
  db::Transaction tx(db::WWW);
  for (const core::tables::Table& table : {wk0::kTable, wk1::kTable, tek::kTable})
    db::exec(db::WWW, QStringLiteral("DELETE FROM %1").arg(table.sql()));
  db::Query put0(db::WWW);
  put0.prepareOrThrow(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                          .arg(wk0::kTable.sql(), wk0::renNo.sql(), wk0::code1.sql()));
  // Debit rows are numbered from 1 in list order.
  for (int i = 0; i < debits.size(); ++i) put0.bindAll({i + 1, debits[i]}).execOrThrow();
  db::Query put1(db::WWW);
  put1.prepareOrThrow(
      QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
          .arg(wk1::kTable.sql(), wk1::code1.sql(), wk1::renNo.sql(), wk1::code2.sql()));
  // The order of debit codes follows QHash iteration, but each code's credit rows keep their own
  // numbering from 1.
  for (auto it = credits.cbegin(); it != credits.cend(); ++it)
    for (int i = 0; i < it.value().size(); ++i)
      put1.bindAll({it.key(), i + 1, it.value()[i]}).execOrThrow();
  db::Query put2(db::WWW);
  put2.prepareOrThrow(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?)")
                          .arg(tek::kTable.sql(), tek::code1.sql(), tek::code2.sql(),
                               tek::RenNo.sql(), tek::摘要名.sql(), tek::BMNFlg.sql()));
  for (const Learned& d : descriptions)
    put2.bindAll({db::textToSql(d.code1), db::textToSql(d.code2), d.renNo, d.text, d.bumon})
        .execOrThrow();
  tx.commit();
  return true;
}

bool JournalTools::setTaxClasses(const core::OpenDataSet& ds, const QDate& from, const QDate& to,
                                 const QString& classFrom, const QString& classTo, TaxMode mode) {
  if (!toolMayRun(ds, ToolReach::AllDepartments)) return false;
  if (!yes(QStringLiteral("消費税区分を一括設定します。"), core::QuestionIcon::Information))
    return false;
  int a = 0, b = 0;
  // ClearAll needs no class range, so the boxes are parsed only for the other modes.
  if (mode != ClearAll) {
    const auto fa = integerOf(classFrom);
    if (!fa) return false;
    const auto fb = integerOf(classTo);
    if (!fb) return false;
    a = *fa;
    b = *fb;
  }

  db::Transaction tx(db::AAA);
  const QVariantList period{db::dateToSql(from), db::dateToSql(to)};
  // ClearAll empties both tax classes of every line in the period and returns without reading the
  // chart.
  if (mode == ClearAll) {
    db::exec(db::AAA,
             QStringLiteral(R"(UPDATE %1 SET %2 = NULL, %3 = NULL
                 WHERE %4 >= ? AND %4 <= ?)")
                 .arg(den::kTable.sql(), den::LflgS.sql(), den::RflgS.sql(), den::hizuke.sql()),
             period);
    tx.commit();
    return true;
  }

  const QHash<QString, Account> accounts = chart();
  const auto fund = [&](const QString& code) {
    const auto it = accounts.constFind(code);
    return it != accounts.cend() && it->fund;
  };
  // The class a side gets: nullopt keeps it, a null QVariant empties it.
  const auto side = [&](bool simple, const QString& own,
                        const QString& other) -> std::optional<QVariant> {
    // On a line with equal amounts, a side whose other account is not a fund account gets no
    // class. Otherwise a class is set or emptied only when the side's own class lies in the range,
    // and every other case keeps the stored value. For example, with a range of 1 to 5 and
    // SetClass, an own class of 3 is set to 3, while a class of 7 is left as it is.
    if (simple && !fund(other)) return QVariant();
    const auto it = accounts.constFind(own);
    if (it == accounts.cend() || !it->taxClass) return std::nullopt;
    const int f = *it->taxClass;
    if (f < a || f > b) return std::nullopt;
    return mode == SetClass ? QVariant(f) : QVariant();
  };

  db::Query read(db::AAA);
  read.prepareOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ? AND %3 <= ?")
                          .arg(core::tables::sqlList(std::array{
                                   den::SNo, den::Sub_No, den::Lcode, den::Rcode, den::Lkingaku,
                                   den::Rkingaku, den::LflgS, den::RflgS}),
                               den::kTable.sql(), den::hizuke.sql()));
  read.bindAll(period).execOrThrow();
  struct Change {
    QVariant sno, sub, left, right;
  };
  std::vector<Change> changes;
  // Two values match when both are null, or when neither is and their integer values agree.
  const auto sameValue = [](const QVariant& x, const QVariant& y) {
    return x.isNull() == y.isNull() && (x.isNull() || x.toInt() == y.toInt());
  };
  while (read.next()) {
    const QString l = read.value(2).toString();
    const QString r = read.value(3).toString();
    const bool simple = read.value(4).toLongLong() == read.value(5).toLongLong();
    QVariant left = read.value(6), right = read.value(7);
    if (const auto v = side(simple, l, r)) left = *v;
    if (const auto v = side(simple, r, l)) right = *v;
    // Only lines whose class actually changes on one side or the other are queued for the update.
    if (!sameValue(left, read.value(6)) || !sameValue(right, read.value(7)))
      changes.push_back({read.value(0), read.value(1), left, right});
  }
  // Every line is read and the read is closed before any update runs.
  read.finish();
  db::Query write(db::AAA);
  write.prepareOrThrow(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ? AND %5 = ?")
                           .arg(den::kTable.sql(), den::LflgS.sql(), den::RflgS.sql(),
                                den::SNo.sql(), den::Sub_No.sql()));
  for (const Change& c : changes) write.bindAll({c.left, c.right, c.sno, c.sub}).execOrThrow();
  tx.commit();
  return true;
}

bool JournalTools::changeTaxClass(const core::OpenDataSet& ds, const QString& oldClass,
                                  const QString& newClass) {
  if (!toolMayRun(ds, ToolReach::AllDepartments)) return false;
  if (oldClass.trimmed().isEmpty() || newClass.trimmed().isEmpty()) {
    core::ui().information(
        QStringLiteral("消費税コードが指定されていませんので変更を実行できませんでした。"));
    return false;
  }
  if (!yes(QStringLiteral("消費税区分を変更しますので、必ずバックアップを取ってください。"
                          "復元は出来ません。実行してもよいですか？"),
           core::QuestionIcon::Warning))
    return false;
  const auto o = integerOf(oldClass);
  if (!o) return false;
  const auto n = integerOf(newClass);
  if (!n) return false;
  db::Transaction tx(db::AAA);
  // Binds are the old and new class for the debit side, the same pair for the credit side, then
  // the old class twice for the WHERE. With old class 2 and new class 4, a line holding 2 and 3
  // becomes 4 and 3.
  db::exec(db::AAA,
           QStringLiteral(R"(UPDATE %1
      SET %2 = CASE WHEN %2 = ? THEN ? ELSE %2 END,
          %3 = CASE WHEN %3 = ? THEN ? ELSE %3 END
      WHERE %2 = ? OR %3 = ?)")
               .arg(den::kTable.sql(), den::LflgS.sql(), den::RflgS.sql()),
           {*o, *n, *o, *n, *o, *o});
  tx.commit();
  return true;
}

QString JournalTools::refusalOfChosen(const QString& code) {
  const QVariant flgD = db::scalar(db::AAA,
                                   QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                       .arg(kam::FlgD.sql(), kam::kTable.sql(), kam::code.sql()),
                                   {code});
  // An account missing from the chart reads as 0 and so can be chosen.
  return flgD.toInt() == 1
             ? QStringLiteral("この科目には補助コードが付いていますので、選択できません。")
             : QString();
}

bool JournalTools::removeSubCodes(const core::OpenDataSet& ds, const QString& code,
                                  const QString& name) {
  if (!toolMayRun(ds, ToolReach::AllDepartments)) return false;
  if (code.isEmpty()) {
    core::ui().information(QStringLiteral("勘定科目が指定されていません。"));
    return false;
  }
  // Accounts that have sub-accounts are refused, since their lines must keep a sub-account code.
  if (!refusalOfChosen(code).isEmpty()) {
    core::ui().information(QStringLiteral("補助科目がついている科目ですので処理を中止します。"));
    return false;
  }
  if (!yes(name + QStringLiteral("の補助コードをすべて削除します。"), core::QuestionIcon::Warning))
    return false;
  db::Transaction tx(db::AAA);
  // Each side's sub-account code is emptied only where that side's account is the chosen one.
  // Binds: the code for the debit CASE, for the credit CASE, then twice for the WHERE.
  db::exec(db::AAA,
           QStringLiteral(R"(UPDATE %1
      SET %2 = CASE WHEN %3 = ? THEN NULL ELSE %2 END,
          %4 = CASE WHEN %5 = ? THEN NULL ELSE %4 END
      WHERE %3 = ? OR %5 = ?)")
               .arg(den::kTable.sql(), den::LHcode.sql(), den::Lcode.sql(), den::RHcode.sql(),
                    den::Rcode.sql()),
           {code, code, code, code});
  tx.commit();
  return true;
}

void JournalTools::makeCodeMap() {
  db::Transaction tx(db::WWW);
  // Drops and recreates the Conv table, which discards any mappings it held, inside one WWW
  // transaction.
  db::dropTable(db::WWW, conv::kTable.name());
  db::runScript(db::WWW, conv::kCreate.sql());
  tx.commit();
}

bool JournalTools::reassignCodes(const core::OpenDataSet& ds) {
  if (!toolMayRun(ds, ToolReach::AllDepartments)) return false;
  // With Yes, No and Cancel offered, only Yes goes ahead.
  if (core::ui().ask({QStringLiteral("科目コードの変更を行います。"), core::QuestionIcon::Warning,
                      core::Buttons::YesNoCancel}) != core::Answer::Yes)
    return false;
  QList<QPair<QString, QVariant>> map;
  db::Query q(db::WWW);
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                       .arg(conv::OldCode.sql(), conv::NewCode.sql(), conv::kTable.sql()));
  q.execOrThrow();
  // Rows with an empty old code are skipped; the map keeps OldCode order.
  while (q.next())
    if (!q.value(0).toString().isEmpty())
      map.append({q.value(0).toString(), db::textToSql(q.value(1).toString())});
  q.finish();
  if (map.isEmpty()) return false;

  // One statement maps each side once, so a chain A → B, B → C moves A to B only.
  QString cases;
  QVariantList binds;
  for (const auto& [oldCode, newCode] : map) {
    cases += QStringLiteral(" WHEN ? THEN ?");
    binds << oldCode << newCode;
  }
  // Binds follow the ? marks in order: the WHEN pairs for Lcode, the same pairs for Rcode, then
  // the old codes for each IN list. For example, two mappings give 4 + 4 + 2 + 2 = 12 values.
  QVariantList all = binds + binds;
  for (const auto& pair : map) all << pair.first;
  for (const auto& pair : map) all << pair.first;
  QStringList marks;
  for (int i = 0; i < map.size(); ++i) marks << QStringLiteral("?");
  const QString in = marks.join(u',');
  db::Transaction tx(db::AAA);
  // %1 is the chain of WHEN clauses and %2 the list of ? marks. A CASE compares each row against
  // its original value, so every line changes at most once per side.
  db::exec(db::AAA,
           QStringLiteral(R"(UPDATE %3 SET %4 = CASE %4%1 ELSE %4 END,
                %5 = CASE %5%1 ELSE %5 END
              WHERE %4 IN (%2) OR %5 IN (%2))")
               .arg(cases, in, den::kTable.sql(), den::Lcode.sql(), den::Rcode.sql()),
           all);
  tx.commit();
  return true;
}
