// The date texts of the shared data module.

#include "core/session/DateTexts.h"
#include "core/session/TDM.h"
#include "core/storage/SharedRows.h"
#include "core/tables/WWW_head.h"
#include "platform/db/Db.h"

// Forwards to core::dspDate with this module's SeirekiMode, so the text follows the era or Western
// setting as it stands at the call.
QString TDM::dspDate(const QDate& Adate, int Kubun) const {
  return core::dspDate(Adate, Kubun, SeirekiMode);
}

void TDM::reki(int P) {
  namespace whead = core::tables::www::head;
  const QSqlRecord head = core::printHead();
  auto dateOf = [&](const QString& field) {
    const QVariant v = head.value(field);
    return v.isNull() ? QDate() : v.toDate();
  };
  // A null column becomes an invalid QDate. The new map replaces every format set before, so
  // dispHeadFormat returns "" for any field it lacks.
  dispHeadFormats_ = core::headDateFormats(P, dateOf(whead::自期日.name()),
                                           dateOf(whead::至期日.name()), SeirekiMode);
}
