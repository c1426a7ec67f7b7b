/*
 * Moves a progress bar through a run. step repaints the window by processing events but leaves
 * user input queued until later.
 */
#include "widgets/RunBar.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace widgets::runbar {

void start(QProgressBar* bar, int maximum) { bar->setMaximum(maximum); }

void step(QProgressBar* bar, int position) {
  bar->setValue(position);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void end(QProgressBar* bar) { bar->setValue(0); }

}  // namespace widgets::runbar
