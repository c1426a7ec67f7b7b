#pragma once
// Fields of a Regist row as the print forms read them: an empty field gives
// the form's own default.

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <span>
#include <variant>

#include "core/storage/SharedRows.h"
#include "core/tables/HM_Regist.h"

namespace core {

inline int intOr(const QSqlRecord& row, const char* field, int fallback) {
  const QVariant v = row.value(QLatin1String(field));
  return v.isNull() ? fallback : v.toInt();
}

inline QString textOr(const QSqlRecord& row, const char* field, const QString& fallback) {
  const QVariant v = row.value(QLatin1String(field));
  return v.isNull() ? fallback : v.toString();
}

// One option of a print form kept in a column of its Regist row (P1…P19 for
// numbers, S1…S10 for texts). A form lists its options once and reads and
// writes them through that list:
//   constexpr core::RegistOption<Options> kOptions[] = {
//       {regist::P1, &Options::zeroRows}, {regist::S1, &Options::spacing}};
//   Options o = core::loadRegistOptions<Options>(kRegistId, kOptions);
// How an option is read back.
enum class RegistRule {
  Plain,              // an empty column keeps the default
  EmptyKeepsDefault,  // an empty text keeps the default as well
  SavedOnly,          // written but never read back: the form starts from its default
};

template <class Options>
struct RegistOption {
  tables::Column column;
  std::variant<int Options::*, QString Options::*> member;
  RegistRule rule = RegistRule::Plain;
  int last = -1;  // a choice: a number outside 0…last keeps the default; -1 for any number
};

// The options of the Regist row `id`; an empty column, or no row at all,
// keeps the default of Options.
template <class Options>
Options loadRegistOptions(int id, std::span<const RegistOption<Options>> options) {
  Options o;
  const auto row = core::readRegist(id);
  if (!row) return o;
  for (const RegistOption<Options>& option : options) {
    if (option.rule == RegistRule::SavedOnly) continue;
    const QVariant v = row->value(option.column.name());
    if (v.isNull()) continue;
    if (option.rule == RegistRule::EmptyKeepsDefault && v.toString().isEmpty()) continue;
    std::visit(
        [&](auto member) {
          if constexpr (std::is_same_v<decltype(member), int Options::*>) {
            const int n = v.toInt();
            if (option.last < 0 || (n >= 0 && n <= option.last)) o.*member = n;
          } else {
            o.*member = v.toString();
          }
        },
        option.member);
  }
  return o;
}

// Writes every listed option into the Regist row `id` (made when missing).
template <class Options>
void saveRegistOptions(int id, std::span<const RegistOption<Options>> options, const Options& o) {
  QVariantMap values;
  for (const RegistOption<Options>& option : options)
    std::visit([&](auto member) { values.insert(option.column.name(), o.*member); }, option.member);
  core::writeRegist(id, values);
}

}  // namespace core
