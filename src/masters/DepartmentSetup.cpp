#include "masters/DepartmentSetup.h"

#include <QStringList>

#include "core/TDM.h"
#include "core/TemplateCharts.h"
#include "core/Ui.h"
#include "masters/DepartmentStructure.h"
#include "platform/db/Db.h"

namespace masters {

DepartmentSetup::DepartmentSetup(TDM& dm) : dm_(dm) {}

void DepartmentSetup::cleanUp(bool newTable) {
  if (dm_.DataLock == 1) return;
  db::Transaction tx(db::AAA);
  if (newTable) {
    db::exec(db::AAA, QStringLiteral("DELETE FROM BUMON WHERE code > 0 AND F4 IS NULL AND "
                                     "(Bumonmei IS NULL OR Bumonmei = '')"));
    QList<int> codes;
    db::Query q(db::AAA);
    q.execOrThrow(QStringLiteral("SELECT code FROM BUMON WHERE code > 0 ORDER BY code"));
    while (q.next()) codes << q.value(0).toInt();
    // Ascending: each new code is at most the old one and already free.
    for (int i = 0; i < codes.size(); ++i)
      if (codes[i] != i + 1)
        db::exec(db::AAA, QStringLiteral("UPDATE BUMON SET code = ? WHERE code = ?"),
                 {i + 1, codes[i]});
  }
  if (db::scalar(db::AAA, QStringLiteral("SELECT count(*) FROM BUMON WHERE code > 0")).toInt() == 0)
    db::exec(db::AAA, QStringLiteral("INSERT INTO BUMON (code) VALUES (1)"));
  DepartmentStructure(dm_).checkAnbunwari();
  tx.commit();
}

std::optional<int> DepartmentSetup::departmentWithoutLevel() const {
  const QVariant code = db::scalar(
      db::AAA, QStringLiteral("SELECT code FROM BUMON WHERE code > 0 AND (F4 IS NULL OR F4 <= 0) "
                              "ORDER BY code LIMIT 1"));
  if (code.isNull()) return std::nullopt;
  return code.toInt();
}

QString DepartmentSetup::templateFolder(int item) const {
  return core::TemplateCharts::folder(dm_.HomeDir, item == 1 ? 2 : 1);
}

bool DepartmentSetup::setUp(const QString& folder) {
  if (dm_.DataLock == 1) return true;
  const QStringList fields{QStringLiteral("code"), QStringLiteral("科目名"), QStringLiteral("FlgA"),
                           QStringLiteral("FlgB"), QStringLiteral("FlgC"),   QStringLiteral("FlgD"),
                           QStringLiteral("FlgE"), QStringLiteral("FlgF"),   QStringLiteral("FlgG"),
                           QStringLiteral("FlgH")};
  QStringList quoted;
  for (const QString& f : fields) quoted << db::quoteId(f);
  try {
    db::FolderConnection chart;
    if (!folder.isEmpty()) {
      core::TemplateCharts::ensure(dm_.HomeDir);
      QString error;
      chart = db::FolderConnection::open(folder, db::FolderConnection::ReadOnly, &error);
      if (!chart.isOpen() || !db::tableExists(chart.name(), u"kamoku")) {
        core::ui().error(QStringLiteral("雛形科目を読めません。\n") + folder + u'\n' + error);
        return false;
      }
    }
    db::Transaction tx(db::AAA);
    if (chart.isOpen()) {
      db::Query insert(db::AAA);
      insert.prepareOrThrow(QStringLiteral("INSERT INTO kamoku (%1) VALUES (%2)")
                                .arg(quoted.join(u','),
                                     QStringLiteral("?,").repeated(int(fields.size()) - 1) + u'?'));
      db::Query rows(chart.name());
      rows.execOrThrow(
          QStringLiteral("SELECT %1 FROM kamoku ORDER BY code").arg(quoted.join(u',')));
      while (rows.next()) {
        for (int i = 0; i < fields.size(); ++i) insert.bind(i, rows.value(i));
        insert.execOrThrow();
      }
    }
    db::exec(db::AAA, QStringLiteral("UPDATE BUMON SET F12 = 1, F3 = NULL"));
    tx.commit();
  } catch (const db::DbError& e) {
    core::ui().error(QStringLiteral("雛形科目を設定できませんでした。\n") + e.message());
    return false;
  }
  return true;
}

}  // namespace masters
