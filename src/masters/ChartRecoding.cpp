/*
 * Changes account codes in the chart and in every table that refers to them. `AccountCodeChange`
 * moves one code and renumbers fund-flow sequence numbers. `ChartRenumbering` plans a range of
 * moves, checks them, then writes them through temporary codes. `ChartIndentation` rewrites each
 * account name with a level prefix. Writes to the chart's connection run in one transaction. The
 * shared 'WWW' tables are changed by `moveWorkCodes` only after that commit, in a separate
 * transaction whose failure is only warned about.
 */
#include "masters/ChartRecoding.h"

#include <QSet>
#include <algorithm>

#include "core/services/TextUtils.h"
#include "core/services/Ui.h"
#include "core/services/WriteFailure.h"
#include "core/tables/AAA_Mhojokamoku.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/AAA_Mkamoku2.h"
#include "core/tables/AAA_anbunwari.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_hojokamoku.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/AAA_kamoku2.h"
#include "core/tables/AAA_zaisan.h"
#include "core/tables/WWW_DMem.h"
#include "core/tables/WWW_TEKIYOU.h"
#include "core/tables/WWW_WKTBL0.h"
#include "core/tables/WWW_WKTBL1.h"
#include "masters/ChartEditor.h"
#include "platform/db/Db.h"

