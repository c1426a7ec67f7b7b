// The voucher list under the login's access: read at once or on a worker, and
// kept between entries, it is the list of the access it was read for. A list
// read for a login allowed every department is not taken by an entry held to
// some (nor the other way round).

#include <gtest/gtest.h>

#include "VoucherFixture.h"
#include "platform/db/DirectSqlite.h"
#include "vouchers/VoucherEntry.h"

namespace {

class VoucherEntryAccessTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    // Vouchers of department 1, of department 2, of both, and of the
    // apportionment (department 0).
    for (int sno : {3, 12, 40}) line(sno, 1, 1, "52000", "11100", sno, sno);
    line(20, 1, 2, "52000", "11100", 5, 5);
    line(25, 1, 1, "52000", "11100", 5, 5);
    line(25, 2, 2, "52000", "11100", 5, 5);
    line(990001, 1, 0, "52000", "11100", 7, 7);
  }
  void TearDown() override {
    vouchers::VoucherEntry::setBackgroundListFrom(0);
    vouchers::VoucherEntry::dropKept();
  }

  core::OpenDataSet dataSet(const core::Access& access) {
    core::OpenDataSet ds = *t.dm().dataSet();
    ds.access = access;
    return ds;
  }
  // The numbers an entry of this access lists, as it opens.
  QList<int> listed(const core::Access& access) {
    vouchers::VoucherEntry e(dataSet(access));
    e.setDepartment(1);
    e.openList();
    QList<int> out;
    for (const auto& l : e.list()) out << l.SNo;
    return out;
  }
};

TEST_F(VoucherEntryAccessTest, EachAccessListsItsOwnVouchersWhateverListWasKept) {
  const core::Access all;
  const core::Access own = core::Access::only({0, 1});
  const QList<int> every{3, 12, 20, 25, 40, 990001};
  const QList<int> ownOnly{3, 12, 40, 990001};
  for (bool onWorker : {false, true}) {
    if (onWorker && !db::direct::enabled()) continue;
    vouchers::VoucherEntry::setBackgroundListFrom(onWorker ? 1 : 0);
    vouchers::VoucherEntry::dropKept();
    // Each entry leaves its list to the next one.
    EXPECT_EQ(listed(all), every) << onWorker;
    EXPECT_EQ(listed(own), ownOnly) << onWorker;
    EXPECT_EQ(listed(all), every) << onWorker;
    // A list read ahead for every department.
    vouchers::VoucherEntry::readAhead(dataSet(all), 1);
    EXPECT_EQ(listed(own), ownOnly) << onWorker;
    // Nothing at all.
    EXPECT_TRUE(listed(core::Access::only({})).isEmpty()) << onWorker;
  }
}

TEST_F(VoucherEntryAccessTest, AVoucherNotAllowedIsNeitherLocatedNorLoadedNorDeleted) {
  const core::Access own = core::Access::only({0, 1});
  vouchers::VoucherEntry e(dataSet(own));
  e.setDepartment(1);
  e.openList();
  for (int n : {20, 25}) {
    EXPECT_FALSE(e.locate(QString::number(n))) << n;
    EXPECT_TRUE(e.refused(n)) << n;
    // Reached however: not loaded, not deleted.
    e.setVoucherNo(n);
    e.setNewEntry(false);
    ui.clear();
    EXPECT_FALSE(e.deleteVoucher(false)) << n;
    EXPECT_EQ(ui.lastText(), core::Access::noRightText());
    EXPECT_EQ(linesOf(n), n == 25 ? 2 : 1);
  }
  EXPECT_FALSE(e.refused(3));
  EXPECT_FALSE(vouchers::VoucherEntry(dataSet({})).refused(25));
  // A view-only login deletes nothing, even its own.
  vouchers::VoucherEntry viewer(dataSet(core::Access::only({0, 1}, true)));
  viewer.setDepartment(1);
  viewer.setVoucherNo(3);
  viewer.setNewEntry(false);
  ui.clear();
  EXPECT_FALSE(viewer.deleteVoucher(false));
  EXPECT_EQ(ui.lastText(), core::Access::viewOnlyText());
  EXPECT_EQ(linesOf(3), 1);
}

}  // namespace
