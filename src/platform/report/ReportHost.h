#pragma once
// What the report engine needs of the program around it: the time printed by
// [DATE] and [TIME], the way to report a failure and show progress, the file
// name an export proposes, and where the preview's zoom and the folder of the
// last export are kept. The program installs its own host at start-up (its
// clock, message service and settings); without one the engine uses the
// system clock, plain message boxes, and remembers zoom and folder until the
// program ends.

#include <QDateTime>
#include <QString>
#include <optional>

namespace report {

class Host {
 public:
  virtual ~Host() = default;
  virtual QDateTime now() const;
  virtual void error(const QString& text);
  virtual void progressStart(const QString& caption, int maximum);
  virtual void progressStep(int position);
  virtual void progressEnd();
  // The file name (no extension) proposed for a report titled `title` whose
  // print module named none, made for `department` (the report's
  // setDepartmentName; empty: none); the default: the title.
  virtual QString documentName(const QString& title, const QString& department);
  // The zoom the user last chose in a preview (ReportPreview's zoom values).
  virtual std::optional<double> previewZoom();
  virtual void setPreviewZoom(double zoom);
  // The folder a PDF or spreadsheet was last written to; empty: none yet.
  virtual QString exportFolder();
  virtual void setExportFolder(const QString& folder);
};

// The host in use; setHost(nullptr) restores the default one. The caller keeps
// ownership.
Host& host();
void setHost(Host* h);

}  // namespace report
