/*
 * Snapshots the data set's change stamp, the work journal file's change counter and a SHA-1 digest
 * of the rows of each work-connection table except the scratch tables. Two snapshots compare equal
 * when none of these differ.
 */
#include "books/ComputedState.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSqlRecord>
#include <QStringList>

#include "platform/db/Db.h"
#include "platform/db/FileStamp.h"

namespace books {

namespace {

// The entry screen's own work tables: the voucher being typed, the journal
// search's rows, the recent accounts and descriptions, the templates.
bool scratch(const QString& table) {
  static const QStringList names{QStringLiteral("wkdenpyo"), QStringLiteral("wdenpyo"),
                                 QStringLiteral("WKTBL0"),   QStringLiteral("WKTBL1"),
                                 QStringLiteral("TEKIYOU"),  QStringLiteral("DMem"),
                                 QStringLiteral("DMemH")};
  return names.contains(table, Qt::CaseInsensitive);
}

}  // namespace

ComputedState ComputedState::now() {
  ComputedState s;
  s.dataSet = db::changeStamp(db::AAA);
  // With the work connection closed, only the stamp is set; journal and workTables stay empty.
  if (!db::isOpen(db::WWW)) return s;
  const QString folder = db::folderOf(db::WWW);
  if (!folder.isEmpty()) s.journal = db::changeCounter(QDir(folder).filePath(db::kJournalFile));
  QCryptographicHash hash(QCryptographicHash::Sha1);
  for (const QString& table : db::tableNames(db::WWW)) {
    if (scratch(table)) continue;
    // The table name goes into the digest before its rows, so rows cannot pass from one table to
    // another unseen.
    hash.addData(table.toUtf8());
    db::Query q(db::WWW);
    q.prepareOrThrow(QStringLiteral("SELECT * FROM main.%1").arg(db::quoteId(table)));
    q.execOrThrow();
    const int columns = q.record().count();
    while (q.next()) {
      for (int c = 0; c < columns; ++c) {
        const QVariant v = q.value(c);
        // Each value is hashed with its type (or -1 for null) and separator bytes, so a null
        // differs from an empty text and an integer 1 from the text "1".
        const QByteArray kind = QByteArray::number(v.isNull() ? -1 : v.typeId());
        hash.addData(kind);
        hash.addData(QByteArrayView("\x1f", 1));
        if (v.typeId() == QMetaType::QByteArray)
          hash.addData(v.toByteArray());
        else if (!v.isNull())
          hash.addData(v.toString().toUtf8());
        hash.addData(QByteArrayView("\x1e", 1));
      }
      hash.addData(QByteArrayView("\x1d", 1));
    }
  }
  s.workTables = hash.result();
  return s;
}

}  // namespace books
