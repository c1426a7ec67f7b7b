#include "masters/DepartmentExchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

#include "core/DataFileCheck.h"
#include "core/DataLockStore.h"
#include "core/SilentAbort.h"
#include "core/TDM.h"
#include "core/TableCsv.h"
#include "core/U_MakeTable.h"
#include "core/Ui.h"
#include "platform/db/Db.h"

namespace masters {

namespace {

const QString kWrongFolder =
    QStringLiteral("データパス名の設定が間違っていますので、この処理は中止します。");
const QString kBadPath = QStringLiteral("パス名が不正であるので、実行できません。");
const QString kJournal = QStringLiteral("denpyou1");

// A refusal found while copying: shown after everything was rolled back.
struct Stop : std::runtime_error {
  explicit Stop(const QString& text) : std::runtime_error("stop"), message(text) {}
  QString message;
};

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

// A path with its existing part resolved (links, ".", ".."), and what does not
// exist yet appended as written.
QString canonical(const QString& absolutePath) {
  QString existing = QDir::fromNativeSeparators(absolutePath);
  while (existing.size() > 1 && existing.endsWith(u'/')) existing.chop(1);
  QStringList rest;
  while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
    const QFileInfo info(existing);
    rest.prepend(info.fileName());
    const QString parent = info.path();
    if (parent == existing) break;
    existing = parent;
  }
  QString out = QFileInfo(existing).canonicalFilePath();
  if (out.isEmpty()) out = QDir::cleanPath(existing);
  for (const QString& part : rest) out = QDir::cleanPath(out + u'/' + part);
  return out;
}

bool samePath(const QString& a, const QString& b) {
  return !a.isEmpty() && a.compare(b, kPathCase) == 0;
}

QString placeholders(int n) {
  QStringList marks;
  for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
  return marks.join(QStringLiteral(", "));
}

QVariantList values(const QList<int>& codes) {
  QVariantList out;
  for (int c : codes) out << c;
  return out;
}

// Keys (SNo, Sub_No) of the journal lines of the departments on a connection.
QSet<QPair<qint64, qint64>> lineKeys(const QString& connection, const QList<int>& departments) {
  QSet<QPair<qint64, qint64>> keys;
  db::Query q(connection);
  q.prepareOrThrow(QStringLiteral("SELECT \"SNo\", \"Sub_No\" FROM \"denpyou1\" WHERE \"FlgT\" IN "
                                  "(%1)")
                       .arg(placeholders(int(departments.size()))))
      .bindAll(values(departments))
      .execOrThrow();
  while (q.next()) keys.insert({q.value(0).toLongLong(), q.value(1).toLongLong()});
  return keys;
}

// Voucher numbers of the lines of `connection` outside the departments whose
// keys are among `keys`: a copy of those keys would overwrite or collide with
// them.
QList<qint64> collisions(const QString& connection, const QList<int>& departments,
                         const QSet<QPair<qint64, qint64>>& keys) {
  QSet<qint64> numbers;
  if (keys.isEmpty() || !db::tableExists(connection, kJournal)) return {};
  db::Query q(connection);
  q.prepareOrThrow(QStringLiteral("SELECT \"SNo\", \"Sub_No\" FROM \"denpyou1\" WHERE \"FlgT\" "
                                  "IS NULL OR \"FlgT\" NOT IN (%1)")
                       .arg(placeholders(int(departments.size()))))
      .bindAll(values(departments))
      .execOrThrow();
  while (q.next()) {
    const QPair<qint64, qint64> key{q.value(0).toLongLong(), q.value(1).toLongLong()};
    if (keys.contains(key)) numbers.insert(key.first);
  }
  QList<qint64> out(numbers.begin(), numbers.end());
  std::sort(out.begin(), out.end());
  return out;
}

// Refuses a department whose amounts on `connection` lie beyond the limit
// every input keeps (either sign, the stored units compared as they are).
void refuseBeyondLimit(const QString& connection, const QString& name, const QString& column,
                       const QList<int>& departments) {
  QStringList beyond;
  for (const db::ColumnInfo& c : db::tableLayout(connection, name).columns)
    if (c.kind == db::ColumnKind::Money)
      beyond << QStringLiteral("%1 > ? OR %1 < ?").arg(db::quoteId(c.name));
  if (beyond.isEmpty()) return;
  QVariantList binds = values(departments);
  for (qsizetype i = 0; i < beyond.size(); ++i) binds << Amount::kLimitRaw << -Amount::kLimitRaw;
  db::Query q(connection);
  q.prepareOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3) AND (%4) ORDER BY %1 LIMIT 1")
                       .arg(db::quoteId(column), db::quoteId(name),
                            placeholders(int(departments.size())),
                            beyond.join(QStringLiteral(" OR "))))
      .bindAll(binds)
      .execOrThrow();
  if (q.next())
    throw Stop(QStringLiteral("入力元のデータの部門 %1 に、%2 円を超える金額があります（%3）。"
                              "\nこの処理は中止します。")
                   .arg(q.value(0).toString(), Amount::fromYen(Amount::kLimitYen).display(), name));
}

