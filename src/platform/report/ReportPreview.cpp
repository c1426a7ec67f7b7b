/*
 * Shows a prepared report one page at a time in a modal dialog and hands it to printing, PDF
 * export or spreadsheet export. The constructor builds the toolbar and the scroll area, then sizes
 * the window through placeOnScreen, which picks the opening zoom without drawing. It then draws
 * the first page through showPage. Every page or zoom change ends in render, which rasterises the
 * current page at the effective zoom into the label inside the scroll area. Fitting zooms (0 and
 * -1) are drawn again whenever the dialog or the viewport is resized. Exports take their file
 * names from free functions and host() settings, and host() also remembers the last zoom and the
 * last export folder.
 */
#include "platform/report/ReportPreview.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "platform/report/PageRenderer.h"
#include "platform/report/ReportHost.h"
#include "platform/report/ReportUnits.h"
#include "platform/report/ReportXlsx.h"
#include "platform/shell/Shell.h"

namespace report {
namespace {

constexpr double kScreenDpi = 96;

// Room for the window frame, which a window gets only once it is shown.
const QMargins kFrameAllowance(8, 32, 8, 8);

// The zoom choices: page width, whole page, then percentages.
const double kZoomChoices[] = {0, -1, 0.5, 0.75, 1, 1.5, 2};

double pagePixels(double mm) { return mm * kScreenDpi / kMmPerInch; }

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  // Keeps a focused button from becoming the dialog's default, so Enter does not set off printing,
  // an export or closing.
  b->setAutoDefault(false);
  // Narrower than the style's least width when the screen is narrow.
  b->setMinimumWidth(b->fontMetrics().horizontalAdvance(caption) + 16);
  return b;
}

}  // namespace

