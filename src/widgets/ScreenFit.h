#pragma once
// Every window of the program opens inside the usable area of its screen (the
// screen less task bars and docks), on desktops down to 1280 × 720.
//
// One filter on the application sees each top-level window as it is shown
// (before it reaches the screen) and fits it:
//   - a window whose layout cannot shrink to the area gets its content in a
//     scroll area, so it scrolls instead of reaching past the screen's edge;
//   - a window larger than the area is made as large as the area;
//   - a window placed partly off the area is moved onto it.
// A maximised window is left to the window system once its content can
// shrink to the area. Pop-ups, menus and tooltips place themselves.
//
// The filter does not change what a screen shows, only its size, its place
// and whether its content scrolls; widgets keep their objectNames and
// parents below the window.

#include <QRect>

class QApplication;
class QWidget;

namespace widgets {

// Installs the filter on the application (once; later calls do nothing).
void install(QApplication& app);

// The usable area of the screen the window is on (or will open on): its
// parent's screen, else the primary screen.
QRect availableArea(const QWidget* window);

// Fits one top-level window now, as the filter does when it is shown.
void fit(QWidget* window);

// The window (with its frame, where the window system gives one) lies inside
// the usable area, and its content does not need more room than that.
bool fitsScreen(const QWidget* window);

}  // namespace widgets
