#pragma once
// The modal preview of a prepared report: page navigation, zoom, printing
// through the printer dialog, export to a PDF file (no overwrite question) and
// to a spreadsheet file, which is then opened with the desktop's program.

#include <QDialog>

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
  bool exportPdfTo(const QString& path);

  // Writes the .xlsx with the progress window, then opens it through
  // shell::openDocument; errors go to the UI service.
  bool exportXlsxTo(const QString& path);

  static bool printWithDialog(const PreparedReport& report, QWidget* parent);
  static bool writePdfWithProgress(const PreparedReport& report, const QString& path);
  static bool writeXlsxAndOpen(const PreparedReport& report, const QString& path);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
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

}  // namespace report
