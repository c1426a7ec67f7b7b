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
  // With newPage="true" on the data band, each of the three rows starts a page, so every test that
  // calls this sees a page count of 3.
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="MasterData1" type="masterData" dataset="d" height="100" newPage="true">
      <text name="R" box="0 0 100 10" size="20">ページ[v]</text>
    </band>)")))
                  .isEmpty());
  // setDataSet hands back a reference, so these rows go into the set the report holds rather than
  // into a temporary.
  DataSet& d = r.setDataSet(QStringLiteral("d"), DataSet({"v"}));
  for (int i = 1; i <= 3; ++i) d.addRow({i});
  // prepare() must succeed before prepared() is handed to a preview or to the printer.
  ASSERT_TRUE(r.prepare());
}

// Counts page objects by scanning the raw bytes, so it returns -1 when the file cannot be opened;
// that can never match an expected count.
int pdfPages(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  // The [^s] keeps the /Type /Pages tree node out of the count. Reading the bytes as Latin-1 maps
  // each byte to one character, so binary streams cannot break the match.
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
  return int(QString::fromLatin1(f.readAll()).count(page));
}

// The /Title of a PDF's information dictionary, as Qt writes it (UTF-16 with
// a byte-order mark, in a literal string or in hexadecimal).
QString pdfTitle(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  // Only the first "/Title" in the file is read.
  const qsizetype at = bytes.indexOf("/Title");
  if (at < 0) return {};
  // 6 is the length of "/Title"; the blanks after it are skipped before the string's opening
  // bracket.
  qsizetype i = at + 6;
  while (i < bytes.size() && bytes[i] == ' ') ++i;
  QByteArray raw;
  if (i < bytes.size() && bytes[i] == '<') {
    const qsizetype end = bytes.indexOf('>', i);
    // Hexadecimal form: the digits between '<' and '>' are decoded as bytes.
    raw = QByteArray::fromHex(bytes.mid(i + 1, end - i - 1));
  } else if (i < bytes.size() && bytes[i] == '(') {
    // Literal form: the scan runs until a ')' that is not escaped. An escaped one is consumed
    // together with its backslash one step earlier, so it never ends the loop.
    for (++i; i < bytes.size() && bytes[i] != ')'; ++i) {
      if (bytes[i] == '\\' && i + 1 < bytes.size()) {
        ++i;
        const char c = bytes[i];
        // Octal escape of up to three digits. For example, \376 gives 3*64 + 7*8 + 6 = 254, and
        // \377 gives 255.
        if (c >= '0' && c <= '7') {
          int v = 0;
          for (int n = 0; n < 3 && i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '7'; ++n, ++i)
            v = v * 8 + (bytes[i] - '0');
          // Steps back onto the last digit, because the outer loop's ++i moves past it.
          --i;
          raw += char(v);
        } else {
          // Only n, r and t are translated; any other escaped character, such as a backslash or a
          // bracket, is kept as it is.
          raw += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
        }
      } else {
        raw += bytes[i];
      }
    }
  }
  // A leading 0xFE 0xFF marks big-endian UTF-16. Bytes 0x00 0x41 give U+0041, and a trailing odd
  // byte is dropped by the k + 1 bound.
  if (raw.startsWith("\xfe\xff")) {
    QString s;
    for (qsizetype k = 2; k + 1 < raw.size(); k += 2)
      s += QChar(char16_t((uchar(raw[k]) << 8) | uchar(raw[k + 1])));
    return s;
  }
  // Without the byte-order mark, the bytes are taken one character each.
  return QString::fromLatin1(raw);
}

// Both exports write to the same path, so the second block overwrites the first file.
TEST(ReportPreview, PdfTitleIsTheProposedDocumentName) {
  ScriptedUi ui;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.pdf"));
  {
    Report r;
    ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="ReportTitle1" type="title" height="20">
      <text name="memoTitle" box="0 0 100 10">補助科目による金額集計</text>
    </band>)")))
                    .isEmpty());
    ASSERT_TRUE(r.prepare());
    // No document name is set here; the expected title is the title band's text.
    ReportPreview preview(r.prepared());
    ASSERT_TRUE(preview.exportPdfTo(path));
    EXPECT_EQ(pdfTitle(path), QStringLiteral("補助科目による金額集計"));
  }
  {
    Report r;
    threePages(r);
    // The name is set before exportPdf, which reads it for the PDF's /Title.
    r.setDocumentName(QStringLiteral("試算表（収支）"));
    ASSERT_TRUE(r.exportPdf(path));
    EXPECT_EQ(pdfTitle(path), QStringLiteral("試算表（収支）"));
  }
}

