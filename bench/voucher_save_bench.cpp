// kaikei-bench-voucher-save: saving one 20-line voucher of the entry screen
// into a generated journal, in both numbering modes.
//
//   kaikei-bench-voucher-save [--lines 1000000] [--departments 3] [--runs 5]
//
// The journal is generated with one series of numbers (per-department numbers
// stop at 9999 vouchers a department); the per-department runs then number on
// top of it, as after a change of the numbering mode.
//
// Each run puts 20 complete lines into the work table (not timed) and saves them
// as a new voucher of department 1. "checks and write" is the validation and the
// one-transaction write; "list and reload" a reload that reads the voucher list
// again (as the screen's opening does) and prepares the next new voucher;
// "whole save" the writer's one call, which puts the saved voucher's entries in
// the list it holds instead of reading the list again. A whole read of the
// voucher list is also timed on its own; then the entry screen's opening on a
// new voucher (up to the voucher shown, and until the list, read meanwhile on
// a worker, is there as well), and moving to the previous and the next voucher.
// Then the cash book ("現金・預金入力")
// of the fund account with the most lines, for June: its rows, the four
// figures it shows after every save read over the whole journal, and a save
// ("再  計  算") after one amount changed by a yen with the four figures, as
// the book keeps them. With KAIKEI_BENCH_NO_FLUSH set the data folder is written
// without the forced flush, which shows what the disk's flush takes of a save.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchCommon.h"
#include "BenchUi.h"
#include "DataSetGenerator.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "vouchers/CashBook.h"
#include "vouchers/CodeLookup.h"
#include "vouchers/VoucherEntry.h"
#include "vouchers/VoucherWriter.h"

