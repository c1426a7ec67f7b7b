#include "vouchers/VoucherNumbering.h"

#include "platform/db/Db.h"

int VoucherNumbering::entryNumber(int greatest, int renbanMode, int department) {
  const int n = greatest + 1;
  if (renbanMode == 1 && n < 10000) return department != 0 ? department * 10000 + n : n + 990000;
  return n;
}

int VoucherNumbering::greatestListed() const {
  const QVariant g =
      renban_ == 1
          ? db::scalar(db::AAA,
                       QStringLiteral(R"(SELECT MAX("SNo") FROM "denpyou1" WHERE "FlgT" = ?)"),
                       {department_})
          : db::scalar(db::AAA, QStringLiteral(R"(SELECT MAX("SNo") FROM "denpyou1")"));
  return g.isNull() ? 0 : g.toInt();
}
