// The one way a print shows its report: report::preview hands it to the
// previewer set in place of the window, or opens the preview window.

#include <gtest/gtest.h>

#include <QWidget>

#include "report_test_support.h"
#include "support/ModalScript.h"
#include "support/ScriptedUi.h"

using namespace report;
using report_test::loadXml;
using report_test::reportXml;

namespace {

TEST(PreviewSeam, ThePreviewerTakesTheReportUntilClearedThenTheWindowOpens) {
  ScriptedUi ui;
  Report r;
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="Title" type="title" height="10">
      <text name="memoTitle" box="0 0 190 10">試　算　表</text>
    </band>)")))
                  .isEmpty());
  QWidget parent;
  std::vector<const Report*> reports;
  std::vector<const QWidget*> parents;
  int calls = 0;
  // A previewer that clears itself while it runs, then still reads what it
  // holds: preview() must not have freed it under its feet.
  setPreviewer([&reports, &parents, &calls](Report& shown, QWidget* shownParent) {
    setPreviewer({});
    ++calls;
    reports.push_back(&shown);
    parents.push_back(shownParent);
  });
  preview(r, &parent);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(reports, std::vector<const Report*>{&r});
  EXPECT_EQ(parents, std::vector<const QWidget*>{&parent});

  // Cleared: the report opens in the preview window, prepared.
  ModalScript script;
  script.on(QStringLiteral("ReportPreview"), [](QWidget* w) { w->close(); });
  preview(r, &parent);
  EXPECT_TRUE(script.finished()) << script.pending().join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(script.failures().isEmpty())
      << script.failures().join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r.prepared().pageCount(), 1);
}

}  // namespace
