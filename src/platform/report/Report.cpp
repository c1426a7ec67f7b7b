/*
 * Binds a loaded template to named data sets and code callbacks, then lays it out and sends the
 * result to a preview, the printer, a PDF or a spreadsheet. Name lookups go through find(), which
 * caches hits in found_, and any name that cannot be resolved is recorded in missing_ so the next
 * prepare() fails. prepare() runs one LayoutEngine per part, exposes it through engine_ so
 * callbacks can read pageNumber(), and merges the parts into prepared_.
 */
#include "platform/report/Report.h"

#include <QPrintDialog>
#include <QPrinter>

#include "platform/report/LayoutEngine.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportHost.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateLoader.h"

namespace report {

Report::Report() = default;

Report::Report(const QString& templatePath) { load(templatePath); }

Report::~Report() = default;

// Both overloads empty the name cache and the missing-name list first, so objects found in the
// previous template are not reused and names it lacked no longer block prepare(). error_ is
// cleared only on success; on failure it keeps what the loader wrote.
bool Report::load(const QString& templatePath) {
  missing_.clear();
  found_.clear();
  loaded_ = loadTemplateFile(templatePath, template_, &error_);
  if (loaded_) error_.clear();
  return loaded_;
}

bool Report::load(QIODevice& device) {
  missing_.clear();
  found_.clear();
  loaded_ = loadTemplate(device, template_, &error_);
  if (loaded_) error_.clear();
  return loaded_;
}

// The key is lower-cased, so "Kamoku" and "kamoku" share a slot; operator[] creates it or the move
// replaces its rows. The returned reference stays valid while other names are bound, because
// std::map does not move its nodes.
DataSet& Report::setDataSet(const QString& name, DataSet data) {
  DataSet& slot = data_[name.toLower()];
  slot = std::move(data);
  return slot;
}

DataSet* Report::dataSet(const QString& name) {
  const auto it = data_.find(name.toLower());
  return it == data_.end() ? nullptr : &it->second;
}

// The cache is keyed by the name exactly as asked, so "Memo" and "memo" take separate entries
// pointing at the same object; misses are not cached and search the tree again.
ReportObject* Report::find(const QString& name) const {
  if (ReportObject* known = found_.value(name)) return known;
  ReportObject* o = template_.findObject(name);
  if (o) found_.insert(name, o);
  return o;
}

void Report::missing(const QString& name) {
  if (!missing_.contains(name)) missing_.append(name);
  qWarning("report %s: no object or band named %s", qPrintable(template_.name), qPrintable(name));
}

template <class T>
T& Report::lookup(const QString& name, bool (*accepts)(const ReportObject&)) {
  ReportObject* o = find(name);
  if (o && accepts(*o)) return static_cast<T&>(*o);
  missing(name);
  if constexpr (std::is_same_v<T, ShapeObject>)
    standIns_.push_back(std::make_unique<ShapeObject>(ReportObject::Kind::Rect, name));
  else
    standIns_.push_back(std::make_unique<T>(name));
  return static_cast<T&>(*standIns_.back());
}

TextObject& Report::text(const QString& name) {
  return lookup<TextObject>(
      name, [](const ReportObject& o) { return o.kind() == ReportObject::Kind::Text; });
}

ShapeObject& Report::shape(const QString& name) {
  return lookup<ShapeObject>(name, [](const ReportObject& o) {
    return o.kind() == ReportObject::Kind::Line || o.kind() == ReportObject::Kind::Rect ||
           o.kind() == ReportObject::Kind::Ellipse;
  });
}

PictureObject& Report::picture(const QString& name) {
  return lookup<PictureObject>(
      name, [](const ReportObject& o) { return o.kind() == ReportObject::Kind::Picture; });
}

CrossTabObject& Report::crossTab(const QString& name) {
  return lookup<CrossTabObject>(
      name, [](const ReportObject& o) { return o.kind() == ReportObject::Kind::CrossTab; });
}

Band& Report::band(const QString& name) {
  if (Band* b = template_.findBand(name)) return *b;
  missing(name);
  standInBands_.push_back(std::make_unique<Band>(BandType::Child, name));
  return *standInBands_.back();
}

// A band takes precedence over an object of the same name; an unknown name fails the next
// prepare().
void Report::onBeforePrint(const QString& name, PrintCallback callback) {
  if (Band* b = template_.findBand(name))
    b->beforePrint = std::move(callback);
  else if (ReportObject* o = find(name))
    o->beforePrint = std::move(callback);
  else
    missing(name);
}

void Report::onAfterPrint(const QString& name, PrintCallback callback) {
  if (Band* b = template_.findBand(name))
    b->afterPrint = std::move(callback);
  else if (ReportObject* o = find(name))
    o->afterPrint = std::move(callback);
  else
    missing(name);
}

// engine_ is set only during engine.run() inside prepare(); with a first part of 3 pages, page 1
// of the second part gives 3 + 1 = 4. Outside layout this is 0.
int Report::pageNumber() const { return engine_ ? pagesBefore_ + engine_->pageNumber() : 0; }

void Report::setParts(int count, std::function<void(int part)> beforePart) {
  parts_ = std::max(1, count);
  beforePart_ = std::move(beforePart);
}

bool Report::prepare() {
  prepared_ = PreparedReport{};
  if (!loaded_) return false;
  if (!missing_.isEmpty()) {
    error_ = QStringLiteral("%1: no object or band named %2")
                 .arg(template_.name, missing_.join(QStringLiteral(", ")));
    return false;
  }
  // Read once so every part prints the same date and time.
  const QDateTime now = host().now();
  for (int part = 0; part < parts_; ++part) {
    if (beforePart_) beforePart_(part);
    // The callbacks may ask for a name the template lacks.
    if (!missing_.isEmpty()) {
      prepared_ = PreparedReport{};
      error_ = QStringLiteral("%1: no object or band named %2")
                   .arg(template_.name, missing_.join(QStringLiteral(", ")));
      return false;
    }
    PreparedReport piece;
    // The engine lives only for this part; engine_ is cleared before any return, so pageNumber()
    // never reaches a destroyed engine.
    LayoutEngine engine(template_, data_, now);
    engine_ = &engine;
    pagesBefore_ = prepared_.pageCount();
    const bool ok = engine.run(piece, &error_);
    engine_ = nullptr;
    pagesBefore_ = 0;
    if (!ok) {
      prepared_ = PreparedReport{};
      error_ = template_.name + QStringLiteral(": ") + error_;
      return false;
    }
    // The first part supplies the whole prepared report; later parts add only their pages,
    // appended in order.
    if (part == 0) {
      prepared_ = std::move(piece);
    } else {
      for (PreparedPage& page : piece.pages) prepared_.pages.push_back(std::move(page));
    }
  }
  error_.clear();
  if (documentName_.isEmpty()) {
    // Named by the host after the title; a report without one is a "帳票".
    const QString title = prepared_.titleText();
    prepared_.documentName =
        host().documentName(title.isEmpty() ? QStringLiteral("帳票") : title, departmentName_);
  } else {
    prepared_.documentName = documentName_;
  }
  return true;
}

namespace {
// The previewer set in place of the window; empty for the window.
Previewer& previewerSet() {
  static Previewer instead;
  return instead;
}
}  // namespace

void setPreviewer(Previewer previewer) { previewerSet() = std::move(previewer); }

void preview(Report& r, QWidget* parent) {
  // A copy: the previewer may set another while it runs.
  if (const Previewer instead = previewerSet())
    instead(r, parent);
  else
    r.preview(parent);
}

void Report::preview(QWidget* parent) {
  if (!prepare()) {
    host().error(error_);
    return;
  }
  ReportPreview dialog(prepared_, parent);
  dialog.exec();
}

bool Report::print(QWidget* parent) {
  if (!prepare()) {
    host().error(error_);
    return false;
  }
  return ReportPreview::printWithDialog(prepared_, parent);
}

bool Report::exportPdf(const QString& path) {
  if (!prepare()) {
    host().error(error_);
    return false;
  }
  return ReportPreview::writePdfWithProgress(prepared_, path);
}

bool Report::exportXlsx(const QString& path) {
  if (!prepare()) {
    host().error(error_);
    return false;
  }
  return ReportPreview::writeXlsxAndOpen(prepared_, path);
}

}  // namespace report
