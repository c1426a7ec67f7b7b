/*
 * Builds and searches the template tree: bands own their objects and give each a back-pointer, and
 * subreports own a nested template searched like the outer one.
 */
#include "platform/report/ReportObjects.h"

namespace report {

ReportObject* Band::add(std::unique_ptr<ReportObject> object) {
  object->band_ = this;
  objects_.push_back(std::move(object));
  return objects_.back().get();
}

// A4 portrait is 210 x 297 mm; landscape swaps it to 297 x 210.
QSizeF PageSettings::paperMm() const {
  const QSizeF s = size.size(QPageSize::Millimeter);
  return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

SubreportObject::SubreportObject(const QString& name)
    : ReportObject(Kind::Subreport, name), content_(std::make_unique<ReportTemplate>()) {
  content_->name = name;
  content_->page.left = content_->page.top = content_->page.right = content_->page.bottom = 0;
}

SubreportObject::~SubreportObject() = default;

// Every top-level band is checked before any subreport, so an outer band wins over an inner one of
// the same name.
Band* ReportTemplate::findBand(const QString& name) const {
  for (const auto& b : bands)
    if (b->name().compare(name, Qt::CaseInsensitive) == 0) return b.get();
  for (const auto& b : bands)
    for (const auto& o : b->objects())
      if (o->kind() == ReportObject::Kind::Subreport)
        if (Band* found = static_cast<const SubreportObject&>(*o).content().findBand(name))
          return found;
  return nullptr;
}

// Template order, depth first: an object is compared before its subreport's contents are searched.
ReportObject* ReportTemplate::findObject(const QString& name) const {
  for (const auto& b : bands)
    for (const auto& o : b->objects()) {
      if (o->name().compare(name, Qt::CaseInsensitive) == 0) return o.get();
      if (o->kind() == ReportObject::Kind::Subreport)
        if (ReportObject* found =
                static_cast<const SubreportObject&>(*o).content().findObject(name))
          return found;
    }
  return nullptr;
}

}  // namespace report
