/*
 * Runs the new-year rollover of the data set from a dialog. The constructor builds four parts
 * (folders, boundary date, progress row, buttons) whose widgets are kept as members. The first
 * showEvent fills them from a NewYearRollover made by rolloverOf, with its proposed boundary date
 * and new folder name. 実行 builds a fresh rollover, connects its progress callback to the gauge and
 * passes the typed folder name and date to run(). A Refused outcome returns focus to the name
 * field; otherwise the dialog is accepted. The boundary spin boxes stay read-only until a
 * double-click on the blank label beside them.
 */
#include "masters/screens/U_Shinnendo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/services/WebAddresses.h"
#include "core/session/ScreenTitle.h"
#include "core/session/TDM.h"
#include "masters/NewYearRollover.h"
#include "masters/screens/RolloverModule.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibEdit.h"
#include "widgets/LibMail.h"

using namespace masters;

namespace {

namespace form = widgets::form;

// The boundary date's fields: shown, changed only once unlocked.
const form::SpinLook kDate{.readOnly = true, .buttons = false, .alignment = Qt::AlignRight};

}  // namespace

// dm_ is a reference and must outlive the dialog; the data set, path and proposals are read from
// it only when the dialog is first shown.
TShinnendo::TShinnendo(TDM& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
  setObjectName(QStringLiteral("Shinnendo"));
  setWindowTitle(QStringLiteral("新年度更新処理"));

  auto* banner = form::caption(QStringLiteral("新年度更新処理"));
  QFont big = banner->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  banner->setFont(big);
  auto* note =
      form::caption(QStringLiteral("すべての部門（経理区分）が同時に新年度更新処理されます。"));

  QGridLayout* folders = buildFolders();
  QGroupBox* boundary = buildBoundary();
  QHBoxLayout* progressRow = buildProgressRow();
  QHBoxLayout* buttons = buildButtons();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(banner);
  layout->addWidget(note);
  layout->addLayout(folders);
  layout->addWidget(boundary);
  layout->addLayout(progressRow);
  layout->addLayout(buttons);
  // Only the width is set; the height comes from the layout, and the folder label's ignored size
  // policy keeps a long path from widening the window.
  resize(640, layout->sizeHint().height());
}

// The closing year's folder and the new year's name.
QGridLayout* TShinnendo::buildFolders() {
  Label2 = form::label(QStringLiteral("Label2"));
  Label2->setFrameShape(QFrame::Panel);
  Label2->setFrameShadow(QFrame::Sunken);
  // A long folder path does not widen the dialog: it is shortened in the
  // middle to the label's width (whole in its tool tip).
  Label2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Resize events reach eventFilter, which shortens the path again for the new width.
  Label2->installEventFilter(this);
  LibEdit1 = form::named(new TLibEdit, QStringLiteral("LibEdit1"));
  LibEdit1->setEditType(TEditType::Strin);
  LibEdit1->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);

  auto* folders = new QGridLayout;
  folders->addWidget(form::caption(QStringLiteral("前年度")), 0, 0);
  folders->addWidget(Label2, 0, 1);
  folders->addWidget(form::caption(QStringLiteral("↓")), 1, 1, Qt::AlignHCenter);
  folders->addWidget(form::caption(QStringLiteral("新年度")), 2, 0);
  folders->addWidget(LibEdit1, 2, 1);
  folders->addWidget(form::caption(QStringLiteral("データパス名")), 2, 2);
  folders->addWidget(form::caption(QStringLiteral("新年度のデータパス名を入れてください。")), 3, 1);
  folders->setColumnStretch(1, 1);
  return folders;
}

// The boundary date, shown and unlocked by a double-click beside it.
QGroupBox* TShinnendo::buildBoundary() {
  auto* boundary = form::named(new QGroupBox(QStringLiteral("前年度　と　新年度　の境になる期日")),
                               QStringLiteral("Panel1"));
  // The ranges only bound each field. An impossible day such as month 2, day 31 is not refused
  // here and reaches run() as an invalid QDate.
  SpinEdit1 = form::spinBox(QStringLiteral("SpinEdit1"), 1, 2999, kDate);
  SpinEdit2 = form::spinBox(QStringLiteral("SpinEdit2"), 1, 12, kDate);
  SpinEdit3 = form::spinBox(QStringLiteral("SpinEdit3"), 1, 31, kDate);
  auto* dates = new QHBoxLayout;
  dates->addWidget(SpinEdit1);
  dates->addWidget(form::caption(QStringLiteral("年")));
  dates->addWidget(SpinEdit2);
  dates->addWidget(form::caption(QStringLiteral("月")));
  dates->addWidget(SpinEdit3);
  dates->addWidget(form::caption(QStringLiteral("日")));
  Label12 = form::label(QStringLiteral("Label12"), QStringLiteral("　　"),
                        {.minWidth = 40, .styleSheet = {}});
  // The blank label is the double-click target that unlocks the date fields.
  Label12->installEventFilter(this);
  dates->addWidget(Label12);
  auto* dateNote = form::caption(
      QStringLiteral("正しい期日が自動的に出ます。\n\n違っている場合はこの処理を中断して、"
                     "会計期首期日や会計の\n選択をもう一度、確認してください。"));
  auto* boundaryLayout = new QHBoxLayout(boundary);
  boundaryLayout->addLayout(dates);
  boundaryLayout->addWidget(dateNote, 1);
  return boundary;
}

