#include "core/storage/TableMaker.h"

#include <QFile>
#include <QHash>
#include <array>
#include <functional>
#include <initializer_list>
#include <utility>

#include "core/services/Ui.h"
#include "core/storage/LoginStore.h"
#include "core/storage/WorkJournalTable.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/AAA_Mkamoku2.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_head.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/AAA_kamoku2.h"
#include "core/tables/AAA_syohizei.h"
#include "core/tables/AAA_zaisan.h"
#include "core/tables/HM_HeadM.h"
#include "core/tables/HM_PathRec.h"
#include "core/tables/HM_Regist.h"
#include "core/tables/WWW_BUMON.h"
#include "core/tables/WWW_Mkamoku.h"
#include "core/tables/WWW_TEKIYOU.h"
#include "core/tables/WWW_head.h"
#include "core/tables/WWW_kamoku.h"
#include "core/tables/WWW_kamoku2.h"
#include "core/tables/Work_WTBL2.h"
#include "core/tables/Work_WTBL2C.h"
#include "core/tables/Work_WTBL9_general.h"
#include "core/tables/Work_WTBL9a.h"
#include "core/tables/Work_WTBL9b_general.h"
#include "platform/db/Db.h"

using namespace core;

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initSqlResources() { Q_INIT_RESOURCE(core_resources); }

namespace {

namespace tb = core::tables;
namespace aaa = core::tables::aaa;
namespace www = core::tables::www;
namespace hm = core::tables::hm;

QString resourceText(const QString& name) {
  static const bool initialised = (initSqlResources(), true);
  Q_UNUSED(initialised);
  QFile file(QStringLiteral(":/sql/") + name);
  if (!file.open(QIODevice::ReadOnly))
    throw db::DbError(QStringLiteral("missing resource %1").arg(name));
  return QString::fromUtf8(file.readAll());
}

// What the checks of an opening ask of a connection's tables, answered from
// one look at the tables of its own file (a score of questions, each a few
// statements otherwise); a table not there is looked for in the attached
// files as db::tableExists does. Read again after anything changes a table.
class Tables {
 public:
  explicit Tables(const QString& connection) : connection_(connection) { reload(); }

  const QString& connection() const { return connection_; }

  void reload() {
    main_.clear();
    for (db::TableLayout& l : db::mainTableLayouts(connection_)) {
      const QString key = folded(l.table);
      main_.insert(key, std::move(l));
    }
  }

  // In the connection's own file (where db::schemaOf finds it first).
  bool inMain(const QString& table) const { return main_.contains(folded(table)); }
  bool exists(const QString& table) const {
    return inMain(table) || db::tableExists(connection_, table);
  }
  // The table is there without the column.
  bool lacks(const QString& table, const QString& column) const {
    if (const auto it = main_.constFind(folded(table)); it != main_.cend()) return !it->has(column);
    return db::tableExists(connection_, table) && !db::hasColumn(connection_, table, column);
  }
  // Declared width of a text column; 0 when missing or not text.
  int width(const QString& table, const QString& column) const {
    if (const auto it = main_.constFind(folded(table)); it != main_.cend())
      return it->textWidth(column);
    return db::columnWidth(connection_, table, column);
  }

 private:
  // Names as SQLite compares them: ASCII letters without case.
  static QString folded(const QString& name) {
    QString f = name;
    for (QChar& ch : f)
      if (ch >= u'A' && ch <= u'Z') ch = QChar(ch.unicode() + (u'a' - u'A'));
    return f;
  }