void refuseCollisions(const QList<qint64>& numbers) {
  if (numbers.isEmpty()) return;
  QStringList shown;
  for (int i = 0; i < numbers.size() && i < 20; ++i) shown << QString::number(numbers[i]);
  if (numbers.size() > 20) shown << QStringLiteral("…");
  throw Stop(QStringLiteral("伝票番号が、マークを付けていない部門の仕訳と重なっていますので、"
                            "この処理は中止します。\n伝票番号：") +
             shown.join(QStringLiteral("、")));
}

core::TableRef table(const QString& connection, const QString& name) {
  core::TableRef ref;
  ref.connection = connection;
  ref.table = name;
  ref.createScript = TMakeTable::MakeTableA();
  return ref;
}

// The rows of one department. As a destination it only receives updates of
// the rows it already has.
core::TableRef rowsOf(const QString& connection, const QString& name, const QString& column,
                      int code) {
  core::TableRef ref = table(connection, name);
  ref.filter = db::quoteId(column) + QStringLiteral(" = ?");
  ref.filterValues = {code};
  return ref;
}

// Runs the copy; a refusal, an engine error or a copy routine's own failure
// (already shown) gives Failed after the transactions inside rolled back.
template <class Body>
DepartmentExchange::Result guarded(Body&& body) {
  try {
    body();
    return DepartmentExchange::Result::Done;
  } catch (const Stop& s) {
    core::ui().warning(s.message);
    return DepartmentExchange::Result::Refused;
  } catch (const db::DbError& e) {
    core::ui().error(core::engineErrorText(e.message()));
  } catch (const core::SilentAbort&) {
    // The copy routine has shown why.
  }
  return DepartmentExchange::Result::Failed;
}

// The data file of another folder may be used: missing (export only) or sound.
bool usableFile(const QString& folder, bool mayBeMissing) {
  const QString file = QDir(folder).filePath(db::fileNameOf(db::AAA));
  const core::Check check = core::inspect(file, QStringLiteral("head"));
  if (check.verdict == core::Verdict::Sound) return true;
  if (check.verdict == core::Verdict::Missing) {
    if (mayBeMissing) return true;
    core::ui().warning(
        QStringLiteral("指定したフォルダにデータがありませんので、実行できません。\n%1")
            .arg(folder));
    return false;
  }
  core::ui().warning(core::refusalText(check, file, false));
  return false;
}

}  // namespace

DepartmentExchange::DepartmentExchange(TDM& dm) : dm_(dm) {}

bool DepartmentExchange::locked() const { return dm_.writeLocked(); }

void DepartmentExchange::markTotalRow() {
  if (locked()) return;
  db::exec(db::AAA, QStringLiteral("UPDATE \"BUMON\" SET \"F15\" = 1 WHERE \"code\" = 0"));
}

QString DepartmentExchange::savedFolder() const {
  const QSqlRecord r = dm_.HeadM();
  return r.contains(QStringLiteral("PathName3")) ? r.value(QStringLiteral("PathName3")).toString()
                                                 : QString();
}

void DepartmentExchange::saveFolder(const QString& text) {
  dm_.writeHeadM({{QStringLiteral("PathName3"), text}});
}

bool DepartmentExchange::isOwnFolder(const QString& folder) const {
  const QString typed = canonical(QDir(dm_.HomeDir).absoluteFilePath(folder));
  const QString dataFile = db::database(db::AAA).databaseName();
  QStringList own{canonical(QFileInfo(dataFile).absolutePath()),
                  canonical(QDir(dm_.HomeDir).absolutePath()),
                  canonical(QDir(dm_.HomeDir).absoluteFilePath(dm_.DataPathName)),
                  canonical(QDir(dm_.HomeDir).absoluteFilePath(dm_.WorkDir))};
  for (const QString& o : own)
    if (samePath(typed, o)) return true;
  // A data file that is the open one under another name (a link to it).
  const QString typedFile =
      QFileInfo(QDir(typed).filePath(db::fileNameOf(db::AAA))).canonicalFilePath();
  return samePath(typedFile, QFileInfo(dataFile).canonicalFilePath());
}

std::optional<QString> DepartmentExchange::checkedFolder(const QString& text) const {
  if (text.trimmed().isEmpty()) {
    core::ui().warning(kBadPath);
    return std::nullopt;
  }
  const QString folder = db::folderPath(text.trimmed());
  if (isOwnFolder(folder)) {
    core::ui().warning(kWrongFolder);
    return std::nullopt;
  }
  return QDir(dm_.HomeDir).absoluteFilePath(folder);
}

