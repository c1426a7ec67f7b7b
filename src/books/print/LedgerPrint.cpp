#include "books/print/LedgerPrint.h"

#include <QHash>
#include <optional>

#include "core/journal/AccountNames.h"
#include "core/services/PrintFileName.h"
#include "core/services/SilentAbort.h"
#include "core/storage/RegistFields.h"
#include "core/tables/HM_Regist.h"
#include "core/tables/WWW_hojokamoku.h"
#include "core/tables/WWW_kamoku.h"
#include "core/tables/Work_WTBL2.h"
#include "core/tables/Work_WTBL2C.h"
#include "platform/db/Amount.h"
#include "platform/db/Cell.h"
#include "platform/db/Db.h"
#include "platform/db/ForwardReader.h"
#include "platform/report/Report.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initLedgerReports() { Q_INIT_RESOURCE(books_reports); }

namespace books::ledgerprint {

namespace {

namespace reg = core::tables::hm::Regist;
namespace wk = core::tables::www::kamoku;
namespace wh = core::tables::www::hojokamoku;
namespace w2 = core::tables::work::WTBL2;
namespace w2c = core::tables::work::WTBL2C;

const QString kTemplate = QStringLiteral(":/books/reports/Tmotocyou.frxReport1.xml");
const QString kBatchTable = w2c::kTable.name();

// Rows of a ledger without a journal row: carry-forward, subtotal, total.
constexpr int kEmptyLedgerRows = 3;
// Amounts above this many yen print in the smaller font.
constexpr qint64 kLargeYen = 999999999;
constexpr double kAmountSize = 8;
constexpr double kLargeAmountSize = 6.5;

const QStringList kAmountFields = {w2::Lkingaku.name(), w2::Rkingaku.name(), w2::zandaka.name()};
const QStringList kAmountObjects = {QStringLiteral("memoLkingaku"), QStringLiteral("memoRkingaku"),
                                    QStringLiteral("memoZandaka")};
// The department and adjusting-mark columns at the right edge.
const QStringList kDepartmentColumn = {QStringLiteral("Memo17"), QStringLiteral("Memo18"),
                                       QStringLiteral("Memo20"), QStringLiteral("Memo21")};

// The rows of one ledger go.
QString deleteLedgerSql() {
  return QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(w2::kTable.sql(), w2::Bumonmei.sql());
}

// Deletes the rows of one ledger when rule 1 asks for it (few rows, and no
// balance unless such ledgers are left out anyway); true when it did.
bool dropIfEmpty(const QString& key, const Options& o) {
  db::Query q(db::WWW);
  q.prepareOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4, rowid")
                       .arg(w2::zandaka.sql(), w2::kTable.sql(), w2::Bumonmei.sql(), w2::SNo.sql()))
      .addBind(key)
      .execOrThrow();
  int n = 0;
  QVariant last;
  while (q.next()) {
    ++n;
    last = q.value(0);
  }
  if (n > kEmptyLedgerRows) return false;
  const bool zero = last.isNull() || last.toLongLong() == 0;
  if (o.noTransactions == 1 || zero) {
    db::exec(db::WWW, deleteLedgerSql(), {key});
    return true;
  }
  return false;
}

// The batch's accumulator, WTBL2's layout, created when missing and emptied.
void createBatchTable() {
  db::runScript(db::WWW, w2c::kCreate.sql(), db::kScratchSchema);
  db::emptyTable(db::WWW, kBatchTable);
}

void appendToBatch() {
  db::exec(db::WWW, QStringLiteral("INSERT INTO %1 SELECT * FROM %2 ORDER BY rowid")
                        .arg(w2c::kTable.sql(), w2::kTable.sql()));
}

}  // namespace

namespace {

constexpr core::RegistOption<Options> kStoredOptions[] = {{reg::P1, &Options::pageNumbers},
                                                          {reg::P3, &Options::noTransactions},
                                                          {reg::P4, &Options::departmentColumn},
                                                          {reg::P5, &Options::withSubAccounts}};

}  // namespace

