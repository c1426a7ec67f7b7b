/*
 * A pop-up that shows a department line, an account line and three caption and figure pairs, all
 * read from BudgetInfo::read for the BumonNo and keyCode the caller set. exec() calls activate()
 * first, so each showing reads those two fields afresh. Any key other than a lone modifier accepts
 * the dialog.
 */
#include "vouchers/screens/U_Input_Work3.h"
#include "widgets/FormBuilder.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

#include "core/session/TDM.h"

namespace form = widgets::form;

using namespace vouchers;

namespace {
// A QPointer sets itself to null when its dialog is destroyed, so instance() returns nullptr
// instead of a dangling pointer.
QPointer<TInput_Work3> g_instance;

}  // namespace

TInput_Work3::TInput_Work3(QWidget* parent) : QDialog(parent) {
  // Only the first living dialog is recorded; a second one made while the first lives does not
  // replace it.
  if (!g_instance) g_instance = this;
  setObjectName(QStringLiteral("Input_Work3"));
  setWindowTitle(QStringLiteral("予算・累計額等の情報"));
  setFixedSize(510, 310);
  auto* g = new QGridLayout(this);
  g->setContentsMargins(24, 20, 24, 16);
  g->setVerticalSpacing(10);
  QFont big = font();
  big.setPointSize(12);
  setFont(big);
  g->addWidget(form::label(QStringLiteral("CaptionBumon"), QStringLiteral("部　　　門")), 0, 0);
  department_ = form::label(QStringLiteral("BumonLine"));
  g->addWidget(department_, 0, 1, 1, 2);
  g->addWidget(form::label(QStringLiteral("CaptionKamoku"), QStringLiteral("科　　　目")), 1, 0);
  account_ = form::label(QStringLiteral("KamokuLine"));
  g->addWidget(account_, 1, 1, 1, 2);
  // Rows 2 to 4 hold the three caption and value pairs, which stay empty until activate() fills
  // them.
  for (int i = 0; i < 3; ++i) {
    captions_[i] = form::label(QStringLiteral("Caption%1").arg(i + 1));
    values_[i] = form::label(QStringLiteral("Figure%1").arg(i + 1));
    values_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    values_[i]->setMinimumWidth(200);
    values_[i]->setFrameShape(QFrame::Panel);
    values_[i]->setFrameShadow(QFrame::Sunken);
    g->addWidget(captions_[i], 2 + i, 0);
    g->addWidget(values_[i], 2 + i, 1);
  }
  g->setColumnStretch(2, 1);
  auto* note =
      form::label(QStringLiteral("LabelNote"), QStringLiteral("エンターキーを押すと閉じます。"));
  g->addWidget(note, 5, 0, 1, 3, Qt::AlignCenter);
}

TInput_Work3::~TInput_Work3() = default;

TInput_Work3* TInput_Work3::instance() { return g_instance.data(); }

void TInput_Work3::activate() {
  figures_ = BudgetInfo::read(DM().access(), BumonNo, keyCode);
  department_->setText(figures_.departmentLine);
  account_->setText(figures_.accountLine);
  // Index 0 is the budget, 1 the posted total and 2 the difference, matching captions 0 to 2;
  // captions.value(i) yields an empty text when fewer than three captions are read.
  const Amount figures[3] = {figures_.budget, figures_.posted, figures_.difference};
  for (int i = 0; i < 3; ++i) {
    captions_[i]->setText(figures_.captions.value(i));
    values_[i]->setText(BudgetFigures::figureText(figures[i]));
  }
}

int TInput_Work3::exec() {
  // activate() runs before the modal loop so that the figures match the keyCode and BumonNo set
  // just before this call.
  activate();
  return QDialog::exec();
}

void TInput_Work3::keyPressEvent(QKeyEvent* event) {
  // Any key closes the window (a modifier alone is no key yet).
  switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
      return;
    // This branch includes Enter, which the note at the bottom names.
    default:
      accept();
  }
}
