#pragma once
// Lays the bands of a template out on pages over the bound data. Runs the
// print callbacks as it goes; page numbers and page totals are resolved
// afterwards from the finished page list (the second pass).

#include <QDateTime>
#include <QString>
#include <map>
#include <memory>

#include "platform/report/DataSet.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportObjects.h"

namespace report {

class LayoutEngine {
 public:
  // `data` maps lower-case data-set names to the bound rows.
  LayoutEngine(const ReportTemplate& definition, const std::map<QString, DataSet>& data,
               const QDateTime& now);
  ~LayoutEngine();

  // Lays out into columns of `width` instead of the template's paper: the
  // first page `firstHeight` high, the others `height` (for subreports).
  void setArea(double width, double firstHeight, double height);

  // Lays out every page; false with `error` set when the template does not fit
  // the data (a missing data set or field, an unterminated tag, a footer
  // without its header).
  bool run(PreparedReport& out, QString* error);
  // The 1-based number of the page being filled (for callbacks).
  int pageNumber() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace report
