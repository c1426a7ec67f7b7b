#include "platform/report/ReportPreview.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/report/PageRenderer.h"
#include "platform/report/ReportHost.h"
#include "platform/report/ReportUnits.h"
#include "platform/report/ReportXlsx.h"
#include "platform/shell/Shell.h"

namespace report {
namespace {

constexpr double kScreenDpi = 96;

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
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
  spnPage->setRange(1, std::max(1, report.pageCount()));
  lblPageCount = new QLabel(QStringLiteral("/ %1").arg(report.pageCount()), this);
  lblPageCount->setObjectName(QStringLiteral("lblPageCount"));
  btnNext = button(QStringLiteral("btnNext"), QStringLiteral("次へ"), this);
  btnLast = button(QStringLiteral("btnLast"), QStringLiteral("最後"), this);
  cbZoom = new QComboBox(this);
  cbZoom->setObjectName(QStringLiteral("cbZoom"));
  cbZoom->addItem(QStringLiteral("ページ幅"), 0.0);
  cbZoom->addItem(QStringLiteral("ページ全体"), -1.0);
  for (int percent : {50, 75, 100, 150, 200})
    cbZoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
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
  resize(900, 1000);

  connect(btnFirst, &QPushButton::clicked, this, [this] { showPage(0); });
  connect(btnPrior, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
  connect(btnNext, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
  connect(btnLast, &QPushButton::clicked, this, [this] { showPage(report_.pageCount() - 1); });
  connect(spnPage, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
  connect(cbZoom, &QComboBox::currentIndexChanged, this, &ReportPreview::zoomChosen);
  connect(btnPrint, &QPushButton::clicked, this, [this] { printWithDialog(report_, this); });
  connect(btnPdf, &QPushButton::clicked, this, &ReportPreview::choosePdf);
  connect(btnXlsx, &QPushButton::clicked, this, &ReportPreview::chooseXlsx);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  auto* next = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
  connect(next, &QShortcut::activated, this, [this] { showPage(page_ + 1); });
  auto* prior = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
  connect(prior, &QShortcut::activated, this, [this] { showPage(page_ - 1); });

  showPage(0);
}

void ReportPreview::showPage(int page) {
  page = std::clamp(page, 0, std::max(0, report_.pageCount() - 1));
  page_ = page;
  {
    const QSignalBlocker block(spnPage);
    spnPage->setValue(page + 1);
  }
  btnFirst->setEnabled(page > 0);
  btnPrior->setEnabled(page > 0);
  btnNext->setEnabled(page + 1 < report_.pageCount());
  btnLast->setEnabled(page + 1 < report_.pageCount());
  render();
  scrollArea->verticalScrollBar()->setValue(0);
}

void ReportPreview::zoomChosen(int index) { setZoom(cbZoom->itemData(index).toDouble()); }

void ReportPreview::setZoom(double zoom) {
  zoom_ = zoom;
  const int index = cbZoom->findData(zoom);
  if (index >= 0 && index != cbZoom->currentIndex()) {
    const QSignalBlocker block(cbZoom);
    cbZoom->setCurrentIndex(index);
  }
  render();
}

double ReportPreview::effectiveZoom() const {
  if (zoom_ > 0 || report_.pageCount() == 0) return zoom_ > 0 ? zoom_ : 1;
  const QSizeF mm = report_.pages[size_t(page_)].paperMm;
  const QSize view = scrollArea->viewport()->size() - QSize(24, 24);
  const double pxPerMm = kScreenDpi / kMmPerInch;
  const double byWidth = view.width() / (mm.width() * pxPerMm);
  const double byHeight = view.height() / (mm.height() * pxPerMm);
  return std::max(0.1, zoom_ == 0 ? byWidth : std::min(byWidth, byHeight));
}

void ReportPreview::render() {
  if (report_.pageCount() == 0) {
    lblPage->setText(QString());
    lblPage->adjustSize();
    return;
  }
  const double ratio = devicePixelRatioF();
  QImage image = renderPage(report_, page_, kScreenDpi * effectiveZoom() * ratio);
  image.setDevicePixelRatio(ratio);
  lblPage->setPixmap(QPixmap::fromImage(image));
  lblPage->adjustSize();
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (zoom_ <= 0) render();
}

void ReportPreview::choosePdf() {
  const QString suggested = QDir::home().filePath(
      (report_.name.isEmpty() ? QStringLiteral("report") : report_.name) + QStringLiteral(".pdf"));
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("PDFファイルに出力"), suggested,
                                              QStringLiteral("PDF (*.pdf)"), nullptr,
                                              QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return;
  if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
  exportPdfTo(path);
}

void ReportPreview::chooseXlsx() {
  const QString suggested = QDir::home().filePath(
      (report_.name.isEmpty() ? QStringLiteral("report") : report_.name) + QStringLiteral(".xlsx"));
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Excelファイルに出力"),
                                              suggested, QStringLiteral("Excel (*.xlsx)"));
  if (path.isEmpty()) return;
  if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
  exportXlsxTo(path);
}

bool ReportPreview::exportXlsxTo(const QString& path) { return writeXlsxAndOpen(report_, path); }

bool ReportPreview::writeXlsxAndOpen(const PreparedReport& report, const QString& path) {
  host().progressStart(QStringLiteral("Excel出力"), report.pageCount());
  QString error;
  const bool ok = writeXlsx(report, path, &error, [](int page) { host().progressStep(page); });
  host().progressEnd();
  if (!ok) {
    host().error(QStringLiteral("Excelファイルを作成できませんでした。\n%1").arg(path));
    return false;
  }
  if (!shell::openDocument(path)) {
    host().error(QStringLiteral("Excelファイルを開けませんでした。\n%1").arg(path));
    return false;
  }
  return true;
}

bool ReportPreview::exportPdfTo(const QString& path) { return writePdfWithProgress(report_, path); }

bool ReportPreview::writePdfWithProgress(const PreparedReport& report, const QString& path) {
  host().progressStart(QStringLiteral("PDF出力"), report.pageCount());
  QString error;
  const bool ok = writePdf(report, path, &error, [](int page) { host().progressStep(page); });
  host().progressEnd();
  if (!ok) host().error(QStringLiteral("PDFファイルを作成できませんでした。\n%1").arg(path));
  return ok;
}

bool ReportPreview::printWithDialog(const PreparedReport& report, QWidget* parent) {
  if (report.pageCount() == 0) return false;
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(report.pages.front().size);
  printer.setPageOrientation(report.pages.front().orientation);
  QPrintDialog dialog(&printer, parent);
  dialog.setMinMax(1, report.pageCount());
  if (dialog.exec() != QDialog::Accepted) return false;
  QString error;
  if (!printPages(report, printer, &error)) {
    host().error(QStringLiteral("印刷できませんでした。"));
    return false;
  }
  return true;
}

}  // namespace report