namespace masters {

namespace {

namespace aaa = core::tables::aaa;
namespace www = core::tables::www;
namespace kamoku = aaa::kamoku;
namespace kamoku2 = aaa::kamoku2;

// One column that holds account codes, named with its table so a move can update it in place.
struct CodeColumn {
  core::tables::Table table;
  core::tables::Column column;
};

// Where the data set keeps account codes as keys or references.
const CodeColumn kDataSetColumns[] = {{kamoku::kTable, kamoku::code},
                                      {aaa::Mkamoku::kTable, aaa::Mkamoku::code},
                                      {kamoku2::kTable, kamoku2::code},
                                      {aaa::Mkamoku2::kTable, aaa::Mkamoku2::code},
                                      {aaa::hojokamoku::kTable, aaa::hojokamoku::kamoku_CD},
                                      {aaa::Mhojokamoku::kTable, aaa::Mhojokamoku::kamoku_CD},
                                      {aaa::anbunwari::kTable, aaa::anbunwari::code},
                                      {aaa::denpyou1::kTable, aaa::denpyou1::Lcode},
                                      {aaa::denpyou1::kTable, aaa::denpyou1::Rcode},
                                      {aaa::zaisan::kTable, aaa::zaisan::code}};
// A template folder holds a chart only (the journal when one was left there).
const CodeColumn kTemplateColumns[] = {{kamoku::kTable, kamoku::code},
                                       {kamoku2::kTable, kamoku2::code},
                                       {aaa::hojokamoku::kTable, aaa::hojokamoku::kamoku_CD},
                                       {aaa::denpyou1::kTable, aaa::denpyou1::Lcode},
                                       {aaa::denpyou1::kTable, aaa::denpyou1::Rcode}};
// The shared work tables (every fiscal year's descriptions, recently-used
// lists and voucher templates).
const CodeColumn kWorkColumns[] = {
    {www::TEKIYOU::kTable, www::TEKIYOU::code1}, {www::TEKIYOU::kTable, www::TEKIYOU::code2},
    {www::WKTBL0::kTable, www::WKTBL0::code1},   {www::WKTBL1::kTable, www::WKTBL1::code1},
    {www::WKTBL1::kTable, www::WKTBL1::code2},   {www::DMem::kTable, www::DMem::Lcode},
    {www::DMem::kTable, www::DMem::Rcode}};

// In template mode, only tables that exist on the connection are returned, because a template
// folder may lack some of them. For a data set, all ten columns are returned unchecked.
QList<CodeColumn> chartColumns(const QString& connection, bool templateMode) {
  QList<CodeColumn> out;
  if (templateMode) {
    for (const CodeColumn& c : kTemplateColumns)
      if (db::tableExists(connection, c.table.name())) out.append(c);
  } else {
    for (const CodeColumn& c : kDataSetColumns) out.append(c);
  }
  return out;
}

// The same existence filter is applied to the shared work tables on 'WWW'.
QList<CodeColumn> workColumns() {
  QList<CodeColumn> out;
  for (const CodeColumn& c : kWorkColumns)
    if (db::tableExists(db::WWW, c.table.name())) out.append(c);
  return out;
}

// Moves one code in one column. With orIgnore a row whose key would collide
// keeps its code (the shared work tables hold other fiscal years' rows).
void moveCode(const QString& connection, const CodeColumn& c, const QString& from,
              const QString& to, bool orIgnore = false) {
  // With `orIgnore`, SQLite's `UPDATE OR IGNORE` skips any row whose new value would break a
  // uniqueness constraint, and updates the rest.
  db::exec(
      connection,
      QStringLiteral("UPDATE %1%2 SET %3 = ? WHERE %3 = ?")
          .arg(orIgnore ? QStringLiteral("OR IGNORE ") : QString(), c.table.sql(), c.column.sql()),
      {to, from});
}

// The shared work tables follow a list of moves after the data set committed.
// The moves go through temporary codes that no account code can take, so a
// chain (a → b while b → c) never meets itself; a row that would collide with
// a row of another year keeps its old code.
void moveWorkCodes(const ChartRenumbering::Moves& moves) {
  // With no moves, 'WWW' is not opened for a transaction at all.
  if (moves.isEmpty()) return;
  const QList<CodeColumn> columns = workColumns();
  try {
    db::Transaction tx(db::WWW);
    // Temporary codes start with '#'. Example: moves a→b and b→c become a→#1 and b→#2, then #1→b
    // and #2→c.
    const auto temp = [](qsizetype i) { return QStringLiteral("#%1").arg(i + 1); };
    for (const CodeColumn& c : columns) {
      // First pass: each old code goes to its own temporary code.
      for (qsizetype i = 0; i < moves.size(); ++i)
        moveCode(db::WWW, c, moves[i].first, temp(i), true);
      // Second pass: temporaries go to their final codes. A row skipped by OR IGNORE here still
      // holds its temporary code.
      for (qsizetype i = 0; i < moves.size(); ++i)
        moveCode(db::WWW, c, temp(i), moves[i].second, true);
      // Third pass: any temporary code still left goes back to its old code. A colliding row
      // therefore ends up unchanged and not stranded under '#n'.
      for (qsizetype i = 0; i < moves.size(); ++i)
        moveCode(db::WWW, c, temp(i), moves[i].first, true);
    }
    tx.commit();
  } catch (const db::DbError& e) {
    // The data set has already committed at this point, so a failure here only warns. The 'WWW'
    // transaction is rolled back and the chart keeps its new codes.
    core::ui().warning(core::writeFailureText(
        QStringLiteral("摘要・最近使った科目・定型仕訳の科目コードは変更できませんでした。"), e,
        {}));
  }
}

// A pair counts only when both texts are non-blank after trimming. A half-filled pair is skipped,
// not refused.
bool filled(const QString& a, const QString& b) {
  return !a.trimmed().isEmpty() && !b.trimmed().isEmpty();
}

// A sequence number box: an integer, else the change fails.
int sequenceNumber(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  if (!ok) throw db::DbError(QStringLiteral("'%1' は整数ではありません。").arg(text));
  return n;
}

// Non-integer or blank text gives 0. For example, an empty Step box yields T = 0, which the Step
// check then refuses when more than one account moves.
qint64 numberOrZero(const QString& text) {
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  return ok ? n : 0;
}

}  // namespace

// --- AccountCodeChange ---

AccountCodeChange::AccountCodeChange(const QString& chartConnection, bool templateMode, bool locked)
    : connection_(chartConnection), templateMode_(templateMode), locked_(locked) {}

QString AccountCodeChange::failureMessage() {
  return QStringLiteral("正常に実行できませんでした。指定した番号の重複などが考えられます。");
}

// The account move runs first, then the two sequence-number pairs, all in one transaction on the
// chart's connection.
bool AccountCodeChange::run(const Request& r) const {
  if (locked_) {
    core::ui().warning(ChartEditor::lockedMessage());
    return false;
  }
  // `filled` is tested on the raw texts, and the trimmed codes are used for the update.
  const bool moveAccount = filled(r.oldCode, r.newCode);
  const QString oldCode = r.oldCode.trimmed(), newCode = r.newCode.trimmed();
  try {
    db::Transaction tx(connection_);
    if (moveAccount)
      for (const CodeColumn& c : chartColumns(connection_, templateMode_))
        moveCode(connection_, c, oldCode, newCode);
    // A template chart without the fund-flow table skips the sequence-number moves.
    const bool fundFlow = !templateMode_ || db::tableExists(connection_, kamoku2::kTable.name());
    for (const auto& [from, to] :
         {qMakePair(r.incomeOld, r.incomeNew), qMakePair(r.expenseOld, r.expenseNew)}) {
      // The income and expense pairs are handled the same way: a pair with a blank side is
      // skipped.
      if (!filled(from, to) || !fundFlow) continue;
      // Example: income "3" → "7" renumbers every row whose SNo is 3 to 7 in the fund-flow chart.
      // For a data set it does the same in the department copies.
      const int a = sequenceNumber(from), b = sequenceNumber(to);
      const auto renumber = [&](const core::tables::Table& t, const core::tables::Column& sno) {
        db::exec(connection_,
                 QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(t.sql(), sno.sql()),
                 {b, a});
      };
      renumber(kamoku2::kTable, kamoku2::SNo);
      if (!templateMode_) renumber(aaa::Mkamoku2::kTable, aaa::Mkamoku2::SNo);
    }
    tx.commit();
  } catch (const db::DbError&) {
    core::ui().warning(failureMessage());
    return false;
  }
  // Work codes follow only for a data set, and only when the code really changed. Moving a code
  // onto itself would be pointless there.
  if (moveAccount && !templateMode_ && oldCode != newCode) moveWorkCodes({{oldCode, newCode}});
  return true;
}

// --- ChartRenumbering ---

ChartRenumbering::ChartRenumbering(const QString& chartConnection, bool templateMode, bool locked)
    : connection_(chartConnection), templateMode_(templateMode), locked_(locked) {}

// Only codes that are the canonical decimal text of their value count. "100" is in range 100–199,
// but "0100" and "1a" are not. Members are sorted by numeric value, so "99" comes before "100".
ChartRenumbering::Moves ChartRenumbering::plan(qint64 start, qint64 end, qint64 newStart,
                                               qint64 step) const {
  // The accounts whose code is the decimal text of a number of the range.
  QList<QPair<qint64, QString>> members;
  db::Query q(connection_);
  q.execOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL")
                    .arg(kamoku::code.sql(), kamoku::kTable.sql()));
  while (q.next()) {
    const QString code = q.value(0).toString();
    bool ok = false;
    const qint64 v = code.toLongLong(&ok);
    if (ok && QString::number(v) == code && v >= start && v <= end) members.append({v, code});
  }
  std::sort(members.begin(), members.end());
  Moves moves;
  qint64 next = newStart;
  for (const auto& m : members) {
    // Example: members 100, 120 and 150 with newStart 500 and step 10 give 100→500, 120→510,
    // 150→520.
    moves.append({m.second, QString::number(next)});
    next += step;
  }
  return moves;
}