Options loadOptions() { return core::loadRegistOptions<Options>(kRegistId, kStoredOptions); }

void saveOptions(const Options& o) {
  core::saveRegistOptions<Options>(kRegistId, kStoredOptions, o);
}

void dropAccountLedgers(const Options& o) {
  db::Transaction t(db::WWW);
  struct Account {
    QString code;
    int flgB, flgG, flgD;
  };
  std::vector<Account> accounts;
  {
    db::Query q(db::WWW);
    q.execOrThrow(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = 0 ORDER BY %1")
                      .arg(wk::code.sql(), wk::FlgB.sql(), wk::FlgG.sql(), wk::FlgD.sql(),
                           wk::kTable.sql(), wk::FlgA.sql()));
    while (q.next())
      accounts.push_back(
          {q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()});
  }
  for (const Account& a : accounts) {
    if (dropIfEmpty(a.code, o)) continue;
    const bool systemRow = (a.flgB == 1 && a.flgG > 900 && a.flgG < 920) || a.flgG == 100 ||
                           a.flgG == 110 || (o.withSubAccounts == 1 && a.flgD == 1);
    if (systemRow) db::exec(db::WWW, deleteLedgerSql(), {a.code});
  }
  t.commit();
}

void dropSubAccountLedgers(const Options& o) {
  db::Transaction t(db::WWW);
  QStringList keys;
  {
    db::Query q(db::WWW);
    q.execOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1, %2")
                      .arg(wh::kamoku_CD.sql(), wh::hojo_CD.sql(), wh::kTable.sql()));
    while (q.next()) keys << q.value(0).toString() + q.value(1).toString();
  }
  for (const QString& key : keys) dropIfEmpty(key, o);
  t.commit();
}

void fill(books::LedgerBuilder& builder, const Options& o) {
  books::State& s = books::state();
  switch (o.range) {
    case AccountRange:
      s.MotoMode = 2;
      s.MotoFrom = o.startCode;
      s.MotoTo = o.endCode;
      builder.MotoMake();
      dropAccountLedgers(o);
      break;
    case AllAccounts:
      s.MotoMode = 1;
      builder.MotoMake();
      dropAccountLedgers(o);
      break;
    case SubAccountRange:
    case AllSubAccounts:
      s.MotoMode = 1;
      if (o.range == SubAccountRange) {
        s.MotoHojoFrom = o.startAccount + o.startCode;
        s.MotoHojoTo = o.endAccount + o.endCode;
      } else {
        s.MotoHojoFrom = QStringLiteral("00000000");
        s.MotoHojoTo = QStringLiteral("99999999");
      }
      builder.HojoMotoMake();
      dropSubAccountLedgers(o);
      break;
    default:
      break;
  }
}

