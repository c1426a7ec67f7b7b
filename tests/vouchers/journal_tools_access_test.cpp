// The voucher tools under the login's restrictions: a login held to some
// departments runs no tool acting on every department, moves and loads only
// vouchers of its own departments; a view-only login writes nothing.

#include <QCryptographicHash>
#include <QSqlRecord>
#include <functional>

#include "VoucherFixture.h"
#include "core/session/Access.h"
#include "core/session/OpenDataSet.h"
#include "platform/db/Db.h"
#include "vouchers/DepartmentMover.h"
#include "vouchers/JournalRenumberer.h"
#include "vouchers/JournalTools.h"
#include "vouchers/VoucherImporter.h"

namespace {

// Every column of every line, in key order.
QByteArray journalDigest(const QString& connection = db::AAA) {
  // Each value is hashed as text followed by a unit separator, and each row ends in a record
  // separator. A change in any column, or a shifted boundary between values, therefore changes the
  // SHA-256 digest.
  QCryptographicHash h(QCryptographicHash::Sha256);
  db::Query q(connection);
  q.execOrThrow(QStringLiteral("SELECT * FROM denpyou1 ORDER BY SNo, Sub_No"));
  while (q.next()) {
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) h.addData(r.value(i).toString().toUtf8() + '\x1f');
    h.addData(QByteArrayView("\x1e"));
  }
  return h.result().toHex();
}

// "SNo:FlgT" of every line in key order.
QString numbers() {
  // Shows at a glance which numbers and departments the lines hold after a move.
  return db::scalar(db::AAA,
                    "SELECT group_concat(SNo || ':' || FlgT, ' ') FROM "
                    "(SELECT * FROM denpyou1 ORDER BY SNo, Sub_No)")
      .toString();
}

}  // namespace

class JournalToolsAccessTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    // Department 1: vouchers 10001, 10002; department 2: 20001; department
    // 3: 30001; voucher 10003 has a line of 1 and one of 3.
    line(10001, 1, 1, "52000", "11100", 10, 10);
    line(10002, 1, 1, "52000", "11100", 20, 20);
    line(20001, 1, 2, "52000", "11100", 30, 30);
    line(30001, 1, 3, "52000", "11100", 40, 40);
    line(10003, 1, 1, "52000", "11100", 50, 50);
    line(10003, 2, 3, "52000", "11100", 50, 50);
    // Every line gets sub code 001 and tax class 3, so removing sub codes or changing class 3 has
    // something to change.
    db::exec(db::AAA, "UPDATE denpyou1 SET LHcode = '001', LflgS = 3, RflgS = 3");
  }

  // Copies the open data set and swaps only its Access, so each case runs the same data under
  // another login.
  core::OpenDataSet dataSet(const core::Access& access) {
    core::OpenDataSet ds = *t.dm().dataSet();
    ds.access = access;
    return ds;
  }

  // The tools that act on every department, each with Yes to any question.
  static QList<std::pair<const char*, std::function<bool(const core::OpenDataSet&)>>> allTools() {
    using vouchers::JournalTools;
    // Each entry pairs a label for failure output with a call that reports success as a bool.
    return {
        {"deleteRange",
         [](const core::OpenDataSet& ds) { return JournalTools::deleteRange(ds, "1", "99999"); }},
        {"deleteRange (numbers)",
         [](const core::OpenDataSet& ds) {
           return vouchers::JournalRenumberer::deleteRange(ds, 1, 99999);
         }},
        {"renumber",
         [](const core::OpenDataSet& ds) {
           return vouchers::JournalRenumberer().renumber(ds, 0, 4);
         }},
        {"rebuildLearning",
         [](const core::OpenDataSet& ds) { return JournalTools::rebuildLearning(ds); }},
        {"setTaxClasses",
         [](const core::OpenDataSet& ds) {
           return JournalTools::setTaxClasses(ds, QDate(2026, 1, 1), QDate(2026, 12, 31), "1", "9",
                                              JournalTools::ClearAll);
         }},
        {"changeTaxClass",
         [](const core::OpenDataSet& ds) { return JournalTools::changeTaxClass(ds, "3", "4"); }},
        {"removeSubCodes",
         [](const core::OpenDataSet& ds) {
           return JournalTools::removeSubCodes(ds, "52000", "通信費");
         }},
        {"reassignCodes",
         [](const core::OpenDataSet& ds) { return JournalTools::reassignCodes(ds); }},
    };
  }

  // The learning lives in WKTBL0, WKTBL1 and tekiyou; one sum shows whether any tool wrote to
  // them.
  static qint64 learnedRows() {
    return db::scalar(db::WWW,
                      "SELECT (SELECT COUNT(*) FROM WKTBL0) + (SELECT COUNT(*) FROM "
                      "WKTBL1) + (SELECT COUNT(*) FROM tekiyou)")
        .toLongLong();
  }
};