QHBoxLayout* TShinnendo::buildProgressRow() {
  Gauge1 = form::named(new QProgressBar, QStringLiteral("Gauge1"));
  Gauge1->setValue(0);
  Edit1 = form::edit(QStringLiteral("Edit1"),
                     {.maxWidth = 60, .readOnly = true, .alignment = Qt::AlignRight});
  auto* progressRow = new QHBoxLayout;
  progressRow->addWidget(Gauge1, 1);
  progressRow->addWidget(Edit1);
  return progressRow;
}

QHBoxLayout* TShinnendo::buildButtons() {
  BitBtn1 = form::button(QStringLiteral("BitBtn1"), QStringLiteral("実    行"), nullptr,
                         form::kQtDefault);
  BitBtn2 = form::button(QStringLiteral("BitBtn2"), QStringLiteral("キャンセル"), nullptr,
                         form::kQtDefault);
  Button1 = form::button(QStringLiteral("Button1"), QStringLiteral("新年度更新処理について"),
                         nullptr, form::kQtDefault);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);

  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    bool refused = false;
    // refused is true only when BitBtn1Click returns Refused; every other outcome leaves it false
    // and the dialog is accepted.
    core::runHandler([&] { refused = BitBtn1Click() == NewYearRollover::Outcome::Refused; });
    // A refused name or boundary can be corrected here; otherwise the dialog
    // closes once the run ends, finished or stopped.
    if (refused) {
      LibEdit1->setFocus();
      LibEdit1->selectAll();
      return;
    }
    accept();
  });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button1, &QPushButton::clicked, this, [this] {
    // HelpURL is stored in the shared module before the manual opens.
    dm_.HelpURL = core::manualShinnendo();
    widgets::openHelp(dm_.HelpURL);
  });
  return buttons;
}

void TShinnendo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Filled only once, so a later show event does not overwrite what the user has typed.
  if (shown_) return;
  shown_ = true;
  core::runHandler([this] {
    setWindowTitle(core::screenTitle(*dm_.dataSet(), QStringLiteral("新年度更新処理")));
    const NewYearRollover rollover = rolloverOf(dm_);
    const QDate boundary = rollover.proposedBoundary();
    // An invalid proposal leaves the spin boxes as they were.
    if (boundary.isValid()) {
      SpinEdit1->setValue(boundary.year());
      SpinEdit2->setValue(boundary.month());
      SpinEdit3->setValue(boundary.day());
    }
    // The full path is kept in the tool tip, and showFolder() reads it from there, so it must be
    // set before showFolder() is called.
    Label2->setToolTip(dm_.DataPathName);
    showFolder();
    LibEdit1->setText(rollover.proposedFolder());
    LibEdit1->setFocus();
  });
}

bool TShinnendo::eventFilter(QObject* watched, QEvent* event) {
  // The filter never consumes an event; it only reacts and then passes it on.
  if (watched == Label12 && event->type() == QEvent::MouseButtonDblClick) unlockBoundary();
  if (watched == Label2 && event->type() == QEvent::Resize) showFolder();
  return QDialog::eventFilter(watched, event);
}

void TShinnendo::showFolder() {
  const QString path = Label2->toolTip();
  // room is the content width less both margins and 4 more pixels. Example: contents 300 and
  // margin 0 give 296 pixels for the elided text; a label not yet laid out (room at most 0) shows
  // the whole path.
  const int room = Label2->contentsRect().width() - 2 * Label2->margin() - 4;
  Label2->setText(room > 0 ? Label2->fontMetrics().elidedText(path, Qt::ElideMiddle, room) : path);
}

void TShinnendo::unlockBoundary() {
  // Unlocking also turns the arrow buttons on; nothing locks the fields again.
  for (QSpinBox* s : {SpinEdit1, SpinEdit2, SpinEdit3}) {
    s->setReadOnly(false);
    s->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  }
}

NewYearRollover::Outcome TShinnendo::BitBtn1Click() {
  NewYearRollover rollover = rolloverOf(dm_);
  // The maximum is count − 1, but at least 1. Example: count 5 gives maximum 4, so department 2
  // shows half. processEvents repaints the bar during the run without letting user input in.
  rollover.progress = [this](int department, int count) {
    Gauge1->setMaximum(qMax(1, count - 1));
    Gauge1->setValue(department);
    Edit1->setText(QString::number(department));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  // The folder name is passed exactly as typed, and the date is built from the three fields as
  // they stand.
  return rollover.run(LibEdit1->text(),
                      QDate(SpinEdit1->value(), SpinEdit2->value(), SpinEdit3->value()));
}