ReportPreview::ReportPreview(const PreparedReport& report, QWidget* parent)
    : QDialog(parent), report_(report) {
  setObjectName(QStringLiteral("ReportPreview"));
  setWindowTitle(QStringLiteral("印刷プレビュー"));
  setModal(true);

  btnFirst = button(QStringLiteral("btnFirst"), QStringLiteral("先頭"), this);
  btnPrior = button(QStringLiteral("btnPrior"), QStringLiteral("前へ"), this);
  spnPage = new QSpinBox(this);
  spnPage->setObjectName(QStringLiteral("spnPage"));
  // The maximum is at least 1, so a report with no pages still gives the spin box a valid range of
  // 1..1.
  spnPage->setRange(1, std::max(1, report.pageCount()));
  lblPageCount = new QLabel(QStringLiteral("/ %1").arg(report.pageCount()), this);
  lblPageCount->setObjectName(QStringLiteral("lblPageCount"));
  btnNext = button(QStringLiteral("btnNext"), QStringLiteral("次へ"), this);
  btnLast = button(QStringLiteral("btnLast"), QStringLiteral("最後"), this);
  cbZoom = new QComboBox(this);
  cbZoom->setObjectName(QStringLiteral("cbZoom"));
  // Each item carries its zoom as item data, and chooseZoom and zoomChosen look zooms up through
  // that data rather than the captions; for example, 1.5 gets the caption "150%".
  for (double zoom : kZoomChoices)
    cbZoom->addItem(zoom == 0  ? QStringLiteral("ページ幅")
                    : zoom < 0 ? QStringLiteral("ページ全体")
                               : QStringLiteral("%1%").arg(qRound(zoom * 100)),
                    zoom);
  btnPrint = button(QStringLiteral("btnPrint"), QStringLiteral("印刷"), this);
  btnPdf = button(QStringLiteral("btnPdf"), QStringLiteral("PDF出力"), this);
  btnXlsx = button(QStringLiteral("btnXlsx"), QStringLiteral("Excel出力"), this);
  btnClose = button(QStringLiteral("btnClose"), QStringLiteral("閉じる"), this);

  auto* tools = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{btnFirst, btnPrior, spnPage, lblPageCount,
                                                    btnNext, btnLast, cbZoom})
    tools->addWidget(w);
  tools->addStretch();
  tools->addWidget(btnPrint);
  tools->addWidget(btnPdf);
  tools->addWidget(btnXlsx);
  tools->addWidget(btnClose);

  // Created without a parent; setWidget below hands it to the scroll area, which then owns it.
  lblPage = new QLabel;
  lblPage->setObjectName(QStringLiteral("lblPage"));
  lblPage->setAlignment(Qt::AlignCenter);
  lblPage->setMargin(8);
  scrollArea = new QScrollArea(this);
  scrollArea->setObjectName(QStringLiteral("scrollArea"));
  scrollArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scrollArea->setBackgroundRole(QPalette::Dark);
  scrollArea->setWidget(lblPage);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(scrollArea, 1);
  // Must come after the layout is built, because the window width is computed from the layout
  // margins, the scroll area frame, the label margin and minimumSizeHint. It only selects the
  // zoom; the first drawing is done by showPage(0) at the end.
  placeOnScreen();

  connect(btnFirst, &QPushButton::clicked, this, [this] { showPage(0); });
  connect(btnPrior, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
  connect(btnNext, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
  connect(btnLast, &QPushButton::clicked, this, [this] { showPage(report_.pageCount() - 1); });
  // showPage sets the spin box with its signals blocked, so this fires only for the user's own
  // edits and never loops back.
  connect(spnPage, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
  // Fires only when the index really changes; chooseZoom blocks it, so only a user pick stores the
  // zoom in the host and redraws.
  connect(cbZoom, &QComboBox::currentIndexChanged, this, &ReportPreview::zoomChosen);
  // Chosen again, the same zoom is drawn again.
  connect(cbZoom, &QComboBox::activated, this, [this](int index) {
    if (cbZoom->itemData(index).toDouble() == zoom_) render();
  });
  // A zoom by the area follows the area: the first page is drawn again once
  // the area has its size, which comes after the dialog's own.
  scrollArea->viewport()->installEventFilter(this);
  // Prints the whole prepared report, whatever page is shown.
  connect(btnPrint, &QPushButton::clicked, this, [this] { printWithDialog(report_, this); });
  connect(btnPdf, &QPushButton::clicked, this, &ReportPreview::choosePdf);
  connect(btnXlsx, &QPushButton::clicked, this, &ReportPreview::chooseXlsx);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  auto* next = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
  connect(next, &QShortcut::activated, this, [this] { showPage(page_ + 1); });
  auto* prior = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
  connect(prior, &QShortcut::activated, this, [this] { showPage(page_ - 1); });

  // Draws the first page at the zoom placeOnScreen chose and sets the enabled state of the
  // navigation buttons.
  showPage(0);
}

void ReportPreview::showPage(int page) {
  // Out-of-range requests from the buttons and shortcuts are clamped: on page index 4 of 5, Next
  // asks for 5 and stays at 4. With no pages, every request becomes 0.
  page = std::clamp(page, 0, std::max(0, report_.pageCount() - 1));
  page_ = page;
  {
    // Blocks valueChanged, so updating the spin box does not call showPage again.
    const QSignalBlocker block(spnPage);
    spnPage->setValue(page + 1);
  }
  // With a single page, all four navigation buttons end up disabled.
  btnFirst->setEnabled(page > 0);
  btnPrior->setEnabled(page > 0);
  btnNext->setEnabled(page + 1 < report_.pageCount());
  btnLast->setEnabled(page + 1 < report_.pageCount());
  render();
  // Each newly shown page starts scrolled to its top.
  scrollArea->verticalScrollBar()->setValue(0);
}

void ReportPreview::placeOnScreen() {
  // Only the first page's paper width sizes the window; 210 mm is used when there are no pages.
  const double pageMm = report_.pageCount() > 0 ? report_.pages.front().paperMm.width() : 210;
  const QMargins m = layout()->contentsMargins();
  // chrome counts everything across the window besides the page image: both layout margins, both
  // scroll area frame edges, one vertical scroll bar, the label's margin on each side, plus 4 px.
  const int chrome = m.left() + m.right() + 2 * scrollArea->frameWidth() +
                     style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * lblPage->margin() + 4;
  // For A4 the page needs ceil(793.7) = 794 px, so the window asks for 794 + chrome unless the
  // toolbar's minimum width is larger.
  const int wanted =
      std::max(minimumSizeHint().width(), int(std::ceil(pagePixels(pageMm))) + chrome);
  const QScreen* s = screen();
  // The frame allowance is added to the width before centring on the available area and removed
  // again afterwards, so the outer frame fits on the screen. Without a screen, the window sits at
  // the origin, 700 px high, with no allowance.
  const QRect frame = s ? previewFrame(s->availableGeometry(),
                                       wanted + kFrameAllowance.left() + kFrameAllowance.right())
                        : QRect(0, 0, wanted, 700);
  // The view width given to openingZoom is the dialog's width after setGeometry minus chrome. A
  // page that fits there opens at 100% and a wider one at page width, unless the host's stored
  // zoom is one of the choices.
  setGeometry(s ? frame.marginsRemoved(kFrameAllowance) : frame);
  // Drawn when the first page is shown.
  chooseZoom(openingZoom(host().previewZoom(), pagePixels(pageMm), width() - chrome));
}

void ReportPreview::zoomChosen(int index) {
  const double zoom = cbZoom->itemData(index).toDouble();
  host().setPreviewZoom(zoom);
  setZoom(zoom);
}

void ReportPreview::setZoom(double zoom) {
  chooseZoom(zoom);
  render();
}

void ReportPreview::chooseZoom(double zoom) {
  zoom_ = zoom;
  // A zoom not among the choices, such as setZoom(1.25), is still kept in zoom_, while the combo
  // box goes on showing its previous item.
  const int index = cbZoom->findData(zoom);
  if (index >= 0 && index != cbZoom->currentIndex()) {
    // Blocked so that setting the item from code neither stores the zoom in the host nor draws.
    const QSignalBlocker block(cbZoom);
    cbZoom->setCurrentIndex(index);
  }
}

double ReportPreview::effectiveZoom() const {
  // Positive zooms are used as they are. With no pages, a fitting zoom falls back to 1, since
  // there is no paper size to fit.
  if (zoom_ > 0 || report_.pageCount() == 0) return zoom_ > 0 ? zoom_ : 1;
  const QSizeF mm = report_.pages[size_t(page_)].paperMm;
  // Uses the current page's paper size, so pages of different sizes are each fitted on their own;
  // the viewport is reduced by 24 px each way before fitting.
  const QSize view = scrollArea->viewport()->size() - QSize(24, 24);
  const double pxPerMm = kScreenDpi / kMmPerInch;
  const double byWidth = view.width() / (mm.width() * pxPerMm);
  const double byHeight = view.height() / (mm.height() * pxPerMm);
  // Example: a viewport of 800×600 gives 776×576. For A4, byWidth = 776 / 793.7 ≈ 0.98 and
  // byHeight = 576 / 1122.5 ≈ 0.51, so page width yields 0.98 and whole page 0.51. The factor
  // never drops below 0.1.
  return std::max(0.1, zoom_ == 0 ? byWidth : std::min(byWidth, byHeight));
}

void ReportPreview::render() {
  if (report_.pageCount() == 0) {
    lblPage->setText(QString());
    lblPage->adjustSize();
    return;
  }
  // Renders at physical pixel density: at zoom 1 and a ratio of 2 the page is rasterised at 192
  // dpi, then tagged with ratio 2 so it is laid out at its 96 dpi logical size.
  const double ratio = devicePixelRatioF();
  QImage image = renderPage(report_, page_, kScreenDpi * effectiveZoom() * ratio);
  image.setDevicePixelRatio(ratio);
  lblPage->setPixmap(QPixmap::fromImage(image));
  // Resizes the label to the new pixmap so the scroll area's scroll range follows the zoom.
  lblPage->adjustSize();
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Only fitting zooms depend on the window size; fixed percentages are not redrawn on resize.
  if (zoom_ <= 0) render();
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
  // The viewport gets its final size after the dialog's own resize event, so fitting zooms are
  // drawn again here. The event still goes on to the base filter.
  if (event->type() == QEvent::Resize && watched == scrollArea->viewport() && zoom_ <= 0) render();
  return QDialog::eventFilter(watched, event);
}

QString ReportPreview::proposedPath(const QString& extension) const {
  const QString folder = host().exportFolder();
  // Falls back to the home folder when no export folder is stored or the stored one no longer
  // exists.
  const QDir dir = !folder.isEmpty() && QDir(folder).exists() ? QDir(folder) : QDir::home();
  // Example: a document name "A: B." becomes "A_B" through fileNameOf, so the PDF proposal is
  // "A_B.pdf" in that folder.
  const QString name = report_.documentName.isEmpty() ? report_.titleText() : report_.documentName;
  return dir.filePath(fileNameOf(name) + extension);
}

void ReportPreview::choosePdf() {
  // DontConfirmOverwrite makes the dialog accept an existing file without asking; the spreadsheet
  // dialog below keeps the question.
  QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("PDFファイルに出力"), proposedPath(QStringLiteral(".pdf")),
      QStringLiteral("PDF (*.pdf)"), nullptr, QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return;
  // An extension typed in any case is kept ("x.PDF"); otherwise one is added ("x" becomes
  // "x.pdf").
  if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
  exportPdfTo(path);
}

void ReportPreview::chooseXlsx() {
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Excelファイルに出力"),
                                              proposedPath(QStringLiteral(".xlsx")),
                                              QStringLiteral("Excel (*.xlsx)"));
  if (path.isEmpty()) return;
  if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
  exportXlsxTo(path);
}

namespace {

// The folder of an export, for the next proposal, once its file is there
// (a spreadsheet written but not opened included).
bool keepFolder(bool done, const QString& path) {
  // Checks the file on disk rather than done, so a spreadsheet that was written but could not be
  // opened still updates the folder; done passes through unchanged.
  const QFileInfo file(path);
  if (file.exists()) host().setExportFolder(file.absolutePath());
  return done;
}

}  // namespace

bool ReportPreview::exportXlsxTo(const QString& path) {
  // writeXlsxAndOpen runs first; keepFolder then looks at the file whatever it returned.
  return keepFolder(writeXlsxAndOpen(report_, path), path);
}

bool ReportPreview::writeXlsxAndOpen(const PreparedReport& report, const QString& path) {
  // The progress range is the page count, matching the page numbers 1..n that writeXlsx passes to
  // progressStep.
  host().progressStart(QStringLiteral("Excel出力"), report.pageCount());
  QString error;
  const bool ok = writeXlsx(report, path, &error, [](int page) { host().progressStep(page); });
  // Ends the progress window before any error message appears, on success and failure alike.
  host().progressEnd();
  if (!ok) {
    host().error(QStringLiteral("Excelファイルを作成できませんでした。\n%1").arg(path));
    return false;
  }
  // Returns false when the desktop cannot open the file, even though the file was written.
  if (!shell::openDocument(path)) {
    host().error(QStringLiteral("Excelファイルを開けませんでした。\n%1").arg(path));
    return false;
  }
  return true;
}

bool ReportPreview::exportPdfTo(const QString& path) {
  return keepFolder(writePdfWithProgress(report_, path), path);
}

bool ReportPreview::writePdfWithProgress(const PreparedReport& report, const QString& path) {
  host().progressStart(QStringLiteral("PDF出力"), report.pageCount());
  QString error;
  const bool ok = writePdf(report, path, &error, [](int page) { host().progressStep(page); });
  host().progressEnd();
  // Unlike the spreadsheet export, a written PDF is not opened.
  if (!ok) host().error(QStringLiteral("PDFファイルを作成できませんでした。\n%1").arg(path));
  return ok;
}

bool ReportPreview::printWithDialog(const PreparedReport& report, QWidget* parent) {
  // Returns false without showing a dialog when there is nothing to print.
  if (report.pageCount() == 0) return false;
  QPrinter printer(QPrinter::HighResolution);
  // Paper size and orientation come from the first page only; the dialog may still change them.
  printer.setPageSize(report.pages.front().size);
  printer.setPageOrientation(report.pages.front().orientation);
  QPrintDialog dialog(&printer, parent);
  // Limits the page range the user can pick to 1..pageCount.
  dialog.setMinMax(1, report.pageCount());
  if (dialog.exec() != QDialog::Accepted) return false;
  QString error;
  if (!printPages(report, printer, &error)) {
    host().error(QStringLiteral("印刷できませんでした。"));
    return false;
  }
  return true;
}

double openingZoom(std::optional<double> chosen, double pageWidthPx, double viewWidthPx) {
  // An exact comparison holds for values the preview stored, because they were read from
  // kZoomChoices itself. Any other stored value, such as 1.25, is ignored.
  if (chosen && std::find(std::begin(kZoomChoices), std::end(kZoomChoices), *chosen) !=
                    std::end(kZoomChoices))
    return *chosen;
  // Example: a 794 px page in a 700 px view opens at page width (0); in a 900 px view it opens at
  // actual size (1).
  return pageWidthPx <= viewWidthPx ? 1 : 0;
}

QRect previewFrame(const QRect& available, int wantedWidth) {
  // Clamped to 1..available width, and kept at 1 or more even for an empty area.
  const int width = std::clamp(wantedWidth, 1, std::max(1, available.width()));
  // Centred horizontally and spanning the full available height. With available (0,0,1920,1040), a
  // wanted width of 900 gives x 510, and 2500 gives width 1920 at x 0.
  return QRect(available.x() + (available.width() - width) / 2, available.y(), width,
               available.height());
}

QString fileNameOf(const QString& documentName) {
  // These characters, and any control character, are replaced by "_".
  static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
  QString out;
  for (const QChar c : documentName) {
    // Whitespace of any kind is dropped rather than replaced.
    if (c.isSpace()) continue;
    out += forbidden.contains(c) || c.category() == QChar::Other_Control ? QChar(u'_') : c;
  }
  while (out.endsWith(QLatin1Char('.'))) out.chop(1);
  // Trailing dots were chopped above. When nothing is left, for example for a name made only of
  // spaces, the fixed fallback name is returned.
  return out.isEmpty() ? QStringLiteral("帳票") : out;
}

}  // namespace report