void fillBatch(books::LedgerBuilder& builder, const Options& o) {
  books::State& s = books::state();
  db::Transaction t(db::WWW);
  createBatchTable();
  struct Account {
    QString code, flgC;
    bool subAccounts;
  };
  std::vector<Account> accounts;
  {
    db::Query q(db::WWW);
    q.execOrThrow(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = 0 ORDER BY %1")
            .arg(wk::code.sql(), wk::FlgC.sql(), wk::FlgD.sql(), wk::kTable.sql(), wk::FlgA.sql()));
    while (q.next())
      accounts.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() == 1});
  }
  for (const Account& a : accounts) {
    if (!a.subAccounts) {
      s.MotoMode = 0;
      s.MotoCode = a.code;
      s.MotoHojo.clear();
      builder.MotoMake();
      appendToBatch();
      continue;
    }
    QStringList subAccounts;
    {
      db::Query q(db::WWW);
      q.prepareOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                           .arg(wh::hojo_CD.sql(), wh::kTable.sql(), wh::kamoku_CD.sql()))
          .addBind(a.code)
          .execOrThrow();
      while (q.next()) subAccounts << q.value(0).toString();
    }
    // A line of the account outside its sub-accounts (imported or older data
    // without a sub-account code) would be in no printed ledger: the
    // account's own ledger, whole, then goes before its sub-account ledgers,
    // so that the line is printed and the account closes on the balance of
    // the trial balance.
    s.MotoMode = 0;
    s.MotoCode = a.code;
    s.MotoHojo.clear();
    if (builder.MotoMake().withoutSubAccount > 0) appendToBatch();
    for (const QString& hojo : subAccounts) {
      s.MotoMode = 0;
      s.MotoCode = a.code;
      s.MotoHojo = hojo;
      s.MotoFlgC = a.flgC == u"1" ? QStringLiteral("1") : QStringLiteral("0");
      builder.HojoMotoMake();
      appendToBatch();
    }
  }
  if (!db::tableExists(db::WWW, books::kTable)) books::LedgerBuilder::createTable();
  db::emptyTable(db::WWW, books::kTable);
  db::exec(db::WWW, QStringLiteral("INSERT INTO %1 SELECT * FROM %2 ORDER BY rowid")
                        .arg(w2::kTable.sql(), w2c::kTable.sql()));
  // The batch does not offer "補助科目付き科目": the ledger of an account with
  // sub-accounts is there only for lines no other ledger prints.
  Options drop = o;
  drop.withSubAccounts = 0;
  dropAccountLedgers(drop);
  t.commit();
}

namespace {

QString subAccountNameSql() {
  return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
      .arg(wh::補助科目名.sql(), wh::kTable.sql(), wh::kamoku_CD.sql(), wh::hojo_CD.sql());
}

}  // namespace

Title ledgerTitle(const QString& key) {
  std::optional<TFanc> own;
  if (!hasFanc()) own.emplace(db::AAA);
  const QString account = key.left(5);
  const QString path = Fanc().kamokumeiB(account);
  Title t;
  if (key.size() <= 5) {
    t.title = QStringLiteral("総勘定元帳　【") + path + QStringLiteral("】");
    t.code = QStringLiteral("科目コード (") + account + QStringLiteral(")");
    return t;
  }
  const QString hojo = key.mid(5);
  const QVariant name = db::scalar(db::WWW, subAccountNameSql(), {account, hojo});
  t.title = QStringLiteral("総勘定元帳　【") + path + name.toString() + QStringLiteral("】");
  t.code =
      QStringLiteral("科目コード (") + account + QStringLiteral("-") + hojo + QStringLiteral(")");
  return t;
}

QString fileTitle(const QString& key) {
  const QString account = key.left(5);
  QString name = db::scalar(db::WWW,
                            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                .arg(wk::科目名.sql(), wk::kTable.sql(), wk::code.sql()),
                            {account})
                     .toString();
  if (key.size() > 5)
    name += QStringLiteral("・") +
            db::scalar(db::WWW, subAccountNameSql(), {account, key.mid(5)}).toString();
  return QStringLiteral("総勘定元帳【") + name.trimmed() + QStringLiteral("】");
}

QString periodText(const core::OpenDataSet& ds, const core::Scope& scope) {
  return ds.dspDate(scope.from, 1) + QStringLiteral(" ") + ds.dspDate(scope.to, 2);
}

namespace {

// Every row of the ledger table, in order: read as stored (UTF-8 texts
// compared with the one above before any string is made), not through a query
// that converts every text to a string of its own first.
report::DataSet ledgerRows() {
  const QStringList fields = db::tableLayout(db::WWW, w2::kTable.name()).names();
  QStringList columns;
  for (const QString& f : fields) columns << db::quoteId(f);
  report::DataSet data(fields);
  report::DataSet::Filler fill(data);
  db::ForwardReader read(db::WWW, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                      .arg(columns.join(QStringLiteral(", ")), w2::kTable.sql()));
  db::Cell cell;
  const int width = int(fields.size());
  while (read.next()) {
    for (int i = 0; i < width; ++i) {
      if (read.isText(i)) {
        fill.addText(read.text(i));
        continue;
      }
      read.cell(i, cell);
      switch (cell.kind) {
        case db::Cell::Integer:
          fill.addInteger(cell.integer);
          break;
        case db::Cell::Real:
          fill.addReal(cell.real);
          break;
        case db::Cell::Text:  // not met: texts are taken above
          fill.addText(cell.text);
          break;
        case db::Cell::Null:
          fill.addNull();
          break;
      }
    }
  }
  return data;
}

}  // namespace

