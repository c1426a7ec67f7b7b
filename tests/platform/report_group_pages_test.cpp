// Page numbers per group ([PAGE], [TOTALPAGES] restart with each group) and
// groups that begin on an odd page.

#include <gtest/gtest.h>

#include "report_test_support.h"

using namespace report;
using report_test::loadXml;
using report_test::reportXml;
using report_test::textsOf;

namespace {

// Ledgers A (5 rows), B (1), C (3); rows of 100 mm, two to a page.
void ledgers(Report& r, bool oddPage) {
  // Each ledger starts a new page, and its header is reprinted on every page the ledger runs onto.
  // resetPageNumbers restarts [PAGE] and [TOTALPAGES] per group, while [PAGE#] and [TOTALPAGES#]
  // count the whole report.
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="GroupHeader1" type="groupHeader" field="ledger" height="5" newPage="true"
          reprint="true" resetPageNumbers="true" oddPage="%1">
      <text name="gTitle" box="0 0 100 5">総勘定元帳【[ledger]】</text>
    </band>
    <band name="MasterData1" type="masterData" dataset="d" height="100">
      <text name="mRow" box="0 0 50 6" field="n"/>
    </band>
    <band name="PageFooter1" type="pageFooter" height="6">
      <text name="fGroup" box="0 0 60 6">[PAGE] of [TOTALPAGES]</text>
      <text name="fAll" box="100 0 60 6">[PAGE#]/[TOTALPAGES#]</text>
    </band>)")
                                       .arg(oddPage ? "true" : "false")))
                  .isEmpty());
  DataSet& d = r.setDataSet(QStringLiteral("d"), DataSet({"ledger", "n"}));
  int n = 0;
  // Rows are numbered 1 to 9 across the ledgers. At two 100 mm rows a page, A takes 3 pages, B
  // takes 1 and C takes 2.
  for (const auto& [ledger, rows] : {std::pair{"A", 5}, {"B", 1}, {"C", 3}})
    for (int i = 0; i < rows; ++i) d.addRow({QString::fromLatin1(ledger), ++n});
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
}

TEST(ReportGroupPages, PageNumbersRestartWithEachGroup) {
  Report r;
  ledgers(r, false);
  EXPECT_EQ(textsOf(r.prepared(), QStringLiteral("fGroup")),
            QStringList({"1 of 3", "2 of 3", "3 of 3", "1 of 1", "1 of 2", "2 of 2"}));
  EXPECT_EQ(textsOf(r.prepared(), QStringLiteral("fAll")),
            QStringList({"1/6", "2/6", "3/6", "4/6", "5/6", "6/6"}));
  // gTitle appears once per page, showing the reprints on A's second and third pages and on C's
  // second page.
  EXPECT_EQ(textsOf(r.prepared(), QStringLiteral("gTitle")),
            QStringList({"総勘定元帳【A】", "総勘定元帳【A】", "総勘定元帳【A】", "総勘定元帳【B】",
                         "総勘定元帳【C】", "総勘定元帳【C】"}));
}

TEST(ReportGroupPages, OddPageStartInsertsBlankPages) {
  Report r;
  ledgers(r, true);
  const PreparedReport& p = r.prepared();
  // Two blank pages are added so that B and C each begin on an odd page: 6 + 2 = 8.
  ASSERT_EQ(p.pageCount(), 8);
  // A on 1-3, blank 4, B on 5, blank 6, C on 7-8; blank pages carry nothing
  // and do not count in the group's pages.
  for (int blank : {3, 5}) {
    EXPECT_TRUE(p.pages[size_t(blank)].blank);
    EXPECT_TRUE(p.pages[size_t(blank)].items.empty());
  }
  // The group counts are the same as without oddPage, because blank pages carry no footer and do
  // not count in a group.
  EXPECT_EQ(textsOf(p, QStringLiteral("fGroup")),
            QStringList({"1 of 3", "2 of 3", "3 of 3", "1 of 1", "1 of 2", "2 of 2"}));
  // [PAGE#] skips 4 and 6: the blank pages count in the total but print no footer.
  EXPECT_EQ(textsOf(p, QStringLiteral("fAll")),
            QStringList({"1/8", "2/8", "3/8", "5/8", "7/8", "8/8"}));
  // The dump numbers pages from 1, so index 3 is listed as page 4, blank, at A4 size.
  EXPECT_TRUE(r.dump().contains(QStringLiteral("page 4 210.0x297.0 blank\n")));
  // Index 6 is the seventh page, where C begins.
  EXPECT_EQ(p.texts(6).first(), QStringLiteral("総勘定元帳【C】"));
}

TEST(ReportGroupPages, WithoutResetThePageTagsCountTheWholeReport) {
  Report r;
  ledgers(r, false);
  // Preparing again after the band is changed makes [PAGE] and [TOTALPAGES] count the whole report
  // as well.
  r.band(QStringLiteral("GroupHeader1")).setResetPageNumbers(false);
  ASSERT_TRUE(r.prepare());
  EXPECT_EQ(textsOf(r.prepared(), QStringLiteral("fGroup")),
            QStringList({"1 of 6", "2 of 6", "3 of 6", "4 of 6", "5 of 6", "6 of 6"}));
}

}  // namespace
