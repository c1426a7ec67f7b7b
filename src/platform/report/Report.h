#pragma once
// A report: a template, the data bound to it, the callbacks that stand in for
// template scripts, and its output (preview, print, PDF).
//
//   report::Report r(QStringLiteral(":/books/reports/Tshisanhyou1PForm.frxReport1.xml"));
//   r.setDataSet(QStringLiteral("kamoku"), report::DataSet::fromQuery(query));
//   r.text(QStringLiteral("memoTitle")).setText(title);
//   r.onBeforePrint(QStringLiteral("MasterData1"), [&](const report::Row& row) {
//     r.shape(QStringLiteral("ShapeColor")).setFill(row["FlgA"].toInt() == 3 ? grey : Qt::white);
//   });
//   r.preview(this);
//
// Objects and bands are found by name, case-insensitively. Asking for a name
// the template lacks gives a stand-in object and makes prepare() fail with the
// name, so a misspelt name shows in the first test or print instead of crashing.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "platform/report/DataSet.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportObjects.h"

class QIODevice;
class QPrinter;
class QWidget;

namespace report {

class LayoutEngine;

class Report {
 public:
  Report();
  // Loads a template; check isLoaded() / errorString().
  explicit Report(const QString& templatePath);
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  bool load(const QString& templatePath);
  bool load(QIODevice& device);
  bool isLoaded() const { return loaded_; }
  QString errorString() const { return error_; }

  ReportTemplate& definition() { return template_; }
  PageSettings& page() { return template_.page; }

  // Binds rows under a name (case-insensitive), replacing rows bound before.
  DataSet& setDataSet(const QString& name, DataSet data);
  DataSet* dataSet(const QString& name);

  // Objects and bands by name.
  ReportObject* find(const QString& name) const;
  TextObject& text(const QString& name);
  ShapeObject& shape(const QString& name);  // line, rectangle or ellipse
  PictureObject& picture(const QString& name);
  CrossTabObject& crossTab(const QString& name);
  Band& band(const QString& name);

  // Callbacks for a band or an object, run each time it prints, with the
  // current row of its data. Replace the callback set before.
  void onBeforePrint(const QString& name, PrintCallback callback);
  void onAfterPrint(const QString& name, PrintCallback callback);

  // A report printed in parts, one after another: prepare() lays the template
  // out `count` times, each part from a new page, after calling
  // `beforePart(part)` (from 0), which changes what a part shows (the columns
  // of a table too wide for one page). Page numbers run on through the parts.
  void setParts(int count, std::function<void(int part)> beforePart);

  // The file name (without extension) the preview proposes for an export,
  // for example "試算表_一般会計_2024年4月～2025年3月". Without one, the host
  // makes it from the report's title (its first "memoTitle" text).
  void setDocumentName(const QString& name) { documentName_ = name; }
  QString documentName() const { return documentName_; }
  // The department the report is printed for, which the host's name of a
  // report without a document name includes; empty: none.
  void setDepartmentName(const QString& name) { departmentName_ = name; }
  QString departmentName() const { return departmentName_; }

  // While preparing: the page being filled, from 1.
  int pageNumber() const;

  // Lays out the pages; false when the template and the data do not fit
  // (errorString() tells why).
  bool prepare();
  const PreparedReport& prepared() const { return prepared_; }
  QString dump() const { return prepared_.dump(); }

  // Prepare, then: a modal preview; print through the printer dialog; write a
  // PDF file; write a spreadsheet file and open it with the desktop's program.
  // Failures are shown through the UI service.
  void preview(QWidget* parent = nullptr);
  bool print(QWidget* parent = nullptr);
  bool exportPdf(const QString& path);
  bool exportXlsx(const QString& path);

 private:
  template <class T>
  T& lookup(const QString& name, bool (*accepts)(const ReportObject&));
  void missing(const QString& name);

  ReportTemplate template_;
  // Objects found by the names asked for (callbacks ask for the same few on
  // every row); emptied when a template is loaded.
  mutable QHash<QString, ReportObject*> found_;
  bool loaded_ = false;
  QString error_;
  std::map<QString, DataSet> data_;
  QStringList missing_;
  std::vector<std::unique_ptr<ReportObject>> standIns_;
  std::vector<std::unique_ptr<Band>> standInBands_;
  PreparedReport prepared_;
  LayoutEngine* engine_ = nullptr;
  int pagesBefore_ = 0;  // pages of the parts already laid out
  int parts_ = 1;
  std::function<void(int part)> beforePart_;
  QString documentName_;
  QString departmentName_;
};

// Every print shows its report through preview(): the modal preview window,
// or the previewer set here in its place, through which tests catch the
// report (an empty one brings the window back). Printing directly and the
// exports do not go through it.
using Previewer = std::function<void(Report& r, QWidget* parent)>;
void setPreviewer(Previewer previewer);
void preview(Report& r, QWidget* parent);

}  // namespace report
