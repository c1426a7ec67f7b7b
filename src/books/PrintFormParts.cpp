/*
 * Builds the small widgets shared by the print forms, reads stored option fields with a fallback
 * for NULL, and sends a report preview to an injected previewer when one is set.
 */
#include "books/PrintFormParts.h"

#include <QLineEdit>
#include <QPushButton>

#include "platform/report/Report.h"

namespace books {

QLineEdit* numberBox(const QString& name) {
  auto* e = new QLineEdit;
  e->setObjectName(name);
  e->setMaxLength(2);
  e->setMaximumWidth(40);
  e->setAlignment(Qt::AlignRight);
  e->setInputMethodHints(Qt::ImhDigitsOnly);
  return e;
}

QPushButton* formButton(const QString& name, const QString& text) {
  auto* b = new QPushButton(text);
  b->setObjectName(name);
  b->setMinimumHeight(32);
  return b;
}

int intOr(const QSqlRecord& r, const char* field, int fallback) {
  const QVariant v = r.value(QLatin1String(field));
  // Only a NULL or missing field gives the fallback; a field holding non-numeric text gives
  // toInt's 0 instead.
  return v.isNull() ? fallback : v.toInt();
}

QString textOr(const QSqlRecord& r, const char* field, const QString& fallback) {
  const QVariant v = r.value(QLatin1String(field));
  return v.isNull() ? fallback : v.toString();
}

void preview(report::Report& r, const Previewer& previewer, QWidget* parent) {
  // An empty std::function tests false, so without a previewer the report shows its own preview.
  if (previewer)
    previewer(r, parent);
  else
    r.preview(parent);
}

}  // namespace books
