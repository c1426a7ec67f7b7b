/*
 * Runs a statement on the work database and returns its rows as a DataSet, marking the known money
 * columns as amounts.
 */
#include "printcommon/WorkRows.h"

#include <QString>
#include <QStringList>

#include "core/tables/WWW_kamoku.h"
#include "core/tables/Work_WTBL7.h"
#include "platform/db/Db.h"

namespace printcommon {

namespace {

namespace wk = core::tables::www::kamoku;
namespace w7 = core::tables::work::WTBL7;

const QStringList kAmounts = {wk::予算.name(), wk::前残高.name(),   wk::借方.name(),
                              wk::貸方.name(), wk::残高合計.name(), wk::差異.name(),
                              w7::kin0.name(), w7::kinL.name(),     w7::kinR.name(),
                              w7::kin1.name(), w7::kin2.name(),     QStringLiteral("kin4")};

}  // namespace

report::DataSet readRows(const QString& sql) {
  db::Query q(db::WWW);
  q.execOrThrow(sql);
  report::DataSet data = report::DataSet::fromQuery(q.raw());
  // Only columns the result actually has are marked, so a statement may select any subset of
  // these.
  for (const QString& f : kAmounts)
    if (data.hasField(f)) data.setAmountField(f);
  return data;
}

}  // namespace printcommon
