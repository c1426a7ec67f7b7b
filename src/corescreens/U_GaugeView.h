#pragma once
// The progress window: a small non-modal window with a bar, shown while a long
// computation runs on the GUI thread. The program creates one at start and
// every progress shows in it; the first window created is that one.

#include <QWidget>

class QProgressBar;

class TGaugeView : public QWidget {
  Q_OBJECT
 public:
  explicit TGaugeView(QWidget* parent = nullptr);
  ~TGaugeView() override;

  // The window created at start, or nullptr while none is alive.
  static TGaugeView* instance();

  void start(const QString& caption, int maximum);
  // Moves the bar and lets pending paint and timer events through; user input
  // waits until the computation is over.
  void step(int position);
  void finish();

  QProgressBar* bar() const { return ProgressBar1; }

 private:
  QProgressBar* ProgressBar1;
};