DepartmentExchange::Result DepartmentExchange::exportDepartments(const QString& folderText,
                                                                 const QList<int>& marked) {
  if (core::ui().ask(
          {QStringLiteral("マークを付けた部門のデータを　指定したデータフォルダに出力します。"),
           core::QuestionIcon::Warning, core::Buttons::YesNoCancel,
           core::Question::keepsData(core::Buttons::YesNoCancel)}) != core::Answer::Yes)
    return Result::Cancelled;
  const std::optional<QString> folder = checkedFolder(folderText);
  if (!folder) return Result::Refused;
  if (!QFileInfo(*folder).isDir()) {
    if (core::ui().ask({QStringLiteral("指定したデータフォルダが無いので作成します。"),
                        core::QuestionIcon::Warning, core::Buttons::YesNoCancel}) !=
        core::Answer::Yes)
      return Result::Cancelled;
    if (!QDir().mkpath(*folder)) {
      core::ui().error(QStringLiteral("フォルダ「%1」を作成できません。").arg(*folder));
      return Result::Failed;
    }
    // Now that it exists, links and ".." in it resolve.
    if (isOwnFolder(*folder)) {
      core::ui().warning(kWrongFolder);
      return Result::Refused;
    }
  }
  if (!usableFile(*folder, true)) return Result::Refused;
  const QString targetFile = QDir(*folder).filePath(db::fileNameOf(db::AAA));
  const bool newFile = !QFileInfo::exists(targetFile);

  QString error;
  db::FolderConnection target =
      db::FolderConnection::open(*folder, db::FolderConnection::ReadWrite, &error);
  if (!target.isOpen()) {
    core::ui().error(core::engineErrorText(error));
    return Result::Failed;
  }
  const QString to = target.name();
  if (db::tableExists(to, u"LockF") && core::DataLockStore(to).read().locked) {
    core::ui().warning(QStringLiteral("出力先のデータはロックされていますので、出力できません。"));
    return Result::Refused;
  }
  QList<int> departments{0};
  for (int code : marked)
    if (code > 0 && !departments.contains(code)) departments << code;
  const QList<int> chosen = departments.mid(1);

  const Result result = guarded([&] {
    db::Transaction tx(to);
    TableCopy(table(db::AAA, QStringLiteral("hojokamoku")), table(to, QStringLiteral("hojokamoku")),
              2);
    TableCopy(table(db::AAA, QStringLiteral("kamoku")), table(to, QStringLiteral("kamoku")), 1);
    TableCopy(table(db::AAA, QStringLiteral("kamoku2")), table(to, QStringLiteral("kamoku2")), 1);
    // Departments without their passwords.
    core::TableRef bumon = table(db::AAA, QStringLiteral("BUMON"));
    for (const QString& name : db::tableLayout(db::AAA, u"BUMON").names())
      if (name.compare(QStringLiteral("F2"), Qt::CaseInsensitive) != 0)
        bumon.fields.append({name, {}});
    TableCopy(bumon, table(to, QStringLiteral("BUMON")), 1);
    TableCopy(table(db::AAA, QStringLiteral("head")), table(to, QStringLiteral("head")), 0);

    if (!chosen.isEmpty()) {
      // The chosen departments' lines of the target are replaced: no line of
      // another department there may carry the key of a line copied.
      if (db::tableExists(to, kJournal)) {
        db::exec(to,
                 QStringLiteral("DELETE FROM \"denpyou1\" WHERE \"FlgT\" IN (%1)")
                     .arg(placeholders(int(chosen.size()))),
                 values(chosen));
      }
      refuseCollisions(collisions(to, chosen, lineKeys(db::AAA, chosen)));
    }
    for (int k : chosen) {
      const auto copy = [&](const char* name, const char* column, int mode) {
        TableCopy(rowsOf(db::AAA, QLatin1String(name), QLatin1String(column), k),
                  table(to, QLatin1String(name)), mode);
      };
      copy("Mkamoku", "B_ID", 2);
      copy("Mkamoku2", "B_ID", 2);
      copy("Mhojokamoku", "B_ID", 3);
      copy("denpyou1", "FlgT", 2);
    }

    // Departments not chosen keep only their code.
    QStringList blank;
    for (const QString& name : db::tableLayout(to, u"BUMON").names())
      if (name.compare(QStringLiteral("code"), Qt::CaseInsensitive) != 0)
        blank << db::quoteId(name) + QStringLiteral(" = NULL");
    db::exec(to,
             QStringLiteral("UPDATE \"BUMON\" SET %1 WHERE \"code\" NOT IN (%2)")
                 .arg(blank.join(QStringLiteral(", ")), placeholders(int(departments.size()))),
             values(departments));
    db::exec(to,
             QStringLiteral("UPDATE \"BUMON\" SET \"F15\" = 1 WHERE \"code\" IN (%1)")
                 .arg(placeholders(int(departments.size()))),
             values(departments));
    tx.commit();
  });
  if (result != Result::Done && newFile) {
    // Nothing was copied: the file made for it would later read as a foreign one.
    target.close();
    QFile::remove(targetFile);
  }
  return result;
}