TEST(ReportPreview, NavigatesZoomsAndExports) {
  ScriptedUi ui;
  Report r;
  threePages(r);
  ReportPreview preview(r.prepared());
  // The window is shown so the zoom checks below can compare the page pixmap against its real
  // height.
  preview.show();
  auto* next = preview.findChild<QPushButton*>(QStringLiteral("btnNext"));
  auto* prior = preview.findChild<QPushButton*>(QStringLiteral("btnPrior"));
  auto* last = preview.findChild<QPushButton*>(QStringLiteral("btnLast"));
  auto* first = preview.findChild<QPushButton*>(QStringLiteral("btnFirst"));
  auto* spin = preview.findChild<QSpinBox*>(QStringLiteral("spnPage"));
  auto* zoom = preview.findChild<QComboBox*>(QStringLiteral("cbZoom"));
  auto* page = preview.findChild<QLabel*>(QStringLiteral("lblPage"));
  // Every lookup is checked before any pointer is dereferenced.
  ASSERT_TRUE(next && prior && last && first && spin && zoom && page);
  EXPECT_EQ(preview.findChild<QLabel*>(QStringLiteral("lblPageCount"))->text(),
            QStringLiteral("/ 3"));

  EXPECT_FALSE(prior->isEnabled());
  // currentPage() counts from 0 while the spin box counts from 1, so the second page reads 1 and
  // 2.
  next->click();
  EXPECT_EQ(preview.currentPage(), 1);
  EXPECT_EQ(spin->value(), 2);
  last->click();
  EXPECT_EQ(preview.currentPage(), 2);
  EXPECT_FALSE(next->isEnabled());
  // Setting the spin box alone moves the page, with no button involved.
  spin->setValue(1);
  EXPECT_EQ(preview.currentPage(), 0);
  first->click();
  EXPECT_EQ(preview.currentPage(), 0);

  // At 100% an A4 page is 210 / 25.4 * 96 ≈ 793.7 pixels wide at 96 dpi, checked to within one
  // pixel.
  zoom->setCurrentIndex(zoom->findText(QStringLiteral("100%")));
  EXPECT_EQ(preview.effectiveZoom(), 1.0);
  const QSizeF shown = page->pixmap().deviceIndependentSize();
  EXPECT_NEAR(shown.width(), 210 / 25.4 * 96, 1);
  zoom->setCurrentIndex(zoom->findText(QStringLiteral("200%")));
  EXPECT_NEAR(page->pixmap().deviceIndependentSize().width(), 2 * 210 / 25.4 * 96, 1);
  // Whole-page zoom scales the page to fit, so its pixmap is shorter than the window.
  zoom->setCurrentIndex(zoom->findText(QStringLiteral("ページ全体")));
  EXPECT_LT(page->pixmap().deviceIndependentSize().height(), preview.height());

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.pdf"));
  // One progress step per exported page gives 3, and the progress is hidden again afterwards.
  EXPECT_TRUE(preview.exportPdfTo(path));
  EXPECT_EQ(pdfPages(path), 3);
  EXPECT_EQ(ui.progressSteps(), 3);
  EXPECT_FALSE(ui.progressVisible());
  EXPECT_TRUE(ui.messages().isEmpty());

  // A folder that does not exist makes the export fail. It adds exactly one message, an error,
  // since the list was empty before.
  EXPECT_FALSE(preview.exportPdfTo(dir.filePath(QStringLiteral("no/such/folder/out.pdf"))));
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages()[0].kind, ShownMessage::Error);
  EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("PDFファイルを作成できませんでした。")));
}

TEST(ReportPreview, PrintsThePrinterRange) {
  Report r;
  threePages(r);
  QTemporaryDir dir;
  // The printer writes to a PDF file, so the printed page count can be read back with pdfPages.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
  printer.setPrintRange(QPrinter::PageRange);
  // The printer's range is 1-based and inclusive: pages 2 to 3 give two pages out of three.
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
  // A zero-delay timer runs once preview()'s modal loop is running. It records whether the window
  // is modal and presses its close button so that preview() returns.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
    shown = dialog && dialog->isModal();
    if (dialog) dialog->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
  });
  r.preview();
  EXPECT_TRUE(shown);

  // The name matches no object in the template; the test expects the next preview() to report it.
  r.text(QStringLiteral("NoSuchMemo")).setText(QString());
  r.preview();  // nothing to show: the error, no window
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_TRUE(ui.lastText().contains(QStringLiteral("NoSuchMemo")));
}

}  // namespace
