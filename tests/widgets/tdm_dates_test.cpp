/*
 * Checks date display against fixed cases: dspDate by calendar mode and suffix kind, then the
 * head-date formats that reki() sets. In these cases SeirekiMode 1 gives Western years, 0 gives
 * era years padded to two digits, and 2 gives an empty string.
 */
#include <gtest/gtest.h>

#include "core/session/TDM.h"
#include "platform/text/DisplayFormat.h"
#include "support/TestDM.h"

TEST(TDMDates, dspDate) {
  struct Case {
    int seireki;
    QDate date;
    int kubun;
    QString expected;
  };
  // Era rows fall on both sides of each change: 2019-04-30 and 05-01, and 1989-01-07 and 01-08.
  // Kubun 1 adds "から", kubun 2 adds "まで", and both pad month and day with spaces. Kubun 0 leaves
  // them unpadded, and kubun 3 gives an empty string.
  const Case cases[] = {
      {1, {2024, 3, 9}, 2, "2024年 3月 9日まで"},
      {1, {2024, 3, 9}, 1, "2024年 3月 9日から"},
      {1, {2024, 11, 23}, 0, "2024年11月23日"},
      {1, {2024, 3, 9}, 0, "2024年3月9日"},
      {0, {2019, 5, 1}, 0, "令和01年5月1日"},
      {0, {2019, 4, 30}, 0, "平成31年4月30日"},
      {0, {1989, 1, 7}, 0, "昭和64年1月7日"},
      {0, {1989, 1, 8}, 0, "平成01年1月8日"},
      {0, {2024, 4, 1}, 1, "令和06年 4月 1日から"},
      {0, {2024, 12, 31}, 2, "令和06年12月31日まで"},
      {0, {2024, 4, 1}, 3, ""},
      {2, {2024, 4, 1}, 0, ""},
      {1, QDate(), 0, ""},
  };
  TestDM t;
  for (const Case& c : cases) {
    // DM() is shared by every case, so each one sets its own mode.
    DM().SeirekiMode = c.seireki;
    EXPECT_EQ(DM().dspDate(c.date, c.kubun), c.expected)
        << c.seireki << " " << c.date.toString(Qt::ISODate).toStdString() << " " << c.kubun;
  }
}

TEST(TDMDates, rekiFormatsThePrintHeadDates) {
  struct Case {
    int seireki;
    QDate from, to;
    int p;
    QString kisyu, jiki, siki;
  };
  // With p 1, the end date loses its padding and "まで", while the fiscal year and start date stay
  // the same as with p 0.
  const Case cases[] = {
      {1, {2023, 4, 1}, {2024, 3, 31}, 0, "2023 年度", "2023年 4月 1日から", "2024年 3月31日まで"},
      {1, {2023, 4, 1}, {2024, 3, 31}, 1, "2023 年度", "2023年 4月 1日から", "2024年3月31日"},
      {1, {2023, 4, 1}, {2023, 12, 31}, 0, "2023 年度", "2023年 4月 1日から", "2023年12月31日まで"},
      {1, {2023, 10, 5}, {2023, 11, 9}, 0, "2023 年度", "2023年10月 5日から", "2023年11月 9日まで"},
      {0,
       {2023, 4, 1},
       {2024, 3, 31},
       0,
       "令和05 年度",
       "令和05年 4月 1日から",
       "令和06年 3月31日まで"},
      {0, {2023, 4, 1}, {2024, 3, 31}, 1, "令和05 年度", "令和05年 4月 1日から", "令和06年3月31日"},
  };
  TestDM t;
  for (const Case& c : cases) {
    // Uses the expected end date to label any failing case.
    SCOPED_TRACE(c.siki.toStdString());
    DM().SeirekiMode = c.seireki;
    DM().writeDS_head({{"会計期首", c.from}, {"自期日", c.from}, {"至期日", c.to}});
    DM().reki(c.p);
    EXPECT_EQ(fmt::formatDate(DM().dispHeadFormat("会計期首"), c.from), c.kisyu);
    EXPECT_EQ(fmt::formatDate(DM().dispHeadFormat("自期日"), c.from), c.jiki);
    EXPECT_EQ(fmt::formatDate(DM().dispHeadFormat("至期日"), c.to), c.siki);
  }
}
