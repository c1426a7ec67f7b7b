#pragma once
// Reads a report template file (XML; the format is described in
// TemplateFormat.md beside this file). Unknown elements and attributes are
// errors, so a misspelt name in a template fails loudly instead of printing
// something else.

#include <QString>

#include "platform/report/ReportObjects.h"

class QIODevice;

namespace report {

// Fills `out` from the template; on failure returns false and sets `error`
// ("line:column: message").
bool loadTemplate(QIODevice& device, ReportTemplate& out, QString* error);
bool loadTemplateFile(const QString& path, ReportTemplate& out, QString* error);

}  // namespace report
