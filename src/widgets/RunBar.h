#pragma once
// A dialog's own progress bar as every message service moves it (core::Ui's
// barStart, barStep and barEnd): its range 0 to the maximum, its position with
// the window painted meanwhile, and back to 0 at the end.

class QProgressBar;

namespace widgets::runbar {

void start(QProgressBar* bar, int maximum);
void step(QProgressBar* bar, int position);
void end(QProgressBar* bar);

}  // namespace widgets::runbar