TEST_F(JournalToolsAccessTest, ToolsOnEveryDepartmentRefuseALoginHeldToSomeOrViewOnly) {
  // The code map and a Conv$$ row mapping 52000 to 51100 give reassignCodes a real change to make,
  // so only the refusal keeps the journal unchanged.
  vouchers::JournalTools::makeCodeMap();
  db::exec(db::WWW, R"(INSERT INTO "Conv$$" VALUES ('52000', '51100'))");
  const QByteArray before = journalDigest();
  const qint64 learned = learnedRows();
  struct Case {
    const char* login;
    core::Access access;
    QString refusal;
  };
  const Case cases[] = {
      {"department 1 and the total row", core::Access::only({0, 1}),
       core::Access::allDepartmentsText()},
      {"no department", core::Access::only({}), core::Access::allDepartmentsText()},
      {"view-only, every department", core::Access::all(true), core::Access::viewOnlyText()},
      {"view-only, department 1", core::Access::only({1}, true), core::Access::viewOnlyText()},
  };
  // For every login and every tool: the tool returns false, the refusal text is the only message,
  // and neither the journal nor the learning tables change.
  for (const Case& c : cases) {
    for (const auto& [name, tool] : allTools()) {
      ui.clear();
      EXPECT_FALSE(tool(dataSet(c.access))) << c.login << ": " << name;
      // Refused before any question, with the reason.
      EXPECT_EQ(ui.texts(), QStringList{c.refusal}) << c.login << ": " << name;
      EXPECT_EQ(journalDigest(), before) << c.login << ": " << name;
      EXPECT_EQ(learnedRows(), learned) << c.login << ": " << name;
    }
  }
  // The same tools run for a login allowed every department.
  ui.answer(core::Answer::Yes);
  EXPECT_TRUE(vouchers::JournalTools::changeTaxClass(dataSet(core::Access()), "3", "4"));
  EXPECT_NE(journalDigest(), before);
}

TEST_F(JournalToolsAccessTest, DepartmentMoveStaysWithinTheLoginsDepartments) {
  // The login may use departments 0, 1 and 2, but not 3.
  const core::Access mine = core::Access::only({0, 1, 2});
  const QByteArray before = journalDigest();
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    int source, target;
    bool oneSeries;
    QString refusal;
  };
  const QString voucher10003 = QStringLiteral("伝票番号【10003】は") + core::Access::noRightText();
  // Voucher 10003 has a line in department 3, so moving it, alone or inside a range, names that
  // voucher in the refusal. The rows with source -1 and oneSeries false are the per-department
  // moves.
  const Case refused[] = {
      {"into a department not allowed", "10001", "10001", 1, 3, true, core::Access::noRightText()},
      {"from a department not allowed", "30001", "30001", 3, 1, true, core::Access::noRightText()},
      {"per department, into one not allowed", "10001", "10002", -1, 3, false,
       core::Access::noRightText()},
      {"a voucher holding a line of another's", "10001", "10003", 1, 2, true, voucher10003},
      {"per department, a range with another's voucher", "10001", "10003", -1, 2, false,
       voucher10003},
      {"per department, another's range", "30001", "30001", -1, 2, false,
       QStringLiteral("伝票番号【30001】は") + core::Access::noRightText()},
  };
  for (const Case& c : refused) {
    ui.clear();
    // Yes is answered each time, so no refusal can come from a declined question.
    ui.answer(core::Answer::Yes);
    EXPECT_FALSE(vouchers::DepartmentMover::move(dataSet(mine), c.from, c.to, c.source, c.target,
                                                 c.oneSeries))
        << c.what;
    EXPECT_EQ(ui.lastText(), c.refusal) << c.what;
    EXPECT_EQ(journalDigest(), before) << c.what;
  }
  // View-only: refused before the question.
  ui.clear();
  EXPECT_FALSE(vouchers::DepartmentMover::move(dataSet(core::Access::all(true)), "10001", "10001",
                                               1, 2, true));
  EXPECT_EQ(ui.texts(), QStringList{core::Access::viewOnlyText()});
  EXPECT_EQ(journalDigest(), before);
  // The lists refuse a department the login may not use.
  EXPECT_EQ(vouchers::DepartmentMover::refusalOf(mine, 3), core::Access::noRightText());
  EXPECT_TRUE(vouchers::DepartmentMover::refusalOf(mine, 2).isEmpty());

  // Within its departments, one series: the lines move, the numbers stay.
  ui.clear();
  ui.answer(core::Answer::Yes);
  EXPECT_TRUE(vouchers::DepartmentMover::move(dataSet(mine), "10002", "10002", 1, 2, true));
  // Voucher 10002 keeps its number and now reads department 2.
  EXPECT_EQ(numbers(), "10001:1 10002:2 10003:1 10003:3 20001:2 30001:3");
  // Per department: the moved voucher takes the target's next free number.
  ui.answer(core::Answer::Yes);
  // Per department, 10001 leaves department 1 and becomes 20002, the number after department 2's
  // 20001.
  EXPECT_TRUE(vouchers::DepartmentMover::move(dataSet(mine), "10001", "10001", -1, 2, false));
  EXPECT_EQ(numbers(), "10002:2 10003:1 10003:3 20001:2 20002:2 30001:3");
}

