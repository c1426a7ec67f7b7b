#pragma once
// The modal preview of a prepared report: page navigation, zoom, printing
// through the printer dialog, export to a PDF file (no overwrite question) and
// to a spreadsheet file, which is then opened with the desktop's program.
//
// It opens within the available area of its screen, as wide as the page at
// actual size needs and as high as the area; at the zoom the user chose last,
// else at actual size when the page's width fits, else at the page's width.
// An export proposes the report's document name in the folder of the last
// export (the host keeps both).

#include <QDialog>
#include <QRect>
#include <optional>

#include "platform/report/PreparedReport.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace report {

class ReportPreview : public QDialog {
  Q_OBJECT
 public:
  // The report must outlive the dialog.
  explicit ReportPreview(const PreparedReport& report, QWidget* parent = nullptr);

  int currentPage() const { return page_; }  // 0-based
  void showPage(int page);
  // Zoom factor of the page image (1 = actual size); 0 fits the width, -1 the whole page.
  void setZoom(double zoom);
  double effectiveZoom() const;

  // Writes the PDF with the progress window; errors go to the UI service.
  // A written file's folder becomes the one the next export proposes.
  bool exportPdfTo(const QString& path);

  // Writes the .xlsx with the progress window, then opens it through
  // shell::openDocument; errors go to the UI service.
  bool exportXlsxTo(const QString& path);

  // The path an export with this extension (".pdf", ".xlsx") proposes.
  QString proposedPath(const QString& extension) const;

  static bool printWithDialog(const PreparedReport& report, QWidget* parent);
  static bool writePdfWithProgress(const PreparedReport& report, const QString& path);
  static bool writeXlsxAndOpen(const PreparedReport& report, const QString& path);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void placeOnScreen();
  void chooseZoom(double zoom);  // without drawing
  void render();
  void choosePdf();
  void chooseXlsx();
  void zoomChosen(int index);

  const PreparedReport& report_;
  int page_ = 0;
  double zoom_ = 0;
  QPushButton* btnFirst;
  QPushButton* btnPrior;
  QSpinBox* spnPage;
  QLabel* lblPageCount;
  QPushButton* btnNext;
  QPushButton* btnLast;
  QComboBox* cbZoom;
  QPushButton* btnPrint;
  QPushButton* btnPdf;
  QPushButton* btnXlsx;
  QPushButton* btnClose;
  QScrollArea* scrollArea;
  QLabel* lblPage;
};

// The zoom a preview opens at: the one chosen last when it is one of the
// preview's own values; else actual size (1) when the page's width fits the
// view's, else the page's width (0).
double openingZoom(std::optional<double> chosen, double pageWidthPx, double viewWidthPx);

// The preview window's frame on a screen whose available area is `available`:
// `wantedWidth` wide (the page at actual size and the window's tools) but no
// wider than the area, as high as the area, centred across it.
QRect previewFrame(const QRect& available, int wantedWidth);

// A file name (without folder) from a document name: characters a file name
// may not hold become "_", spaces are dropped; "帳票" when nothing is left.
QString fileNameOf(const QString& documentName);

}  // namespace report
