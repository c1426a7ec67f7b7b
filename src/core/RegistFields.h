#pragma once
// Fields of a Regist row as the print forms read them: an empty field gives
// the form's own default.

#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace core {

inline int intOr(const QSqlRecord& row, const char* field, int fallback) {
  const QVariant v = row.value(QLatin1String(field));
  return v.isNull() ? fallback : v.toInt();
}

inline QString textOr(const QSqlRecord& row, const char* field, const QString& fallback) {
  const QVariant v = row.value(QLatin1String(field));
  return v.isNull() ? fallback : v.toString();
}

}  // namespace core