bool ChartRenumbering::run(const Request& r) const {
  if (locked_) {
    core::ui().warning(ChartEditor::lockedMessage());
    return false;
  }
  // Any answer but Yes returns before anything is read or written.
  if (core::ui().ask({QStringLiteral("実行してもよいですか。"), core::QuestionIcon::Warning,
                      core::Buttons::YesNoCancel,
                      core::Question::keepsData(core::Buttons::YesNoCancel)}) != core::Answer::Yes)
    return false;
  const qint64 S = numberOrZero(r.start), E = numberOrZero(r.end), C = numberOrZero(r.newStart),
               T = numberOrZero(r.step);
  // A counts every chart row, including rows whose code is NULL.
  const qint64 A =
      db::scalar(connection_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(kamoku::kTable.sql()))
          .toLongLong();
  // Example: with A = 40 accounts, a new start of 40 is refused and 41 passes.
  if (C <= A) {
    core::ui().warning(QStringLiteral("開始番号は最低でも%1以上が必要です。").arg(A));
    return false;
  }
  // The new start as typed must have as many characters as C + T·A. Example: C = 500, T = 10, A =
  // 40 gives 900, three digits, so "500" passes. With T = 20 the result is 1300, so it is refused.
  if (r.newStart.size() != QString::number(C + T * A).size()) {
    core::ui().warning(QStringLiteral("桁数が不足しています。"));
    return false;
  }
  const Moves moves = plan(S, E, C, T);
  if (moves.isEmpty()) {
    core::ui().information(QStringLiteral("指定した範囲に科目がありません。"));
    return false;
  }
  // A single move needs no step, so T ≤ 0 is refused only when two or more accounts move.
  if (moves.size() > 1 && T <= 0) {
    core::ui().warning(QStringLiteral("Stepは1以上の数を入力してください。"));
    return false;
  }
  // Temporary and final codes must not meet an account outside the range.
  QSet<QString> inRange;
  // In-range codes may take each other's codes, because every move passes through a temporary code
  // first. Only codes outside the range can collide.
  for (const auto& m : moves) inRange.insert(m.first);
  QSet<QString> outside;
  {
    db::Query q(connection_);
    q.execOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL")
                      .arg(kamoku::code.sql(), kamoku::kTable.sql()));
    while (q.next())
      if (!inRange.contains(q.value(0).toString())) outside.insert(q.value(0).toString());
  }
  // Temporary codes are zero-padded to five digits: the first move uses "00001", the twelfth
  // "00012".
  const auto temp = [](qsizetype i) {
    return QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
  };
  for (qsizetype i = 0; i < moves.size(); ++i) {
    const QString& final = moves[i].second;
    // Final codes are limited to five characters.
    if (final.size() > 5) {
      core::ui().warning(QStringLiteral("新しい科目コード%1は5桁を超えます。").arg(final));
      return false;
    }
    // Both the temporary and the final code of each move are checked against accounts outside the
    // range.
    for (const QString& code : {temp(i), final})
      if (outside.contains(code)) {
        core::ui().warning(
            QStringLiteral("科目コード%1は範囲外の科目で使われていますので、実行できません。")
                .arg(code));
        return false;
      }
  }
  try {
    db::Transaction tx(connection_);
    const QList<CodeColumn> columns = chartColumns(connection_, templateMode_);
    // Every old code goes to its temporary code before any final code is written. This way a final
    // code that another move's old code still holds never collides.
    for (qsizetype i = 0; i < moves.size(); ++i)
      for (const CodeColumn& c : columns) moveCode(connection_, c, moves[i].first, temp(i));
    for (qsizetype i = 0; i < moves.size(); ++i)
      for (const CodeColumn& c : columns) moveCode(connection_, c, temp(i), moves[i].second);
    tx.commit();
  } catch (const db::DbError& e) {
    core::ui().warning(core::writeFailureText(AccountCodeChange::failureMessage(), e, {}));
    return false;
  }
  // For a template, the shared work tables are left alone.
  if (!templateMode_) moveWorkCodes(moves);
  return true;
}

