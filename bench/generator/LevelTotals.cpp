/*
 * Fills each subtotal and total row of a department's account rows from its posting rows (level
 * 0), one pass per kind of total, then normalises the empty amounts. flgA gives a row's level and
 * flgC a sign or a reset. flgE marks the posting rows that a level-1 total counts, and flgG picks
 * the rows of the budget's closing figures. Backward walks give a total the rows below it; forward
 * walks give it the rows above it.
 */
#include "LevelTotals.h"

namespace datagen {
namespace {

qint64 val(const LevelRow& r, size_t c) { return r.values[c].value_or(0); }
// A total that comes out zero is stored empty; the normalisation then stores 0.
std::optional<qint64> stored(qint64 v) { return v == 0 ? std::nullopt : std::optional<qint64>(v); }
bool is(const LevelRow& r, int level) { return r.flgA && *r.flgA == level; }
// Rows without a level, and level-9 rows, are headings; normalise leaves all their amounts empty.
bool heading(const LevelRow& r) { return !r.flgA || *r.flgA == 9; }
// The budget walks compare levels as text: "4", "5", "51", "6", "7", "8" sort after
// "3", "10" does not.
bool textAfter(const LevelRow& r, const char* level) {
  return r.flgA && QString::number(*r.flgA) > QLatin1String(level);
}
bool textFrom(const LevelRow& r, const char* level) {
  return r.flgA && QString::number(*r.flgA) >= QLatin1String(level);
}

void normalise(std::vector<LevelRow>& rows) {
  for (LevelRow& r : rows)
    for (auto& v : r.values) v = heading(r) ? std::nullopt : std::optional<qint64>(v.value_or(0));
}

}  // namespace

void openingTotals(std::vector<LevelRow>& rows) {
  const size_t c = 0;
  qint64 m = 0;
  // Walking backwards, each level-1 row takes the flgE rows below it, up to the next level-1 row.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (is(*it, 1)) {
      it->values[c] = stored(m);
      m = 0;
    }
    if (it->flgE == 1) m += val(*it, c);
  }
  qint64 s2 = 0, s3 = 0;
  // Example: in the order L3, L2, 100, 50, L2, 30, the lower L2 gets 30, the upper L2 gets 150 and
  // L3 gets 180, because a level-2 row does not reset s3.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (is(*it, 3)) {
      it->values[c] = stored(s3);
      s3 = s2 = 0;
    } else if (is(*it, 2)) {
      it->values[c] = stored(s2);
      s2 = 0;
    }
    if (is(*it, 0)) {
      s2 += val(*it, c);
      s3 += val(*it, c);
    }
  }
  qint64 s4 = 0, s5 = 0;
  for (LevelRow& r : rows) {
    if (is(r, 5)) {
      r.values[c] = stored(s5);
      s5 = 0;
    } else if (is(r, 4)) {
      r.values[c] = stored(s4);
      s4 = 0;
      // A level-4 row with flgC 0 also starts a new level-5 sum.
      if (r.flgC == 0) s5 = 0;
    }
    if (is(r, 0)) {
      s4 += val(r, c);
      s5 += val(r, c);
    }
  }
  normalise(rows);
}

void budgetTotals(std::vector<LevelRow>& rows) {
  if (rows.empty()) return;
  const size_t columns = rows.front().values.size();
  for (size_t c = 0; c < columns; ++c) {
    qint64 s1 = 0, s2 = 0, s3 = 0;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      LevelRow& r = *it;
      // flgC 0 makes the row count negatively; an empty flgC counts positively.
      const qint64 sign = r.flgC == 0 ? -1 : 1;
      // Levels 4, 5, 51, 6, 7 and 8 end the sums, so no total reaches past them; level 10 does not
      // end them.
      if (textAfter(r, "3") && !is(r, 9)) s1 = s2 = s3 = 0;
      if (is(r, 3)) {
        r.values[c] = stored(sign * s3);
        s1 = s2 = s3 = 0;
      } else if (is(r, 2)) {
        r.values[c] = stored(sign * s2);
        s1 = s2 = 0;
      } else if (is(r, 1)) {
        r.values[c] = stored(sign * s1);
        s1 = 0;
      } else if (is(r, 0)) {
        const qint64 v = sign * val(r, c);
        s2 += v;
        s3 += v;
        if (r.flgE == 1) s1 += v;
      }
    }
    qint64 a4 = 0, a5 = 0, a51 = 0;
    for (LevelRow& r : rows) {
      // Levels 6, 7 and 8 end the 4/5/51 sums; a level-5 row also ends the level-4 sum.
      if (textFrom(r, "6") && !is(r, 9)) a4 = a5 = a51 = 0;
      if (is(r, 51)) {
        r.values[c] = stored(a51);
        a51 = 0;
      } else if (is(r, 5)) {
        r.values[c] = stored(a5);
        a5 = a4 = 0;
      } else if (is(r, 4)) {
        r.values[c] = stored(a4);
        a4 = 0;
      } else if (is(r, 0)) {
        a4 += val(r, c);
        a5 += val(r, c);
        a51 += val(r, c);
      }
    }
    qint64 d6 = 0, d7 = 0, d8 = 0;
    // Levels 7 and 8 are running sums from the top and are never reset; level 6 covers only the
    // rows since the previous level 6.
    for (LevelRow& r : rows) {
      if (is(r, 8)) {
        r.values[c] = stored(d8);
      } else if (is(r, 7)) {
        r.values[c] = stored(d7);
      } else if (is(r, 6)) {
        r.values[c] = stored(d6);
        d6 = 0;
      } else if (is(r, 0) || is(r, 10)) {
        const qint64 v = (r.flgC == 0 ? -1 : 1) * val(r, c);
        d6 += v;
        d7 += v;
        d8 += v;
      }
    }
    qint64 g150 = 0, g151 = 0, g111 = 0;
    // Rows 152 and 153 use the latest 150, 151 and 111 rows above them, and 0 for any not yet
    // seen.
    for (LevelRow& r : rows) {
      if (r.flgG == 150) g150 = val(r, c);
      if (r.flgG == 151) g151 = val(r, c);
      if (r.flgG == 111) g111 = val(r, c);
      if (r.flgG == 152) r.values[c] = stored(g151 + g111);
      if (r.flgG == 153) r.values[c] = stored(g150 - g151);
    }
  }
  normalise(rows);
}

}  // namespace datagen