DepartmentExchange::Result DepartmentExchange::importDepartments(const QString& folderText,
                                                                 const QList<int>& marked) {
  if (core::ui().ask(
          {QStringLiteral("マークを付けた部門のデータを 指定したデータフォルダから入力します。"),
           core::QuestionIcon::Warning, core::Buttons::YesNoCancel,
           core::Question::keepsData(core::Buttons::YesNoCancel)}) != core::Answer::Yes)
    return Result::Cancelled;
  if (locked()) {
    core::ui().warning(TDM::dataLockedText());
    return Result::Locked;
  }
  const std::optional<QString> folder = checkedFolder(folderText);
  if (!folder) return Result::Refused;
  if (!usableFile(*folder, false)) return Result::Refused;
  QString error;
  db::FolderConnection source =
      db::FolderConnection::open(*folder, db::FolderConnection::ReadOnly, &error);
  if (!source.isOpen()) {
    core::ui().error(core::engineErrorText(error));
    return Result::Failed;
  }
  const QString from = source.name();
  QList<int> chosen;
  for (int code : marked)
    if (code > 0 && !chosen.contains(code)) chosen << code;
  if (chosen.isEmpty()) return Result::Done;

  const Result result = guarded([&] {
    for (const char* name : {"Mkamoku", "Mkamoku2", "Mhojokamoku", "denpyou1"}) {
      if (!db::tableExists(from, QString::fromLatin1(name)))
        throw Stop(
            QStringLiteral("入力元のデータにテーブル %1 がありません。").arg(QLatin1String(name)));
    }
    refuseCollisions(collisions(db::AAA, chosen, lineKeys(from, chosen)));
    for (const char* name : {"Mkamoku", "Mkamoku2", "Mhojokamoku"})
      refuseBeyondLimit(from, QLatin1String(name), QStringLiteral("B_ID"), chosen);
    refuseBeyondLimit(from, kJournal, QStringLiteral("FlgT"), chosen);
    db::Transaction tx(db::AAA);
    for (int k : chosen) {
      // Only the rows the open data set has are overwritten.
      const auto copy = [&](const char* name, int mode) {
        TableCopy(rowsOf(from, QLatin1String(name), QStringLiteral("B_ID"), k),
                  rowsOf(db::AAA, QLatin1String(name), QStringLiteral("B_ID"), k), mode);
      };
      copy("Mkamoku", 2);
      copy("Mkamoku2", 2);
      copy("Mhojokamoku", 3);
    }
    db::exec(db::AAA,
             QStringLiteral("DELETE FROM \"denpyou1\" WHERE \"FlgT\" IN (%1)")
                 .arg(placeholders(int(chosen.size()))),
             values(chosen));
    for (int k : chosen)
      TableCopy(rowsOf(from, kJournal, QStringLiteral("FlgT"), k), table(db::AAA, kJournal), 2);
    tx.commit();
  });
  if (result != Result::Done) return result;

  // Lines whose accounts the open chart does not have are not posted anywhere.
  QStringList missing;
  db::Query q(db::AAA);
  q.prepareOrThrow(
       QStringLiteral("SELECT DISTINCT c FROM (SELECT \"Lcode\" AS c FROM \"denpyou1\" WHERE "
                      "\"FlgT\" IN (%1) UNION SELECT \"Rcode\" FROM \"denpyou1\" WHERE \"FlgT\" "
                      "IN (%1)) WHERE c IS NOT NULL AND c <> '' AND c NOT IN (SELECT \"code\" "
                      "FROM \"kamoku\" WHERE \"code\" IS NOT NULL) ORDER BY c")
           .arg(placeholders(int(chosen.size()))))
      .bindAll(values(chosen) + values(chosen))
      .execOrThrow();
  while (q.next()) missing << q.value(0).toString();
  if (!missing.isEmpty())
    core::ui().warning(
        QStringLiteral("入力した仕訳に、この会計の勘定科目にない科目コードがあります。"
                       "\n勘定科目設定で追加するまで、これらの仕訳は集計されません。\n") +
        missing.join(QStringLiteral("、")));
  return Result::Done;
}

}  // namespace masters
