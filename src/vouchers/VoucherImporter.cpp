/*
 * Copies the journal lines of a date range from another data folder's data.db into the open
 * journal under new voucher numbers. load() checks the folder and asks first. It then reads every
 * source line into memory on a read-only connection, in one pass per allowed department under
 * per-department numbering or one pass otherwise, and closes that connection. Only then does it
 * append all lines in a single transaction on db::AAA, giving each source voucher the next free
 * number and lines numbered from 1.
 */
#include "vouchers/VoucherImporter.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <vector>

#include "core/services/Ui.h"
#include "core/services/WriteFailure.h"
#include "core/session/OpenDataSet.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_denpyou1.h"
#include "platform/db/Db.h"
#include "vouchers/ToolGate.h"
#include "vouchers/VoucherNumbering.h"

namespace vouchers {

namespace {

namespace den = core::tables::aaa::denpyou1;

// The columns copied from the source line; the voucher and line numbers are new.
constexpr std::array kCopiedColumns{den::hizuke,   den::Lcode,    den::Rcode,    den::LHcode,
                                    den::RHcode,   den::Lkingaku, den::Rkingaku, den::tekiyou1,
                                    den::tekiyou2, den::LflgS,    den::RflgS,    den::FlgT,
                                    den::FlgU,     den::FlgV,     den::FlgW};
const QString kCopied = core::tables::sqlList(kCopiedColumns);
// Fifteen copied columns; with the voucher and line numbers the insert below binds 2 + 15 = 17
// values, matching its 17 placeholders.
constexpr int kCopiedCount = int(kCopiedColumns.size());

// sno is the source voucher number, used only to tell where one source voucher ends and the next
// begins; it is never written.
struct SourceLine {
  int sno = 0;
  QVariantList values;  // the copied columns
};

std::vector<SourceLine> readSource(const QString& connection, const QString& where,
                                   const QVariantList& binds) {
  std::vector<SourceLine> lines;
  db::Query q(connection);
  // Column 0 is the source number and the rest follow kCopiedColumns; rows come by date, then
  // source number, then line, so earlier vouchers take lower new numbers.
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %5, %1, %6")
                       .arg(den::SNo.sql(), kCopied, den::kTable.sql(), where, den::hizuke.sql(),
                            den::Sub_No.sql()));
  q.bindAll(binds).execOrThrow();
  while (q.next()) {
    SourceLine line;
    line.sno = q.value(0).toInt();
    for (int i = 1; i <= kCopiedCount; ++i) line.values << q.value(i);
    lines.push_back(std::move(line));
  }
  return lines;
}

// canonicalFilePath() is empty for a path that does not exist, so the cleaned absolute path is
// used and the comparison still has something to match.
QString canonical(const QString& folder) {
  const QFileInfo info(folder);
  const QString path = info.canonicalFilePath();
  return path.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : path;
}

}  // namespace

