#include "platform/report/ReportObjects.h"

namespace report {

ReportObject* Band::add(std::unique_ptr<ReportObject> object) {
  object->band_ = this;
  objects_.push_back(std::move(object));
  return objects_.back().get();
}

QSizeF PageSettings::paperMm() const {
  const QSizeF s = size.size(QPageSize::Millimeter);
  return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

Band* ReportTemplate::findBand(const QString& name) const {
  for (const auto& b : bands)
    if (b->name().compare(name, Qt::CaseInsensitive) == 0) return b.get();
  return nullptr;
}

ReportObject* ReportTemplate::findObject(const QString& name) const {
  for (const auto& b : bands)
    for (const auto& o : b->objects())
      if (o->name().compare(name, Qt::CaseInsensitive) == 0) return o.get();
  return nullptr;
}

}  // namespace report
