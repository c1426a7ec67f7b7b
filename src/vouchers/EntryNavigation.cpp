/*
 * Holds the data tables that decide where the focus goes in the voucher entry grid. kNames pairs
 * each line field with its widget object name, kEnter gives each field's Enter step, and
 * arrowTable gives each field's Up, Down, Left and Right moves. A target pairs a field with a line
 * offset: 0 for the same line, -1 for the previous line and 1 for the following line. Every lookup
 * scans its table in order and falls back to a fixed answer when the field is absent.
 */
#include "vouchers/EntryNavigation.h"

#include <array>

namespace vouchers::entrynav {

namespace {

struct Names {
  Field field;
  const char* name;
};

// The date boxes are absent, so fieldName gives empty text for them. Bumon's widget is named
// "flgT".
constexpr std::array<Names, 11> kNames{{
    {Field::Lcode, "Lcode"},
    {Field::LHcode, "LHcode"},
    {Field::LKingaku, "LKingaku"},
    {Field::LflgS, "LflgS"},
    {Field::Rcode, "Rcode"},
    {Field::RHcode, "RHcode"},
    {Field::RKingaku, "RKingaku"},
    {Field::RflgS, "RflgS"},
    {Field::Tekiyou1, "tekiyou1"},
    {Field::Tekiyou2, "tekiyou2"},
    {Field::Bumon, "flgT"},
}};

// The number is the line offset of the target.
constexpr Target here(Field f) { return {f, 0}; }
constexpr Target previous(Field f) { return {f, -1}; }
constexpr Target following(Field f) { return {f, 1}; }

using C = EnterCondition;
using F = Field;

// The first target is used when the condition holds, the second when it does not; a step with no
// second target moves only when its condition holds. Example: Lcode of an account with
// sub-accounts goes to LHcode, otherwise to LKingaku. Tekiyou2 goes to Bumon only under OneSeries,
// else to the next line's Lcode.
const std::array<EnterStep, 14> kEnter{{
    {F::Year, C::NotEmpty, here(F::Month), std::nullopt},
    {F::Month, C::NotEmpty, here(F::Day), std::nullopt},
    {F::Day, C::Always, here(F::Lcode), std::nullopt},
    {F::Lcode, C::HasSubAccounts, here(F::LHcode), here(F::LKingaku)},
    {F::LHcode, C::Always, here(F::LKingaku), std::nullopt},
    {F::LKingaku, C::HasDefaultClass, here(F::LflgS), here(F::Rcode)},
    {F::LflgS, C::Always, here(F::Rcode), std::nullopt},
    {F::Rcode, C::HasSubAccounts, here(F::RHcode), here(F::RKingaku)},
    {F::RHcode, C::Always, here(F::RKingaku), std::nullopt},
    {F::RKingaku, C::HasDefaultClass, here(F::RflgS), here(F::Tekiyou1)},
    {F::RflgS, C::Always, here(F::Tekiyou1), std::nullopt},
    {F::Tekiyou1, C::Always, here(F::Tekiyou2), std::nullopt},
    {F::Tekiyou2, C::OneSeries, here(F::Bumon), following(F::Lcode)},
    {F::Bumon, C::DepartmentTaken, following(F::Lcode), std::nullopt},
}};

using A = ArrowCondition;

ArrowMove go(Target t) { return {A::Always, t, std::nullopt, false, false}; }
ArrowMove when(A c, Target t, std::optional<Target> otherwise = std::nullopt) {
  return {c, t, otherwise, false, false};
}
// ordinary() leaves every ArrowMove member at its default, while nothing() has no target and sets
// the flag after the two targets.
ArrowMove ordinary() { return {}; }
ArrowMove nothing() { return {A::Always, std::nullopt, std::nullopt, true, false}; }

// Up, Down, Left, Right of each field.
struct ArrowRow {
  Field field;
  std::array<ArrowMove, 4> moves;
};

// Each row's four moves are indexed by the Arrow value, so the enum's order must be Up, Down,
// Left, Right. The table is built once on first call.
const std::array<ArrowRow, 14>& arrowTable() {
  static const std::array<ArrowRow, 14> table{{
      {F::Year, {nothing(), go(here(F::Month)), ordinary(), ordinary()}},
      {F::Month, {go(here(F::Year)), go(here(F::Day)), ordinary(), ordinary()}},
      {F::Day, {go(here(F::Month)), go(here(F::Lcode)), ordinary(), ordinary()}},
      {F::Lcode,
       {when(A::FirstLine, here(F::Day), previous(F::Lcode)),
        when(A::TargetHoldsValue, here(F::LHcode), following(F::Lcode)), ordinary(),
        go(here(F::LKingaku))}},
      {F::LHcode,
       {go(here(F::Lcode)), go(following(F::Lcode)), go(here(F::Lcode)), go(here(F::LKingaku))}},
      {F::LKingaku,
       {go(previous(F::LKingaku)),
        when(A::TargetHoldsValue, here(F::LflgS), following(F::LKingaku)), go(here(F::Lcode)),
        go(here(F::Rcode))}},
      {F::LflgS,
       {go(here(F::LKingaku)), go(following(F::LKingaku)), go(here(F::LKingaku)),
        go(here(F::Rcode))}},
      {F::Rcode,
       {go(previous(F::Rcode)), when(A::TargetHoldsValue, here(F::RHcode), following(F::Rcode)),
        go(here(F::LKingaku)), go(here(F::RKingaku))}},
      {F::RHcode,
       {go(here(F::Rcode)), go(following(F::Rcode)), go(here(F::Rcode)), go(here(F::RKingaku))}},
      {F::RKingaku,
       {go(previous(F::RKingaku)),
        when(A::TargetHoldsValue, here(F::RflgS), following(F::RKingaku)), go(here(F::Rcode)),
        go(here(F::Tekiyou1))}},
      {F::RflgS,
       {go(here(F::RKingaku)), go(following(F::RKingaku)), go(here(F::RKingaku)),
        go(here(F::Tekiyou1))}},
      {F::Tekiyou1,
       {go(previous(F::Tekiyou1)),
        go(here(F::Tekiyou2)),
        go(here(F::RKingaku)),
        {A::OneSeries, here(F::Bumon), std::nullopt, false, true}}},
      {F::Tekiyou2,
       {go(here(F::Tekiyou1)), go(following(F::Tekiyou1)), go(here(F::RKingaku)),
        when(A::OneSeries, here(F::Bumon))}},
      // Down: the next line's department, as Up goes to the previous one's.
      {F::Bumon,
       {go(previous(F::Bumon)), go(following(F::Bumon)), go(here(F::Tekiyou1)), ordinary()}},
  }};
  return table;
}

}  // namespace

QString fieldName(Field f) {
  for (const Names& n : kNames)
    if (n.field == f) return QString::fromLatin1(n.name);
  return {};
}

// Besides the kNames entries, the three date boxes are recognised by their Edit names; any other
// name gives nothing.
std::optional<Field> fieldOf(const QString& objectName) {
  for (const Names& n : kNames)
    if (objectName == QLatin1String(n.name)) return n.field;
  if (objectName == u"EditYear") return Field::Year;
  if (objectName == u"EditMonth") return Field::Month;
  if (objectName == u"EditDay") return Field::Day;
  return std::nullopt;
}

bool isDateBox(Field f) { return f == Field::Year || f == Field::Month || f == Field::Day; }

// A field with no step gets the Year step.
const EnterStep& enterStep(Field f) {
  for (const EnterStep& s : kEnter)
    if (s.from == f) return s;
  return kEnter.front();
}

// A field with no row gets ordinary().
ArrowMove arrowMove(Field f, Arrow key) {
  for (const ArrowRow& r : arrowTable())
    if (r.field == f) return r.moves[std::size_t(key)];
  return ordinary();
}

// Only the two description fields and the department field keep their ordinary Ctrl behaviour.
bool ctrlKeepsOrdinary(Field f) {
  return f == Field::Tekiyou1 || f == Field::Tekiyou2 || f == Field::Bumon;
}

}  // namespace vouchers::entrynav
