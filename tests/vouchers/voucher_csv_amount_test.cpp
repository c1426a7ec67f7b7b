/*
 * Checks how readAmount sorts CSV cells. Blank or all-space cells are Empty. A sign, digits, and a
 * point with up to four decimals is Plain, with raw equal to the amount × 10000 (for example,
 * "23000" gives 230000000 and ".0001" gives 1). Anything else is NotPlain. Values past
 * 99,999,999,999.9999 are BeyondLimit.
 */
#include <gtest/gtest.h>

#include "vouchers/VoucherCsvCheck.h"

TEST(VoucherCsvAmount, CellsReadAsPlainNumbersWithinTheLimit) {
  using Cell = vouchers::AmountCell;
  const struct {
    const char* text;
    Cell::Status status;
    qint64 raw;  // for Plain
  } cases[] = {
      {"", Cell::Empty, 0},
      {"   ", Cell::Empty, 0},
      {"23000", Cell::Plain, 230000000},
      {" -23000 ", Cell::Plain, -230000000},
      {"+5", Cell::Plain, 50000},
      {"0", Cell::Plain, 0},
      {"-0", Cell::Plain, 0},
      {"1.5", Cell::Plain, 15000},
      {"1.", Cell::Plain, 10000},
      {".0001", Cell::Plain, 1},
      {"-.25", Cell::Plain, -2500},
      {"00012.3400", Cell::Plain, 123400},
      {"99999999999.9999", Cell::Plain, 999999999999999},
      {"-99999999999.9999", Cell::Plain, -999999999999999},
      {"100000000000", Cell::BeyondLimit, 0},
      {"000000000000000099999999999", Cell::Plain, 999999999990000},
      {"1234567890123456", Cell::BeyondLimit, 0},
      {"1.23456", Cell::NotPlain, 0},
      {"1.2.3", Cell::NotPlain, 0},
      {"1,000", Cell::NotPlain, 0},
      {"+", Cell::NotPlain, 0},
      {".", Cell::NotPlain, 0},
      {"--1", Cell::NotPlain, 0},
      {"1e3", Cell::NotPlain, 0},
      {"１２", Cell::NotPlain, 0},
      {"12 3", Cell::NotPlain, 0},
  };
  for (const auto& c : cases) {
    const Cell cell = vouchers::readAmount(QString::fromUtf8(c.text));
    EXPECT_EQ(cell.status, c.status) << c.text;
    // raw is only compared for Plain cells, because the other cases list 0 as a placeholder.
    if (c.status == Cell::Plain) {
      EXPECT_EQ(cell.amount.raw(), c.raw) << c.text;
    }
  }
}
