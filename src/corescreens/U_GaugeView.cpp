/*
 * A tool window that stays on top and holds one progress bar; the first window built becomes the
 * process-wide instance until it is destroyed. start and step pump pending events, excluding user
 * input, so the bar repaints during a computation on the GUI thread.
 */
#include "corescreens/U_GaugeView.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
TGaugeView* g_instance = nullptr;
}  // namespace

TGaugeView::TGaugeView(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), ProgressBar1(new QProgressBar(this)) {
  setObjectName(QStringLiteral("GaugeView"));
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ProgressBar1);
  resize(360, 60);
  // A later window never replaces the registered one.
  if (!g_instance) g_instance = this;
}

TGaugeView::~TGaugeView() {
  if (g_instance == this) g_instance = nullptr;
}

TGaugeView* TGaugeView::instance() { return g_instance; }

void TGaugeView::start(const QString& caption, int maximum) {
  setWindowTitle(caption);
  // A maximum of zero or less gives the range 0..0, which QProgressBar shows as a busy indicator.
  ProgressBar1->setRange(0, maximum > 0 ? maximum : 0);
  ProgressBar1->setValue(0);
  show();
  raise();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TGaugeView::step(int position) {
  ProgressBar1->setValue(position);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TGaugeView::finish() { hide(); }