// --- ChartIndentation ---

ChartIndentation::ChartIndentation(const QString& chartConnection, bool locked)
    : connection_(chartConnection), locked_(locked) {}

// Only an integer FlgA sets a prefix. FlgA 0 gives 3 full-width spaces when FlgE is 1, otherwise
// 2. FlgA 1 gives 2, and FlgA 2 to 4 gives 1. NULL, any other value or a non-integer gives none.
QString ChartIndentation::indented(const QString& name, const QVariant& FlgA,
                                   const QVariant& FlgE) {
  int spaces = 0;
  bool ok = false;
  const int a = FlgA.toInt(&ok);
  if (ok && !FlgA.isNull()) {
    if (a == 0)
      spaces = FlgE.toInt() == 1 ? 3 : 2;
    else if (a == 1)
      spaces = 2;
    else if (a >= 2 && a <= 4)
      spaces = 1;
  }
  return LeftByteStr(QString(spaces, QChar(0x3000)) + DelSpace(name), 40);
}

// The name is always rebuilt from the current name, so running it twice does not double the prefix
// as long as `DelSpace` strips the previous spaces.
QString ChartIndentation::run() const {
  if (locked_) return ChartEditor::lockedMessage();
  try {
    db::Transaction tx(connection_);
    // All codes and new names are collected first. The select is finished before the prepared
    // update runs on the same connection.
    QList<QPair<QString, QString>> names;
    db::Query q(connection_);
    q.execOrThrow(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %1 IS NOT NULL ORDER BY %1")
                      .arg(kamoku::code.sql(), kamoku::科目名.sql(), kamoku::FlgA.sql(),
                           kamoku::FlgE.sql(), kamoku::kTable.sql()));
    while (q.next())
      names.append(
          {q.value(0).toString(), indented(q.value(1).toString(), q.value(2), q.value(3))});
    q.finish();
    db::Query u(connection_);
    u.prepareOrThrow(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                         .arg(kamoku::kTable.sql(), kamoku::科目名.sql(), kamoku::code.sql()));
    for (const auto& [code, name] : names)
      u.bind(0, name.isEmpty() ? QVariant() : QVariant(name)).bind(1, code).execOrThrow();
    tx.commit();
  } catch (const db::DbError& e) {
    return core::writeFailureText(QStringLiteral("科目名の字下げを保存できませんでした。"), e, {});
  }
  return QString();
}

}  // namespace masters
