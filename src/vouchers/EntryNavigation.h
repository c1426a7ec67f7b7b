#pragma once
// The keyboard paths of the voucher entry tab as data: where Enter leads from
// the date boxes and from each field of a line, and where the arrow keys lead.
// The entry screen's key handler (EntryKeyFlow) follows these tables; the
// conditions are answered by the handler from the line and the look-ups.

#include <QString>
#include <optional>

namespace vouchers::entrynav {

// The fields the keys move between, in the order of a line.
enum class Field {
  Year,
  Month,
  Day,
  Lcode,
  LHcode,
  LKingaku,
  LflgS,
  Rcode,
  RHcode,
  RKingaku,
  RflgS,
  Tekiyou1,
  Tekiyou2,
  Bumon,
};

// The objectName of a line field (empty for the date boxes) and back.
QString fieldName(Field f);
std::optional<Field> fieldOf(const QString& objectName);
bool isDateBox(Field f);

// A move: to a field of the previous (-1), same (0) or next (+1) line. From
// the first line a move to the previous line stays, from the last line a move
// to the next one stays.
struct Target {
  Field field;
  int line = 0;
  friend bool operator==(const Target&, const Target&) = default;
};

// What a step of the Enter path depends on.
enum class EnterCondition {
  Always,
  NotEmpty,         // the field left holds text
  HasSubAccounts,   // the side's account has sub-accounts (FlgD "1")
  HasDefaultClass,  // the side's account has a default tax class
  OneSeries,        // one numbering series (the department field is shown)
  DepartmentTaken,  // the department was accepted
};

struct EnterStep {
  Field from;
  EnterCondition condition;
  std::optional<Target> then;       // when the condition holds
  std::optional<Target> otherwise;  // when it does not (nullopt: the focus stays)
};

// The Enter step of a field.
const EnterStep& enterStep(Field f);

enum class Arrow { Up, Down, Left, Right };

// What an arrow move depends on.
enum class ArrowCondition {
  Always,
  TargetHoldsValue,  // the target field of the same line holds text
  FirstLine,         // the focus is on the first line
  OneSeries,
};

struct ArrowMove {
  ArrowCondition condition = ArrowCondition::Always;
  std::optional<Target> then;       // nullopt: the key keeps its ordinary effect
  std::optional<Target> otherwise;  // when the condition does not hold
  bool stop = false;                // the key is eaten without a move ("nothing")
  bool alsoWithCtrl = false;        // moves even while Ctrl is held
};

// The arrow move of a field (a move without target: the key's ordinary effect).
ArrowMove arrowMove(Field f, Arrow key);

// The description and department fields keep the ordinary effect of an arrow
// while Ctrl is held, unless the move says otherwise.
bool ctrlKeepsOrdinary(Field f);

}  // namespace vouchers::entrynav