  QString connection_;
  QHash<QString, db::TableLayout> main_;
};

struct RebuildRule {
  QString table;
  std::function<bool(const Tables& tables)> due;
};

RebuildRule without(const QString& table, const QString& column) {
  return {table, [=](const Tables& t) { return t.lacks(table, column); }};
}

RebuildRule widthOf(const QString& table, const QString& column, std::initializer_list<int> w) {
  const QList<int> widths(w);
  return {table, [=](const Tables& t) { return widths.contains(t.width(table, column)); }};
}

void applyRebuilds(Tables& tables, const QString& script, const QList<RebuildRule>& rules) {
  for (const RebuildRule& rule : rules) {
    if (!rule.due(tables)) continue;
    TMakeTable::rebuild(tables.connection(), rule.table, script);
    tables.reload();
  }
}

// The journal's indexes of the script that a data set from before them lacks
// (they serve the voucher list and the voucher numbers).
void addJournalIndexes(const Tables& tables, const QString& script) {
  const QString& connection = tables.connection();
  if (!tables.exists(aaa::denpyou1::kTable.name())) return;
  for (const QString& line : script.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String(R"(CREATE INDEX IF NOT EXISTS "denpyou1_)")))
      db::exec(connection, line.trimmed());
  }
}

// Adds columns to a table, all or none.
void addColumns(const QString& connection, const QString& table, const QStringList& columns,
                const QString& declaredType) {
  db::Transaction tx(connection);
  for (const QString& column : columns) db::addColumn(connection, table, column, declaredType);
  tx.commit();
}

// The data set's and the work folder's `head` have one layout.
namespace head = core::tables::aaa::head;
static_assert(head::kTable.plain == www::head::kTable.plain &&
              head::PM6.plain == www::head::PM6.plain);

const QStringList kHeadPm6To10 =
    tb::names(std::array{head::PM6, head::PM7, head::PM8, head::PM9, head::PM10});

// `head` without PM6 gets PM6 to PM10; a failure is shown with the given text
// and the opening goes on.
void addHeadPmColumns(Tables& tables, const QString& failureText) {
  if (!tables.lacks(head::kTable.name(), head::PM6.name())) return;
  try {
    addColumns(tables.connection(), head::kTable.name(), kHeadPm6To10, QStringLiteral("INTEGER"));
  } catch (const db::DbError&) {
    ui().information(failureText);
  }
  tables.reload();
}

// The consumption-tax classes, when the table is empty.
void seedSyohizei(const QString& connection) {
  namespace zei = core::tables::aaa::syohizei;
  const QString table = zei::kTable.name();
  if (db::scalar(connection, QStringLiteral("SELECT COUNT(*) FROM %1").arg(db::quoteId(table)))
          .toInt() > 0)
    return;
  static const QStringList columns = tb::names(std::array{
      zei::zeiID, zei::zeimei, zei::zeiritu, zei::kubun, zei::P1, zei::P2, zei::P3, zei::P4});
  db::Transaction tx(connection);
  db::BatchInsert insert(connection, table, columns);
  for (const QString& line :
       resourceText(QStringLiteral("syohizei.csv")).split(QLatin1Char('\n'))) {
    const QString row = line.trimmed();
    if (row.isEmpty() || row.startsWith(QLatin1Char('#'))) continue;
    const QStringList fields = row.split(QLatin1Char(','));
    if (fields.size() != columns.size())
      throw db::DbError(QStringLiteral("malformed seed row: %1").arg(row));
    QVariantList values;
    for (const QString& f : fields) values << f;
    insert.add(values);
  }
  tx.commit();
}

// 建物貸借料 is the old spelling of 建物賃借料: names that contain it get every
// 貸借料 replaced; other names that merely contain 貸借料 are left alone.
void fixChartNames(const Tables& tables) {
  const QString& connection = tables.connection();
  const std::array<std::pair<tb::Table, tb::Column>, 2> charts{
      {{aaa::kamoku::kTable, aaa::kamoku::科目名}, {aaa::kamoku2::kTable, aaa::kamoku2::科目名}}};
  for (const auto& [table, column] : charts) {
    if (!tables.exists(table.name())) continue;
    // Written only where a name is to change: an opening writes nothing
    // otherwise.
    const QString old = QStringLiteral("建物貸借料");
    if (!db::scalar(connection,
                    QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE instr(%2, ?) > 0)")
                        .arg(table.sql(), column.sql()),
                    {old})
             .toBool())
      continue;
    db::exec(connection,
             QStringLiteral("UPDATE %1 SET %2 = replace(%2, ?, ?) WHERE instr(%2, ?) > 0")
                 .arg(table.sql(), column.sql()),
             {QStringLiteral("貸借料"), QStringLiteral("賃借料"), old});
  }
}

}  // namespace

QString TMakeTable::MakeHeadM() { return resourceText(QStringLiteral("MakeHeadM.sql")); }
QString TMakeTable::MakeTableA() { return resourceText(QStringLiteral("MakeTableA.sql")); }
QString TMakeTable::MakeTableW() { return resourceText(QStringLiteral("MakeTableW.sql")); }
QString TMakeTable::MakeTableJ() { return resourceText(QStringLiteral("MakeTableJ.sql")); }

QStringList TMakeTable::scriptTables(const QString& script) {
  QStringList tables;
  for (const QString& statement : db::splitScript(script)) {
    const db::StatementInfo info = db::analyzeStatement(statement);
    if (info.kind == db::StatementInfo::CreateTable) tables << info.table;
  }
  return tables;
}

bool TMakeTable::rebuild(const QString& connection, const QString& table, const QString& script) {
  const db::RebuildResult result = db::rebuildTable(connection, table, script);
  if (!result.ok) {
    ui().error(QStringLiteral("テーブル「%1」を新しい形式に変更できませんでした。\n%2")
                   .arg(table, result.error));
    return false;
  }
  for (const QString& column : result.refusedColumns)
    ui().information(
        QStringLiteral("テーブル「%1」の項目「%2」に移せない値がありました。").arg(table, column));
  return true;
}

