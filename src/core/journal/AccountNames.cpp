#include "core/journal/AccountNames.h"

#include <QList>
#include <cstdlib>

#include "core/journal/AccountLevels.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/WWW_kamoku.h"
#include "platform/db/Query.h"

using namespace core;

namespace {

// The chart of the data set or of the work folder, which name these columns alike.
namespace kamoku = core::tables::aaa::kamoku;
namespace wk = core::tables::www::kamoku;
static_assert(kamoku::科目名.plain == wk::科目名.plain && kamoku::FlgA.plain == wk::FlgA.plain &&
              kamoku::FlgB.plain == wk::FlgB.plain && kamoku::FlgE.plain == wk::FlgE.plain);

TFanc* instance = nullptr;

struct ChartRow {
  QString name;
  int flgA = 0;  // an empty flag reads as 0
  int flgB = 0;
  int flgE = 0;
};

}  // namespace

TFanc::TFanc(const QString& connection) : connection_(connection) {
  if (instance) std::abort();
  instance = this;
}

TFanc::~TFanc() { instance = nullptr; }

TFanc& Fanc() {
  if (!instance) std::abort();
  return *instance;
}

bool hasFanc() { return instance != nullptr; }

QString TFanc::kamokumeiB(const QString& code) const {
  // The key's row and every row before it, walking backwards.
  db::Query q(connection_);
  q.prepareOrThrow(
      QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %1 <= ? ORDER BY %1 DESC")
          .arg(kamoku::code.sql(), kamoku::科目名.sql(), kamoku::FlgA.sql(), kamoku::FlgB.sql(),
               kamoku::FlgE.sql(), kamoku::kTable.sql()));
  q.addBind(code).execOrThrow();
  QList<ChartRow> rows;
  bool first = true;
  while (q.next()) {
    if (first && q.value(0).toString() != code) return QString();
    first = false;
    rows.append(
        {q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt()});
  }
  if (rows.isEmpty()) return QString();

  QString major, medium, account, item;
  int flgB = 0;
  qsizetype at = 0;
  for (; at < rows.size(); ++at) {
    const ChartRow& r = rows[at];
    flgB = r.flgB;
    if (item.isEmpty() && r.flgE == 1) item = r.name;
    if ((r.flgA == 0 && r.flgE != 1) || r.flgA == 1) {
      account = r.name;
      break;
    }
  }
  // The second walk starts on the row the first one stopped on (the first row
  // of the chart when it ran off).
  for (at = qMin(at, rows.size() - 1); at < rows.size(); ++at) {
    const ChartRow& r = rows[at];
    if (medium.isEmpty() && r.flgA == 2) medium = r.name;
    if (r.flgA == 3) {
      major = r.name;
      break;
    }
    if (r.flgA > 3) break;
  }

  QStringList parts;
  if (flgB == 1)
    parts = {medium, account, item};
  else if (flgB > 1)
    parts = {major, medium, account, item};
  QString result;
  for (const QString& part : parts) {
    const QString name = levelName(part);
    if (!name.isEmpty()) result += name + QLatin1Char('/');
  }
  return result;
}