int VoucherImporter::load(const core::OpenDataSet& ds, const QString& folder, const QDate& from,
                          const QDate& to) {
  if (!toolMayRun(ds, ToolReach::Departments)) return -1;
  const QString dataFile = QDir(folder).filePath(QStringLiteral("data.db"));
  if (folder.trimmed().isEmpty() || !QFileInfo(dataFile).isFile()) {
    core::ui().information(QStringLiteral("読込先のデータフォルダにデータがありません。"));
    return -1;
  }
  // Both sides go through canonical(), so a relative path to the open folder is refused as well.
  if (canonical(folder) == canonical(ds.dataPath)) {
    core::ui().information(QStringLiteral("開いているデータフォルダからは読み込めません。"));
    return -1;
  }
  if (core::ui().ask(
          {QStringLiteral("この処理を実行すると、読込先データから期間指定された伝票を読込ます。"
                          "実行する前には必ず、バックアップを取ってください。"
                          "実行してもよいですか。"),
           core::QuestionIcon::Warning, core::Buttons::YesNoCancel}) != core::Answer::Yes)
    return -1;

  QString error;
  db::FolderConnection source =
      db::FolderConnection::open(folder, db::FolderConnection::ReadOnly, &error);
  if (!source.isOpen()) {
    core::ui().error(error);
    return -1;
  }
  // Every source line of the run, per pass, read before the first write.
  const QVariantList period{db::dateToSql(from), db::dateToSql(to)};
  const QString inPeriod = QStringLiteral("%1 >= ? AND %1 <= ?").arg(den::hizuke.sql());
  // A login held to some departments reads only the source vouchers all of
  // whose lines are of departments it may use; the others are left out and
  // counted for the completion message.
  const QString allowed =
      ds.access.sqlVoucherAllowed(den::kTable.sql() + u'.' + den::SNo.sql(), den::kTable.sql());
  // Each pass pairs a department with its source lines; -1 marks the single one-series pass,
  // numbered from the whole journal's greatest number.
  std::vector<std::pair<int, std::vector<SourceLine>>> passes;  // department (-1: all)
  qint64 leftOut = 0;
  try {
    if (ds.renbanMode == 1) {
      const int departments = db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM ") +
                                                      core::tables::aaa::BUMON::kTable.sql())
                                  .toInt();
      // Departments are taken as codes 0 to the BUMON row count minus 1; one the access does not
      // allow gets no pass, so its lines are never read.
      for (int d = 0; d < departments; ++d)
        if (ds.access.allows(d))
          passes.emplace_back(
              d, readSource(
                     source.name(),
                     QStringLiteral("%1 = ? AND %2 AND %3").arg(den::FlgT.sql(), inPeriod, allowed),
                     QVariantList{d} + period));
    } else {
      passes.emplace_back(
          -1,
          readSource(source.name(), QStringLiteral("%1 AND %2").arg(inPeriod, allowed), period));
    }
    // leftOut counts lines, not vouchers: every period line failing the allowed filter. A login
    // allowed every department skips the count and it stays 0.
    if (!ds.access.allowsAll())
      leftOut = db::scalar(source.name(),
                           QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND NOT (%3)")
                               .arg(den::kTable.sql(), inPeriod, allowed),
                           period)
                    .toLongLong();
  } catch (const db::DbError& e) {
    core::ui().error(e.message());
    return -1;
  }
  source.close();

  int appended = 0;
  try {
    db::Transaction tx(db::AAA);
    const VoucherNumbering numbering(ds.renbanMode, 0);
    db::Query put(db::AAA);
    put.prepareOrThrow(QStringLiteral("INSERT INTO %1 (%2, %3, %4) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                           .arg(den::kTable.sql(), den::SNo.sql(), den::Sub_No.sql(), kCopied));
    for (const auto& [department, lines] : passes) {
      // counter holds the number before the next one to give: the journal's greatest for one
      // series, or loadCounterStart() per department.
      int counter = department < 0 ? VoucherNumbering::greatestOfJournal()
                                   : numbering.loadCounterStart(department);
      int lineNo = 0;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        // A change of source number starts a new voucher: firstFree() skips numbers the journal
        // holds, including those written earlier in this transaction, so counter 120 with 121 to
        // 123 taken gives 124; lines restart at 1.
        if (i == 0 || lines[i].sno != lines[i - 1].sno) {
          counter = VoucherNumbering::firstFree(counter + 1);
          lineNo = 0;
        }
        put.bindAll(QVariantList{counter, ++lineNo} + lines[i].values).execOrThrow();
        ++appended;
      }
    }
    // A DbError anywhere above leaves before this commit, and load() then returns -1 after the
    // write failure text.
    tx.commit();
  } catch (const db::DbError& e) {
    core::ui().error(core::writeFailureText(
        QStringLiteral("伝票を読み込めませんでした。仕訳は登録されていません。"), e,
        {core::databaseFile(db::AAA)}));
    return -1;
  }
  core::ui().information(
      QString::number(appended) +
      QStringLiteral("件の仕訳の読み込みが完了しました。\n"
                     "二度読み込みをすると、重複読込になりますのでご注意ください。") +
      (leftOut > 0 ? QStringLiteral("\n権限のない部門を含む伝票の仕訳%1件は読み込んでいません。")
                         .arg(leftOut)
                   : QString()));
  return appended;
}

}  // namespace vouchers
