// The preview on a small screen: where it opens, the zoom it opens at and the
// one it keeps, the file an export proposes; and a report printed in parts.
// Run once on the default offscreen screen and once on a 1280 × 720 one.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include "platform/report/ReportHost.h"
#include "platform/report/ReportPreview.h"
#include "report_test_support.h"
#include "support/ScriptedUi.h"
#include "support/Shots.h"

using namespace report;
using report_test::loadXml;
using report_test::reportXml;
using report_test::textsOf;

namespace {

// A host that keeps zoom and folder for one test, and names a report after
// its title and "本部"; messages and progress go to the program's host.
class KeptHost : public Host {
 public:
  KeptHost() : previous_(&host()) { setHost(this); }
  ~KeptHost() override { setHost(previous_); }
  KeptHost(const KeptHost&) = delete;
  KeptHost& operator=(const KeptHost&) = delete;

  void error(const QString& text) override { previous_->error(text); }
  void progressStart(const QString& caption, int maximum) override {
    previous_->progressStart(caption, maximum);
  }
  void progressStep(int position) override { previous_->progressStep(position); }
  void progressEnd() override { previous_->progressEnd(); }
  QString documentName(const QString& title, const QString&) override {
    return title + QStringLiteral("_本部");
  }
  std::optional<double> previewZoom() override { return zoom; }
  void setPreviewZoom(double z) override { zoom = z; }
  QString exportFolder() override { return folder; }
  void setExportFolder(const QString& f) override { folder = f; }

  std::optional<double> zoom;
  QString folder;

 private:
  Host* previous_;
};

// A titled A4 report of two pages.
void titled(Report& r) {
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="Title" type="title" height="10">
      <text name="memoTitle" box="0 0 190 10" size="14">試　算　表</text>
    </band>
    <band name="MasterData1" type="masterData" dataset="d" height="200">
      <text name="R" box="0 0 100 10">[v]</text>
    </band>)")))
                  .isEmpty());
  DataSet& d = r.setDataSet(QStringLiteral("d"), DataSet({"v"}));
  for (int i = 1; i <= 2; ++i) d.addRow({i});
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
}

TEST(PreviewPlacement, FrameWithinTheAreaAndTheZoomItOpensAt) {
  struct Frame {
    QRect area;
    int wanted;
    QRect frame;
  };
  for (const Frame& c : {
           Frame{QRect(0, 0, 1280, 720), 900, QRect(190, 0, 900, 720)},
           Frame{QRect(0, 0, 1366, 860), 900, QRect(233, 0, 900, 860)},    // a panel below
           Frame{QRect(0, 40, 1280, 680), 1700, QRect(0, 40, 1280, 680)},  // A3 landscape
           Frame{QRect(1366, 0, 1920, 1080), 900, QRect(1366 + 510, 0, 900, 1080)},
       })
    EXPECT_EQ(previewFrame(c.area, c.wanted), c.frame) << c.wanted << " in " << c.area.width();

  struct Zoom {
    std::optional<double> chosen;
    double page, view, opens;
  };
  for (const Zoom& c : {
           Zoom{std::nullopt, 794, 850, 1},    // A4 portrait: actual size
           Zoom{std::nullopt, 1587, 1240, 0},  // A3 landscape: the page's width
           Zoom{1.5, 794, 850, 1.5}, Zoom{-1, 794, 850, -1}, Zoom{0, 794, 850, 0},
           Zoom{0.33, 794, 850, 1},  // not one of the preview's values
       })
    EXPECT_EQ(openingZoom(c.chosen, c.page, c.view), c.opens) << c.page << " " << c.view;
}

