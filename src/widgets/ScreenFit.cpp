#include "widgets/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace widgets {

namespace {

// Set on a window whose content has been put into a scroll area.
constexpr char kScrolled[] = "screenfitScrolled";

// Windows the user moves and sizes; pop-ups, menus, tooltips and splash
// screens place themselves.
bool isFitted(const QWidget* w) {
  if (!w->isWindow()) return false;
  switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
      return true;
    default:
      return false;
  }
}

// The frame the window system draws around the window. Until a window has
// been on the screen its frame is not known: then a title bar of the style's
// height is assumed (none for a frameless window).
QMargins frameOf(const QWidget* w) {
  if (const QWindow* handle = w->windowHandle(); handle && handle->isVisible()) {
    const QMargins m = handle->frameMargins();
    if (!m.isNull()) return m;
  }
  if (w->windowFlags() & Qt::FramelessWindowHint) return {};
  return {0, w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w), 0, 0};
}

QSize roomFor(const QWidget* w, const QRect& area) {
  const QMargins f = frameOf(w);
  return {std::max(1, area.width() - f.left() - f.right()),
          std::max(1, area.height() - f.top() - f.bottom())};
}

// What the window's content needs at least.
QSize leastSize(QWidget* w) {
  if (QLayout* layout = w->layout()) layout->activate();
  return w->minimumSize().expandedTo(w->minimumSizeHint());
}

QScrollArea* scrollArea(QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setObjectName(QStringLiteral("ScreenFitScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  return scroll;
}

// Puts the window's content into a scroll area; the widgets keep their
// objectNames and stay below the window.
void scrollContent(QWidget* w) {
  if (w->property(kScrolled).toBool()) return;
  if (auto* main = qobject_cast<QMainWindow*>(w)) {
    QWidget* central = main->centralWidget();
    if (!central) return;
    main->takeCentralWidget();
    QScrollArea* scroll = scrollArea(main);
    scroll->setWidget(central);
    main->setCentralWidget(scroll);
  } else if (QLayout* layout = w->layout()) {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ScreenFitContent"));
    // Takes the layout off the window together with the widgets it holds.
    content->setLayout(layout);
    QScrollArea* scroll = scrollArea(w);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(w);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
  } else {
    return;
  }
  w->setProperty(kScrolled, true);
  w->setMinimumSize(0, 0);
  if (QLayout* layout = w->layout()) layout->activate();
}

class Filter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A window's show event comes before the window reaches the screen.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      if (isFitted(w)) {
        fit(w);
        // What the window sets up as it is shown (a path in a label, the
        // rows of a list) can make it grow after this: fitted once more
        // when the show has been handled.
        QTimer::singleShot(0, w, [w] {
          if (w->isVisible()) fit(w);
        });
      }
    }
    return false;
  }
};

}  // namespace

void install(QApplication& app) {
  static Filter* filter = nullptr;
  if (filter) return;
  filter = new Filter(&app);
  app.installEventFilter(filter);
}

QRect availableArea(const QWidget* window) {
  const QScreen* screen = nullptr;
  if (window) {
    if (const QWidget* parent = window->parentWidget()) screen = parent->screen();
    if (!screen) screen = window->screen();
  }
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

void fit(QWidget* w) {
  const QRect area = availableArea(w);
  if (area.isEmpty()) return;
  const QSize room = roomFor(w, area);
  const QSize least = leastSize(w);
  if (least.width() > room.width() || least.height() > room.height()) scrollContent(w);
  if (w->minimumWidth() > room.width() || w->minimumHeight() > room.height())
    w->setMinimumSize(w->minimumSize().boundedTo(room));
  // Also the normal size of a maximised window: a window system that does
  // not maximise it shows it at that size.
  const QSize size = w->size().boundedTo(room);
  if (size != w->size()) w->resize(size);
  if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  // A dialog not placed by its screen is centred by Qt as it is shown (kept
  // inside the area), a main window is placed by the window system; a window
  // placed by its screen or already shown is kept inside the area here.
  if (!w->testAttribute(Qt::WA_Moved) && !w->isVisible()) return;
  const QMargins f = frameOf(w);
  const int outerWidth = size.width() + f.left() + f.right();
  const int outerHeight = size.height() + f.top() + f.bottom();
  QPoint topLeft = w->pos();
  topLeft.setX(std::clamp(topLeft.x(), area.left(), area.right() + 1 - outerWidth));
  topLeft.setY(std::clamp(topLeft.y(), area.top(), area.bottom() + 1 - outerHeight));
  if (topLeft != w->pos()) w->move(topLeft);
}

bool fitsScreen(const QWidget* w) {
  const QRect area = availableArea(w);
  const QWindow* handle = w->windowHandle();
  const QRect outer =
      handle && handle->isVisible() ? w->frameGeometry() : w->geometry().marginsAdded(frameOf(w));
  const QSize least = w->minimumSize().expandedTo(w->minimumSizeHint());
  return area.contains(outer) && least.width() <= area.width() && least.height() <= area.height();
}

}  // namespace widgets
