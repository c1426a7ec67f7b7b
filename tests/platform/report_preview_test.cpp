// The preview window (navigation, zoom, PDF export) and printing through QPrinter.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/report/PageRenderer.h"
#include "platform/report/ReportPreview.h"
#include "report_test_support.h"
#include "support/ScriptedUi.h"

using namespace report;
using report_test::loadXml;
using report_test::reportXml;

namespace {

// Three pages of one 100 mm row each.
void threePages(Report& r) {
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="MasterData1" type="masterData" dataset="d" height="100" newPage="true">
      <text name="R" box="0 0 100 10" size="20">ページ[v]</text>
    </band>)")))
                  .isEmpty());
  DataSet& d = r.setDataSet(QStringLiteral("d"), DataSet({"v"}));
  for (int i = 1; i <= 3; ++i) d.addRow({i});
  ASSERT_TRUE(r.prepare());
}

int pdfPages(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
  return int(QString::fromLatin1(f.readAll()).count(page));
}

TEST(ReportPreview, NavigatesZoomsAndExports) {
  ScriptedUi ui;
  Report r;
  threePages(r);
  ReportPreview preview(r.prepared());
  preview.show();
  auto* next = preview.findChild<QPushButton*>(QStringLiteral("btnNext"));
  auto* prior = preview.findChild<QPushButton*>(QStringLiteral("btnPrior"));
  auto* last = preview.findChild<QPushButton*>(QStringLiteral("btnLast"));
  auto* first = preview.findChild<QPushButton*>(QStringLiteral("btnFirst"));
  auto* spin = preview.findChild<QSpinBox*>(QStringLiteral("spnPage"));
  auto* zoom = preview.findChild<QComboBox*>(QStringLiteral("cbZoom"));
  auto* page = preview.findChild<QLabel*>(QStringLiteral("lblPage"));
  ASSERT_TRUE(next && prior && last && first && spin && zoom && page);
  EXPECT_EQ(preview.findChild<QLabel*>(QStringLiteral("lblPageCount"))->text(),
            QStringLiteral("/ 3"));

  EXPECT_FALSE(prior->isEnabled());
  next->click();
  EXPECT_EQ(preview.currentPage(), 1);
  EXPECT_EQ(spin->value(), 2);
  last->click();
  EXPECT_EQ(preview.currentPage(), 2);
  EXPECT_FALSE(next->isEnabled());
  spin->setValue(1);
  EXPECT_EQ(preview.currentPage(), 0);
  first->click();
  EXPECT_EQ(preview.currentPage(), 0);

  zoom->setCurrentIndex(zoom->findText(QStringLiteral("100%")));
  EXPECT_EQ(preview.effectiveZoom(), 1.0);
  const QSizeF shown = page->pixmap().deviceIndependentSize();
  EXPECT_NEAR(shown.width(), 210 / 25.4 * 96, 1);
  zoom->setCurrentIndex(zoom->findText(QStringLiteral("200%")));
  EXPECT_NEAR(page->pixmap().deviceIndependentSize().width(), 2 * 210 / 25.4 * 96, 1);
  zoom->setCurrentIndex(zoom->findText(QStringLiteral("ページ全体")));
  EXPECT_LT(page->pixmap().deviceIndependentSize().height(), preview.height());

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.pdf"));
  EXPECT_TRUE(preview.exportPdfTo(path));
  EXPECT_EQ(pdfPages(path), 3);
  EXPECT_EQ(ui.progressSteps(), 3);
  EXPECT_FALSE(ui.progressVisible());
  EXPECT_TRUE(ui.messages().isEmpty());

  EXPECT_FALSE(preview.exportPdfTo(dir.filePath(QStringLiteral("no/such/folder/out.pdf"))));
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages()[0].kind, ShownMessage::Error);
  EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("PDFファイルを作成できませんでした。")));
}

TEST(ReportPreview, PrintsThePrinterRange) {
  Report r;
  threePages(r);
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
  printer.setPrintRange(QPrinter::PageRange);
  printer.setFromTo(2, 3);
  QString error;
  ASSERT_TRUE(printPages(r.prepared(), printer, &error)) << error.toStdString();
  EXPECT_EQ(pdfPages(printer.outputFileName()), 2);
}

TEST(ReportPreview, ModalPreviewOpensOnlyForAPreparedReport) {
  ScriptedUi ui;
  Report r;
  threePages(r);
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
    shown = dialog && dialog->isModal();
    if (dialog) dialog->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
  });
  r.preview();
  EXPECT_TRUE(shown);

  r.text(QStringLiteral("NoSuchMemo")).setText(QString());
  r.preview();  // nothing to show: the error, no window
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_TRUE(ui.lastText().contains(QStringLiteral("NoSuchMemo")));
}

}  // namespace