TEST(ReportPreview, OpensWithinTheScreenReadableAndAtTheZoomChosenLast) {
  ScriptedUi ui;
  KeptHost kept;
  Report r;
  titled(r);
  {
    ReportPreview preview(r.prepared());
    preview.show();
    const QRect area = preview.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(preview.frameGeometry()))
        << preview.frameGeometry().width() << "x" << preview.frameGeometry().height() << " in "
        << area.width() << "x" << area.height();
    EXPECT_EQ(preview.height(), area.height() - 40);  // the whole height, the frame allowed for
    auto* zoom = preview.findChild<QComboBox*>(QStringLiteral("cbZoom"));
    auto* page = preview.findChild<QLabel*>(QStringLiteral("lblPage"));
    auto* view = preview.findChild<QScrollArea*>(QStringLiteral("scrollArea"))->viewport();
    const double a4 = 210 / 25.4 * 96;
    if (area.width() >= 1000) {
      // Text at its printed size, the page's whole width in view.
      EXPECT_EQ(zoom->currentText(), QStringLiteral("100%"));
      EXPECT_EQ(preview.effectiveZoom(), 1.0);
      EXPECT_LE(a4, view->width());
    } else {
      EXPECT_EQ(zoom->currentText(), QStringLiteral("ページ幅"));
      EXPECT_LE(page->pixmap().deviceIndependentSize().width(), view->width());
    }
    EXPECT_FALSE(kept.zoom.has_value());  // opening chooses nothing
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("150%")));
    EXPECT_EQ(kept.zoom.value_or(0), 1.5);
  }
  ReportPreview again(r.prepared());
  again.show();
  EXPECT_EQ(again.findChild<QComboBox*>(QStringLiteral("cbZoom"))->currentText(),
            QStringLiteral("150%"));
  EXPECT_EQ(again.effectiveZoom(), 1.5);
  EXPECT_TRUE(again.screen()->availableGeometry().contains(again.frameGeometry()))
      << again.frameGeometry().x() << "," << again.frameGeometry().y() << " "
      << again.frameGeometry().width() << "x" << again.frameGeometry().height();
}