class VoucherLoadAccessTest : public VoucherFixture {
 protected:
  // A data folder of its own: voucher 1 of department 1, voucher 2 of
  // departments 1 and 2, voucher 3 of department 2, voucher 4 without one.
  QString source() {
    // A second folder, opened read-write, that holds its own denpyou1 with 10000 on each side of
    // every line. The description "SNo-Sub_No" names the source line after loading.
    const QString folder = t.folders().folder("source");
    QString error;
    auto c = db::FolderConnection::open(folder, db::FolderConnection::ReadWrite, &error);
    EXPECT_TRUE(c.isOpen()) << error.toStdString();
    db::exec(c.name(), R"(CREATE TABLE "denpyou1" ("SNo" INTEGER, "Sub_No" INTEGER,
      "hizuke" DATE, "Lcode" VARCHAR(5), "Rcode" VARCHAR(5), "LHcode" VARCHAR(3),
      "RHcode" VARCHAR(3), "Lkingaku" MONEY, "Rkingaku" MONEY, "tekiyou1" VARCHAR(40),
      "tekiyou2" VARCHAR(40), "LflgS" SMALLINT, "RflgS" SMALLINT, "FlgT" SMALLINT,
      "FlgU" SMALLINT, "FlgV" SMALLINT, "FlgW" SMALLINT, PRIMARY KEY ("SNo", "Sub_No")))");
    const auto put = [&](int sno, int sub, QVariant flgT) {
      db::exec(c.name(),
               "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, "
               "tekiyou1, FlgT) VALUES (?, ?, '2026-05-01', '52000', '11100', 10000, 10000, ?, ?)",
               {sno, sub, QStringLiteral("%1-%2").arg(sno).arg(sub), flgT});
    };
    put(1, 1, 1);
    put(2, 1, 1);
    put(2, 2, 2);
    put(3, 1, 2);
    put(4, 1, QVariant());
    return folder;
  }
  core::OpenDataSet dataSet(const core::Access& access, int renbanMode) {
    core::OpenDataSet ds = *t.dm().dataSet();
    ds.access = access;
    ds.renbanMode = renbanMode;
    return ds;
  }
  // Gives "description>SNo:FlgT" for each line, so both the source line and the number it received
  // are visible.
  static QString loaded() {
    return db::scalar(db::AAA,
                      "SELECT group_concat(tekiyou1 || '>' || SNo || ':' || FlgT, ' ') FROM "
                      "(SELECT * FROM denpyou1 ORDER BY SNo, Sub_No)")
        .toString();
  }
};

TEST_F(VoucherLoadAccessTest, OnlyVouchersOfTheLoginsDepartmentsAreLoaded) {
  const QString folder = source();
  struct Case {
    int renbanMode;
    const char* journal;
  };
  // A login of departments 0 and 1 loads voucher 1 only. Voucher 2 has a line of department 2,
  // voucher 3 is department 2 and voucher 4 has none, so four lines stay out. renbanMode 0 keeps
  // the source number 1, while mode 1 gives 10001.
  for (const Case& c : {Case{0, "1-1>1:1"}, Case{1, "1-1>10001:1"}}) {
    db::exec(db::AAA, "DELETE FROM denpyou1");
    ui.clear();
    ui.answer(core::Answer::Yes);
    EXPECT_EQ(vouchers::VoucherImporter::load(dataSet(core::Access::only({0, 1}), c.renbanMode),
                                              folder, QDate(2026, 5, 1), QDate(2026, 5, 31)),
              1)
        << c.renbanMode;
    EXPECT_EQ(loaded(), QString::fromLatin1(c.journal));
    EXPECT_EQ(ui.lastText(),
              "1件の仕訳の読み込みが完了しました。\n"
              "二度読み込みをすると、重複読込になりますのでご注意ください。\n"
              "権限のない部門を含む伝票の仕訳4件は読み込んでいません。");
  }
  // Allowed both departments, one series: vouchers 1, 2, 3; 4 has no department.
  db::exec(db::AAA, "DELETE FROM denpyou1");
  ui.answer(core::Answer::Yes);
  // With departments 1 and 2, vouchers 1 to 3 load under their own numbers, four lines in all, and
  // voucher 4 still stays out for having no department.
  EXPECT_EQ(vouchers::VoucherImporter::load(dataSet(core::Access::only({1, 2}), 0), folder,
                                            QDate(2026, 5, 1), QDate(2026, 5, 31)),
            4);
  EXPECT_EQ(loaded(), "1-1>1:1 2-1>2:1 2-2>2:2 3-1>3:2");
  // View-only: nothing, before the question.
  db::exec(db::AAA, "DELETE FROM denpyou1");
  ui.clear();
  // A view-only login loads nothing and gets -1, with the view-only text as its only message.
  EXPECT_EQ(vouchers::VoucherImporter::load(dataSet(core::Access::all(true), 0), folder,
                                            QDate(2026, 5, 1), QDate(2026, 5, 31)),
            -1);
  EXPECT_EQ(ui.texts(), QStringList{core::Access::viewOnlyText()});
  EXPECT_EQ(loaded(), QString());
}