void setUp(report::Report& r, const Options& o) {
  initLedgerReports();
  if (!r.load(kTemplate)) core::failWith(r.errorString());

  report::DataSet& rows = r.setDataSet(QStringLiteral("frxDBDataset1"), ledgerRows());
  for (const QString& f : kAmountFields) rows.setAmountField(f);

  r.text(QStringLiteral("MemoEdate")).setText(periodText(o.dataSet, o.scope));
  // An export proposes the one ledger's account, or "総勘定元帳" for several.
  db::Query ledgers(db::WWW);
  ledgers.execOrThrow(QStringLiteral("SELECT COUNT(DISTINCT %1), MIN(%1) FROM %2")
                          .arg(w2::Bumonmei.sql(), w2::kTable.sql()));
  const bool one = ledgers.next() && ledgers.value(0).toInt() == 1;
  r.setDocumentName(core::printname::make(
      one ? fileTitle(ledgers.value(1).toString()) : QStringLiteral("総勘定元帳"),
      o.scope.department.name, o.scope.from, o.scope.to));
  r.text(QStringLiteral("Memohoujinmei")).setText(o.dataSet.houjinMei);
  r.text(QStringLiteral("MemoBumonmei")).setText(o.scope.department.name);

  for (const QString& name : kDepartmentColumn) r.text(name).setVisible(o.departmentColumn == 0);
  report::Band& header = r.band(QStringLiteral("GroupHeader1"));
  header.setStartNewPage(!o.noPageBreak);
  // Two-sided printing: each ledger begins on the front of a sheet. Without
  // page breaks the ledgers run on, and there is no sheet to begin.
  header.setStartOnOddPage(o.duplex && !o.noPageBreak);
  r.text(QStringLiteral("SysMemo1")).setVisible(o.pageNumbers == 0);

  // Each ledger's pages carry its title: the header prints with the ledger's
  // first row, and again with the row at the top of each further page.
  auto titles = std::make_shared<QHash<QString, Title>>();
  r.onBeforePrint(QStringLiteral("GroupHeader1"), [&r, titles](const report::Row& row) {
    const QString key = row[w2::Bumonmei.name()].toString();
    auto it = titles->constFind(key);
    if (it == titles->cend()) it = titles->insert(key, ledgerTitle(key));
    r.text(QStringLiteral("MemoTitle")).setText(it->title);
    r.text(QStringLiteral("MemokamokuCD")).setText(it->code);
  });

  const QColor grey = QColor(0xE0, 0xE0, 0xE0);
  r.onBeforePrint(QStringLiteral("MasterData1"), [&r, grey](const report::Row& row) {
    // Month subtotals are shaded.
    r.shape(QStringLiteral("Shape1"))
        .setFill(row[w2::Flg.name()].toInt() == 1 ? grey : QColor(Qt::white));
    const QVariant voucher = row[w2::Denpyou_No.name()];
    r.text(QStringLiteral("memoDenpyouNo"))
        .setText(voucher.isNull() ? QString()
                                  : voucher.toString() + QStringLiteral("-") +
                                        row[w2::Sub_No.name()].toString());
    for (qsizetype i = 0; i < kAmountFields.size(); ++i) {
      const qint64 raw = row[kAmountFields[i]].toLongLong();
      const bool large = raw > kLargeYen * Amount::kScale || raw < -kLargeYen * Amount::kScale;
      r.text(kAmountObjects[i]).setFontSize(large ? kLargeAmountSize : kAmountSize);
    }
  });
}

}  // namespace books::ledgerprint
