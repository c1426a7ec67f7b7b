#pragma once
// Draws prepared pages on any paint device: the preview's images, PDF files
// and printers. The device's logical resolution sets the scale, so fonts in
// points and geometry in millimetres agree on every device.

#include <QString>

#include "platform/report/PreparedReport.h"

class QPainter;
class QPrinter;

namespace report {

// Draws page `page` (0-based) with its top-left paper corner at the painter's origin.
void paintPage(QPainter& painter, const PreparedReport& report, int page);

// A page as an image at `dpi`, white paper.
QImage renderPage(const PreparedReport& report, int page, double dpi);

// Writes every page to a PDF file (replacing it); fonts are embedded. `progress`
// is called with each page number. False with `error` set when the file cannot be written.
bool writePdf(const PreparedReport& report, const QString& path, QString* error,
              const std::function<void(int)>& progress = {});

// Prints the pages the printer's range selects (all when none is set).
bool printPages(const PreparedReport& report, QPrinter& printer, QString* error);

}  // namespace report
