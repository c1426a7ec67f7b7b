#pragma once
// The progress window: a small non-modal window with a bar, shown while a long
// computation runs on the GUI thread.

#include <QWidget>

class QProgressBar;

class TGaugeView : public QWidget {
  Q_OBJECT
 public:
  explicit TGaugeView(QWidget* parent = nullptr);

  void start(const QString& caption, int maximum);
  // Moves the bar and lets pending paint and timer events through; user input
  // waits until the computation is over.
  void step(int position);
  void finish();

  QProgressBar* bar() const { return ProgressBar1; }

 private:
  QProgressBar* ProgressBar1;
};
