// What the program gives the print preview: the file name an export proposes
// (title, department, period), and the zoom and export folder kept in the
// program folder's Regist row 900.

#include <gtest/gtest.h>

#include "core/reports/PreviewSettings.h"
#include "core/services/PrintFileName.h"
#include "core/session/TDM.h"
#include "platform/report/Report.h"
#include "platform/report/ReportHost.h"
#include "platform/report_test_support.h"
#include "support/ModuleScope.h"
#include "support/TestDM.h"

namespace {

TEST(PrintFileName, TitleDepartmentAndPeriodAsATreasurerNamesThem) {
  struct Case {
    const char* title;
    const char* department;
    QDate from, to;
    const char* name;
  };
  const Case cases[] = {
      {"試  算  表", "一般会計", QDate(2024, 4, 1), QDate(2025, 3, 31),
       "試算表_一般会計_2024年4月～2025年3月"},
      {"収支計算書の月別増減", "本部", QDate(2024, 6, 1), QDate(2024, 6, 30),
       "収支計算書の月別増減_本部_2024年6月"},
      {"総勘定元帳", "本部", QDate(2024, 4, 15), QDate(2024, 5, 20),
       "総勘定元帳_本部_2024年4月15日～2024年5月20日"},
      {"貸借対照表内訳表", "本部", QDate(2025, 3, 31), QDate(2025, 3, 31),
       "貸借対照表内訳表_本部_2025年3月31日"},
      {"財　産　目　録", "", QDate(2024, 4, 1), QDate(2025, 3, 31),
       "財産目録_2024年4月～2025年3月"},
      {"インデックスラベル", "闘争資金 特別会計", QDate(), QDate(),
       "インデックスラベル_闘争資金特別会計"},
      {"消費税計算", "本部", QDate(2024, 4, 1), QDate(), "消費税計算_本部"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(core::printname::make(QString::fromUtf8(c.title), QString::fromUtf8(c.department),
                                    c.from, c.to),
              QString::fromUtf8(c.name))
        << c.name;
}

TEST(PrintFileName, TheCurrentDepartmentAndThePrintHeadsPeriod) {
  TestDM t;
  DM().CurBumonName = QStringLiteral("一般会計");
  DM().writeDS_head({{QStringLiteral("自期日"), QDate(2024, 4, 1)},
                     {QStringLiteral("至期日"), QDate(2025, 3, 31)}});
  const core::Scope scope = printedScope();
  EXPECT_EQ(core::printname::make(QStringLiteral("貸借対照表(試算表)"), scope.department.name,
                                  scope.from, scope.to),
            QStringLiteral("貸借対照表(試算表)_一般会計_2024年4月～2025年3月"));
  EXPECT_EQ(core::printname::make(QStringLiteral("収 支 予 算 書"), scope.department.name),
            QStringLiteral("収支予算書_一般会計"));
  // The program's report host names a report its print module did not name.
  EXPECT_EQ(report::host().documentName(QStringLiteral("仕 訳 伝 票"), scope.department.name),
            QStringLiteral("仕訳伝票_一般会計"));
}

// A report its print did not name is named after its title and the department
// its print gave it, not after whichever department is current.
TEST(PrintFileName, AReportIsNamedForTheDepartmentItsPrintGave) {
  TestDM t;
  DM().CurBumonName = QStringLiteral("一般会計");
  struct Case {
    const char* department;
    const char* name;
  };
  for (const Case& c :
       {Case{"闘争資金 特別会計", "仕訳伝票_闘争資金特別会計"}, Case{"", "仕訳伝票"}}) {
    report::Report r;
    ASSERT_EQ(report_test::loadXml(r, report_test::reportXml(QStringLiteral(R"(
      <band name="Title" type="title" height="10">
        <text name="memoTitle" box="0 0 190 10" size="14">仕 訳 伝 票</text>
      </band>)"))),
              QString());
    r.setDepartmentName(QString::fromUtf8(c.department));
    ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
    EXPECT_EQ(r.prepared().documentName, QString::fromUtf8(c.name));
  }
}

TEST(PreviewSettings, ZoomAndFolderKeptInTheirOwnRegistRow) {
  TestDM t;
  // Nothing chosen yet.
  EXPECT_FALSE(report::host().previewZoom().has_value());
  EXPECT_TRUE(core::exportFolder().isEmpty());

  // A folder longer than one field, in Japanese, is kept whole.
  QString folder = QStringLiteral("/home/treasurer");
  for (int i = 0; i < 12; ++i) folder += QStringLiteral("/労働組合会計の書類");
  ASSERT_GT(folder.size() * 2, core::kFieldBytes);
  report::host().setPreviewZoom(0.75);
  report::host().setExportFolder(folder);
  const auto row = DM().readRegist(core::kRegistId);
  ASSERT_TRUE(row);
  EXPECT_DOUBLE_EQ(row->value(QStringLiteral("F1")).toDouble(), 0.75);
  EXPECT_EQ(report::host().previewZoom().value_or(0), 0.75);
  EXPECT_EQ(report::host().exportFolder(), folder);

  // Whole-page zoom (−1) and page width (0) are values like any other.
  report::host().setPreviewZoom(0);
  EXPECT_EQ(core::zoom().value_or(-9), 0);
  report::host().setPreviewZoom(-1);
  EXPECT_EQ(core::zoom().value_or(-9), -1);

  // A folder too long for the ten fields is not kept in pieces.
  QString tooLong = QStringLiteral("/");
  while (tooLong.size() * 2 <= core::kFolderFields * core::kFieldBytes)
    tooLong += QStringLiteral("会計");
  core::setExportFolder(tooLong);
  EXPECT_TRUE(core::exportFolder().isEmpty());
  core::setExportFolder(folder);
  EXPECT_EQ(core::exportFolder(), folder);
}

}  // namespace