namespace {

class TimedWriter : public vouchers::VoucherWriter {
 public:
  using vouchers::VoucherWriter::VoucherWriter;
  int storeNow(const vouchers::Voucher& checked) { return store(checked); }
};

// Twenty lines typed on the screen: in the work table, as the grid posts
// them, and in the voucher the screen hands to the writer.
vouchers::Voucher fillGrid(vouchers::VoucherEntry& entry, const QDate& date, const QString& debit,
                           const QString& credit) {
  vouchers::Voucher v;
  v.date = date;
  db::Transaction tx(db::WWW);
  for (int n = 1; n <= 20; ++n) {
    TDenpyou3 e = TDenpyou3::empty(entry.voucherNo(), n);
    e.LCode = debit;
    e.RCode = credit;
    e.Lkingaku = e.Rkingaku = Amount::fromYen(1000 + n);
    e.tekiyou1 = QStringLiteral("ベンチマーク摘要%1").arg(n);
    e.flgT = QStringLiteral("1");
    entry.putWorkRow(e);
    v.lines.append(e);
  }
  tx.commit();
  return v;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  bench::CommonOptions common = bench::parseCommon(app, 3);
  if (!app.arguments().contains(QStringLiteral("--lines"))) common.lines = 1000000;

  bench::AnsweringUi answers;  // a save of the benchmark asks nothing
  core::setUi(&answers);
  QTemporaryDir dir;
  datagen::Options o;
  o.lines = common.lines;
  o.departments = common.departments;
  o.seed = common.seed;
  o.numbering = 0;
  const datagen::Summary s = datagen::generate(dir.path(), o);
  std::printf("%lld journal lines in %lld vouchers, %d departments\n",
              static_cast<long long>(s.lines), static_cast<long long>(s.vouchers), s.departments);

  const QString previous = QDir::currentPath();
  QDir::setCurrent(s.programDir);
  int failures = 0;
  {
    TDM dm;
    dm.WorkDir = s.programDir + QStringLiteral("WKData/");
    dm.DataPathName = s.dataDir;
    dm.DataPath();
    dm.DataLock = -1;
    dm.MaxGyou = 20;
    // For comparison only: what the same saves take without the forced flush.
    if (qEnvironmentVariableIsSet("KAIKEI_BENCH_NO_FLUSH"))
      db::exec(db::AAA, QStringLiteral("PRAGMA synchronous=OFF"));
    // Two accounts without sub-accounts.
    db::Query q(db::AAA);
    q.execOrThrow(QStringLiteral(
        R"(SELECT "code" FROM "kamoku" WHERE COALESCE("FlgD", 0) <> 1 AND "code" IN
           (SELECT "Lcode" FROM "denpyou1" ORDER BY rowid LIMIT 1000) ORDER BY "code" LIMIT 2)"));
    QStringList codes;
    while (q.next()) codes << q.value(0).toString();
    if (codes.size() < 2) {
      std::fprintf(stderr, "no accounts without sub-accounts\n");
      return 1;
    }
    for (int renban : {1, 0}) {
      dm.RenbanMode = renban;
      vouchers::VoucherEntry entry(*dm.dataSet());
      entry.setDepartment(1);
      entry.recreateWorkTable();
      entry.DataGet();
      const core::OpenDataSet checkedWith = *dm.dataSet();
      TimedWriter writer(entry, [&checkedWith](const QString& typed) {
        return vouchers::departmentRefusal(checkedWith, typed);
      });
      const QDate date(o.fiscalStart.year(), 6, 1);
      QList<double> write, reload, whole, list, opening, ready, prior, next;
      for (int run = 0; run < common.runs; ++run) {
        vouchers::Voucher typed = fillGrid(entry, date, codes[0], codes[1]);
        QElapsedTimer t;
        t.start();
        vouchers::Voucher checked;
        if (writer.check(typed, &checked)) ++failures;
        const int number = writer.storeNow(checked);
        write << t.nsecsElapsed() / 1e9;
        t.restart();
        entry.setVoucherNo(number);
        entry.DataGet();  // a new entry: the list read again, the next number
        (void)entry.list();
        reload << t.nsecsElapsed() / 1e9;

        typed = fillGrid(entry, date, codes[0], codes[1]);
        t.restart();
        if (writer.put(typed, false) != vouchers::VoucherWriter::Outcome::Written) ++failures;
        whole << t.nsecsElapsed() / 1e9;
        vouchers::VoucherEntry reader(*dm.dataSet());  // reads the whole list: it holds none yet
        reader.setDepartment(1);
        t.restart();
        reader.openList();
        (void)reader.list();
        list << t.nsecsElapsed() / 1e9;

        // The entry screen's opening on a new voucher, as TInput3 sets up:
        // up to the voucher shown, then until its list is there as well.
        {
          vouchers::VoucherEntry opened(*dm.dataSet());
          t.restart();
          opened.setDepartment(1);
          opened.recreateWorkTable();
          if (!opened.journalReadable()) ++failures;
          opened.setDate(QDate());
          opened.openList();
          opened.last();
          opened.DataGet();
          opening << t.nsecsElapsed() / 1e9;
          (void)opened.list();
          ready << t.nsecsElapsed() / 1e9;
          // Moving to the previous and the next voucher (the list read).
          opened.setNewEntry(false);
          opened.last();
          opened.prior();
          opened.DataGet();
          t.restart();
          opened.prior();
          opened.DataGet();
          prior << t.nsecsElapsed() / 1e9;
          t.restart();
          opened.next();
          opened.DataGet();
          next << t.nsecsElapsed() / 1e9;
        }
        // The saving entry back on its new voucher (the work table is shared).
        entry.DataGet();
        (void)entry.list();
      }
      std::printf("%s numbering (next number %d):\n", renban == 1 ? "per-department" : "one-series",
                  entry.voucherNo());
      bench::printMedian("  checks and write", write);
      bench::printMedian("  list and reload", reload);
      bench::printMedian("  whole save", whole);
      bench::printMedian("  one read of the voucher list", list);
      bench::printMedian("  entry opening, new voucher shown", opening);
      bench::printMedian("  entry opening, its list read as well", ready);
      bench::printMedian("  previous voucher", prior);
      bench::printMedian("  next voucher", next);
    }

    // The cash book of the fund account with the most lines, one month of the
    // year: its rows, and the four figures its screen shows after every save.
    const QString fund =
        db::scalar(db::AAA, QStringLiteral(R"(SELECT "Lcode" FROM "denpyou1" WHERE "Lcode" IN
                     (SELECT "code" FROM "kamoku" WHERE "FlgG" = 1)
                     GROUP BY "Lcode" ORDER BY COUNT(*) DESC LIMIT 1)"))
            .toString();
    if (!fund.isEmpty()) {
      QList<double> rows, figures, save;
      int count = 0;
      const core::OpenDataSet ds = *dm.dataSet();
      for (int run = 0; run < common.runs; ++run) {
        vouchers::CashBook book([&dm](const db::ChangeStamp& before, const QList<int>& numbers) {
          vouchers::VoucherEntry::journalWritten(dm.RenbanMode, before, numbers);
        });
        book.setDepartment(1);
        book.setFund(fund);
        book.setPeriod(QDate(o.fiscalStart.year(), 6, 1), QDate(o.fiscalStart.year(), 6, 30));
        QElapsedTimer t;
        t.start();
        book.getdata();
        rows << t.nsecsElapsed() / 1e9;
        count = int(book.rows().size());
        // The four figures over the whole journal, as without the sums the
        // book keeps.
        vouchers::CashBook::setKeeping(false);
        t.restart();
        const vouchers::CashBook::Figures whole = book.figures();
        figures << t.nsecsElapsed() / 1e9;
        vouchers::CashBook::setKeeping(true);
        if (count == 0) continue;
        // The last row's amount changed by a yen, then the save with its
        // figures; the amount is put back afterwards (not timed).
        const auto changeBy = [&](qint64 yen) {
          vouchers::CashRow& r = book.row(count - 1);
          Amount& a = r.Ikingaku.hasValue() ? r.Ikingaku : r.Okingaku;
          a = Amount::fromRaw(a.raw() + yen * Amount::kScale);
        };
        changeBy(1);
        t.restart();
        const std::optional<vouchers::CashBook::Figures> f = book.recalc(ds);
        save << t.nsecsElapsed() / 1e9;
        const qint64 moved = book.rows()[count - 1].Ikingaku.hasValue() ? 1 : -1;
        if (!f || f->balance != whole.balance + moved || f->kurikoshi != whole.kurikoshi) {
          std::fprintf(stderr, "cash book: the figures after the save are not the journal's\n");
          ++failures;
        }
        changeBy(-1);
        if (!book.putdata(ds)) ++failures;
      }
      std::printf("cash book of %s, June (%d rows):\n", qPrintable(fund), count);
      bench::printMedian("  its rows", rows);
      bench::printMedian("  its four figures", figures);
      bench::printMedian("  save with its four figures (one amount changed by a yen)", save);
    }
  }
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  QDir::setCurrent(previous);
  core::setUi(nullptr);
  return failures == 0 ? 0 : 1;
}