TEST(ReportPreview, ExportsProposeTheDocumentNameInTheFolderUsedLast) {
  ScriptedUi ui;
  KeptHost kept;
  QTemporaryDir first, second;
  {
    // Without a name of its own: the host's name from the title.
    Report r;
    titled(r);
    ReportPreview preview(r.prepared());
    EXPECT_EQ(preview.proposedPath(QStringLiteral(".pdf")),
              QDir::home().filePath(QStringLiteral("試算表_本部.pdf")));
  }
  Report r;
  r.setDocumentName(QStringLiteral("貸借対照表(試算表)_一般会計_2024年4月～2025年3月"));
  titled(r);
  ReportPreview preview(r.prepared());
  kept.folder = first.path();
  EXPECT_EQ(preview.proposedPath(QStringLiteral(".pdf")),
            QDir(first.path())
                .filePath(QStringLiteral("貸借対照表(試算表)_一般会計_2024年4月～2025年3月.pdf")));

  // A failed export leaves the folder; a written one makes its folder the next proposal's.
  EXPECT_FALSE(preview.exportPdfTo(second.filePath(QStringLiteral("no/such/x.pdf"))));
  EXPECT_EQ(kept.folder, first.path());
  ASSERT_TRUE(preview.exportPdfTo(second.filePath(QStringLiteral("x.pdf"))));
  EXPECT_EQ(QDir(kept.folder), QDir(second.path()));
  EXPECT_EQ(QFileInfo(preview.proposedPath(QStringLiteral(".xlsx"))).dir(), QDir(second.path()));
  EXPECT_TRUE(
      preview.proposedPath(QStringLiteral(".xlsx")).endsWith(QStringLiteral("2025年3月.xlsx")));

  kept.folder = second.filePath(QStringLiteral("removed"));  // gone since: the home folder
  EXPECT_EQ(QFileInfo(preview.proposedPath(QStringLiteral(".pdf"))).dir(), QDir::home());

  struct Name {
    const char* document;
    const char* file;
  };
  for (const Name& c :
       {Name{"総勘定元帳　【現金】", "総勘定元帳【現金】"},
        Name{"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        Name{"収支計算書の月別増減 【整理伝票のみ】", "収支計算書の月別増減【整理伝票のみ】"},
        Name{"  ", "帳票"}, Name{"..", "帳票"}})
    EXPECT_EQ(fileNameOf(QString::fromUtf8(c.document)), QString::fromUtf8(c.file)) << c.document;
}

TEST(ReportParts, PartsFollowEachOtherFromNewPagesWithRunningPageNumbers) {
  Report r;
  const QString bands = QStringLiteral(R"(
    <band name="Title" type="title" height="10">
      <text name="memoTitle" box="0 0 100 10"></text>
    </band>
    <band name="MasterData1" type="masterData" dataset="d" height="20">
      <text name="R" box="0 0 100 10">[v]</text>
    </band>
    <band name="PageFooter1" type="pageFooter" height="10">
      <text name="P" box="0 0 100 10">[PAGE#]/[TOTALPAGES#]</text>
    </band>)");
  ASSERT_TRUE(loadXml(r, reportXml(bands, QStringLiteral("<page width=\"120\" height=\"80\"/>")))
                  .isEmpty());
  DataSet& d = r.setDataSet(QStringLiteral("d"), DataSet({"v"}));
  for (int i = 1; i <= 3; ++i) d.addRow({i});
  QList<int> pagesSeen;
  r.onBeforePrint(QStringLiteral("MasterData1"), [&](const Row&) { pagesSeen << r.pageNumber(); });
  r.setParts(3, [&r](int part) {
    r.text(QStringLiteral("memoTitle")).setText(QStringLiteral("part %1").arg(part + 1));
  });
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  // Each part: the title and two rows on its first page, the last row on its second.
  const PreparedReport& p = r.prepared();
  ASSERT_EQ(p.pageCount(), 6);
  EXPECT_EQ(textsOf(p, QStringLiteral("memoTitle")), (QStringList{"part 1", "part 2", "part 3"}));
  EXPECT_EQ(textsOf(p, QStringLiteral("P")),
            (QStringList{"1/6", "2/6", "3/6", "4/6", "5/6", "6/6"}));
  // Callbacks see the page numbers of the whole report.
  ASSERT_FALSE(pagesSeen.isEmpty());
  EXPECT_EQ(pagesSeen.front(), 1);
  EXPECT_TRUE(pagesSeen.contains(3) && pagesSeen.contains(5));
  EXPECT_EQ(p.titleText(), QStringLiteral("part 1"));

  // A part that asks for a name the template lacks fails the whole report.
  r.setParts(2, [&r](int part) {
    if (part == 1) r.text(QStringLiteral("NoSuchMemo")).setText(QString());
  });
  EXPECT_FALSE(r.prepare());
  EXPECT_TRUE(r.errorString().contains(QStringLiteral("NoSuchMemo")));
  EXPECT_EQ(r.prepared().pageCount(), 0);
}

}  // namespace

// A zoom by the area, kept from an earlier preview, draws the first page at
// the area's size once the area has it, not at the size the area had before
// the dialog was laid out.
TEST(ReportPreview, AZoomByTheAreaKeptFromBeforeDrawsTheFirstPageAtTheAreasSize) {
  ScriptedUi ui;
  KeptHost kept;
  Report r;
  titled(r);
  const QSizeF a4(210 / 25.4 * 96, 297 / 25.4 * 96);
  for (const double chosen : {0.0, -1.0}) {
    kept.zoom = chosen;
    ReportPreview preview(r.prepared());
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    auto* zoom = preview.findChild<QComboBox*>(QStringLiteral("cbZoom"));
    auto* page = preview.findChild<QLabel*>(QStringLiteral("lblPage"));
    const QSize view =
        preview.findChild<QScrollArea*>(QStringLiteral("scrollArea"))->viewport()->size() -
        QSize(24, 24);
    EXPECT_EQ(zoom->currentText(),
              chosen == 0 ? QStringLiteral("ページ幅") : QStringLiteral("ページ全体"));
    const double expected = chosen == 0
                                ? view.width() / a4.width()
                                : std::min(view.width() / a4.width(), view.height() / a4.height());
    EXPECT_NEAR(preview.effectiveZoom(), expected, 0.01) << chosen;
    const double drawn = page->pixmap().deviceIndependentSize().width();
    // Within a few pixels: the page is drawn at whole dots per inch.
    EXPECT_NEAR(drawn, a4.width() * expected, 3 + a4.width() * expected * 0.01) << chosen;
    EXPECT_GT(drawn, 300) << chosen;
    shots::take(chosen == 0 ? QStringLiteral("point08_preview_page_width_reopened")
                            : QStringLiteral("point08_preview_whole_page_reopened"),
                {&preview});
  }
}