void TMakeTable::MkheadM() {
  const QString& c = db::HM;
  const QString script = MakeHeadM();
  db::runScript(c, script);
  Tables tables(c);
  // Folder names were 100 bytes wide: a longer one was cut when stored.
  applyRebuilds(tables, script,
                {without(hm::HeadM::kTable.name(), hm::HeadM::PathName3.name()),
                 widthOf(hm::HeadM::kTable.name(), hm::HeadM::PathName1.name(), {100}),
                 widthOf(hm::PathRec::kTable.name(), hm::PathRec::データパス名.name(), {100}),
                 widthOf(hm::Regist::kTable.name(), hm::Regist::S1.name(), {50})});
  // The login's password hashes, added to a HeadM from before them.
  QStringList hashes;
  for (const QString& column : core::all)
    if (tables.lacks(hm::HeadM::kTable.name(), column)) hashes << column;
  if (!hashes.isEmpty()) addColumns(c, hm::HeadM::kTable.name(), hashes, core::declaredType);
}

void TMakeTable::MkTableA(const QString& connection) {
  const QString& c = connection;
  const QString script = MakeTableA();
  Tables tables(c);
  for (const QString& table : scriptTables(script)) {
    if (!tables.exists(table)) {
      db::runScript(c, script);
      tables.reload();
      break;
    }
  }
  const QString head = aaa::head::kTable.name();
  applyRebuilds(
      tables, script,
      {without(aaa::Mkamoku::kTable.name(), aaa::Mkamoku::SNo.name()),
       without(aaa::kamoku::kTable.name(), aaa::kamoku::SNo.name()),
       without(aaa::kamoku2::kTable.name(), aaa::kamoku2::FlgI.name()),
       widthOf(head, aaa::head::職印１.name(), {6, 8}),
       without(aaa::BUMON::kTable.name(), aaa::BUMON::S5.name()),
       without(aaa::zaisan::kTable.name(), aaa::zaisan::kin1.name()),
       widthOf(head, aaa::head::法人名.name(), {40}), without(head, aaa::head::image1.name())});
  addHeadPmColumns(tables, QStringLiteral("AAA"));
  addJournalIndexes(tables, script);
  seedSyohizei(c);
  struct Marks {
    tb::Table table;
    tb::Column m, n, p;
  };
  for (const Marks& t :
       {Marks{aaa::kamoku::kTable, aaa::kamoku::FlgM, aaa::kamoku::FlgN, aaa::kamoku::FlgP},
        Marks{aaa::kamoku2::kTable, aaa::kamoku2::FlgM, aaa::kamoku2::FlgN, aaa::kamoku2::FlgP},
        Marks{aaa::Mkamoku::kTable, aaa::Mkamoku::FlgM, aaa::Mkamoku::FlgN, aaa::Mkamoku::FlgP},
        Marks{aaa::Mkamoku2::kTable, aaa::Mkamoku2::FlgM, aaa::Mkamoku2::FlgN,
              aaa::Mkamoku2::FlgP}}) {
    if (tables.lacks(t.table.name(), t.m.name())) {
      addColumns(c, t.table.name(), {t.m.name(), t.n.name(), t.p.name()},
                 QStringLiteral("INTEGER"));
      tables.reload();
    }
  }
  fixChartNames(tables);
}

void TMakeTable::MkTableW() {
  const QString& c = db::WWW;
  // One commit for the whole of it: the work file is synced at each commit,
  // and the opening would otherwise pay for three.
  db::Transaction tx(c);
  db::dropTable(c, www::kamoku::kTable.name());
  db::dropTable(c, www::kamoku2::kTable.name());
  // The ledgers' and the consumption tax's rows are kept in the scratch file;
  // an older work file's own tables of their names would hide it (the bare
  // names find work.db's first).
  Tables tables(c);
  for (const QString& table :
       {tb::work::WTBL2::kTable.name(), tb::work::WTBL2C::kTable.name(),
        tb::work::WTBL9a::kTable.name(), tb::work::WTBL9b_general::kTable.name(),
        tb::work::WTBL9_general::kTable.name()})
    if (tables.inMain(table)) db::dropTable(c, table);
  workjournaltable::ensure();
  const QString script = MakeTableW();
  db::runScript(c, script);
  tables.reload();
  const QString head = www::head::kTable.name();
  applyRebuilds(
      tables, script,
      {without(www::TEKIYOU::kTable.name(), www::TEKIYOU::BMNFlg.name()),
       widthOf(head, www::head::職印１.name(), {6, 8}),
       widthOf(head, www::head::法人名.name(), {40}), without(head, www::head::image1.name()),
       without(www::Mkamoku::kTable.name(), www::Mkamoku::SNo.name()),
       without(www::BUMON::kTable.name(), www::BUMON::S5.name())});
  addHeadPmColumns(tables, QStringLiteral("WWW 2017-07-23"));
  tx.commit();
}
