/*
 * Builds the backup dialog: a read-only source path, an editable backup root with a folder picker,
 * a mode choice, and a read-only destination. updateDestination recomputes the destination from
 * the root, the mode and the current time. FormActivate fills the root and mode from backup_'s
 * stored values, on the first show only. "実行" checks the destination with backup_, copies the data
 * set there and closes on success. Every close stores the root and mode back for a writing login.
 */
#include "corescreens/U_dataBackUpB.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/services/Clock.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/services/WebAddresses.h"
#include "core/session/TDM.h"
#include "core/storage/DataFolder.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibEdit.h"
#include "widgets/LibMail.h"

using namespace core;
namespace form = widgets::form;

TdataBackUpB::TdataBackUpB(TDM& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), backup_(dm.HomeDir, dm.DataPathName) {
  setObjectName(QStringLiteral("TdataBackUpB"));
  setWindowTitle(QStringLiteral("データのバックアップ"));
  setModal(true);

  // Created in the order of the focus chain.
  buildFields();
  QButtonGroup* modes = buildModes();
  Button1 =
      form::button(QStringLiteral("Button1"), QStringLiteral("実　　行"), this, form::kQtDefault);
  Button2 =
      form::button(QStringLiteral("Button2"), QStringLiteral("操作説明"), this, form::kQtDefault);
  Button3 =
      form::button(QStringLiteral("Button3"), QStringLiteral("参　照"), this, form::kQtDefault);
  Button4 =
      form::button(QStringLiteral("Button4"), QStringLiteral("閉じる"), this, form::kQtDefault);

  QLabel* note = buildNote();

  // Each edit of the root and each click on a mode refreshes the destination shown.
  connect(Edit2, &QLineEdit::textChanged, this, &TdataBackUpB::updateDestination);
  connect(modes, &QButtonGroup::idClicked, this, &TdataBackUpB::updateDestination);
  connect(Button1, &QPushButton::clicked, this, &TdataBackUpB::Button1Click);
  // A view-only login neither copies the data set nor keeps a folder or mode.
  Button1->setEnabled(dm.access().mayWrite());
  connect(Button2, &QPushButton::clicked, this,
          [] { runHandler([] { widgets::openHelp(core::manualBackUp()); }); });
  connect(Button3, &QPushButton::clicked, this, &TdataBackUpB::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &QDialog::accept);

  chooseFolder = [this] {
    // The picker starts in the folder the root box names; cancelling it returns an empty string.
    return QFileDialog::getExistingDirectory(this, QStringLiteral("フォルダ参照"), Edit2->text());
  };

  layOut(note);
}

// The heading and the three path boxes.
void TdataBackUpB::buildFields() {
  Panel1 = form::label(QStringLiteral("Panel1"), QStringLiteral("時系列のバックアップコピー"),
                       {.alignment = Qt::AlignCenter, .styleSheet = {}}, this);
  QFont heading = Panel1->font();
  // 1.4 times the label's default point size, in bold.
  heading.setPointSizeF(heading.pointSizeF() * 1.4);
  heading.setBold(true);
  Panel1->setFont(heading);

  Edit1 = form::edit(QStringLiteral("Edit1"), {.readOnly = true}, this);
  Edit2 = new TLibEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setEditType(TEditType::Strin);
  Edit3 = form::edit(QStringLiteral("Edit3"), {.readOnly = true}, this);
}

// "保存方式": time-stamped or overwritten.
QButtonGroup* TdataBackUpB::buildModes() {
  form::RadioLook look;
  look.stretch = true;
  const form::Radios modes =
      form::radioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("保存方式"),
                       {QStringLiteral("時系列保存"), QStringLiteral("上書保存")}, look, this);
  RadioGroup1 = modes.box;
  return modes.group;
}

QLabel* TdataBackUpB::buildNote() {
  // The example text differs by platform; outside Windows the example path is DataBackup's default
  // root.
  return form::label(QStringLiteral("Label5"),
#ifdef Q_OS_WIN
                     QStringLiteral("例）　C:\\会計保存\n"
                                    "　Cドライブの「会計保存」のフォルダの中にコピーします。\n"
                                    "　保存先にデータフォルダが無い場合は自動的に作成します。\n"
                                    "  【注意】\n"
                                    "　　　[\\]マークは、半角文字です。\n"
                                    "　　　原則として時系列で保存してください。"),
#else
                     QStringLiteral("例）　") + DataBackup::defaultRoot() +
                         QStringLiteral(
                             "\n"
                             "　ホームフォルダの「会計保存」のフォルダの中にコピーします。\n"
                             "　保存先にデータフォルダが無い場合は自動的に作成します。\n"
                             "  【注意】\n"
                             "　　　原則として時系列で保存してください。"),
#endif
                     this);
}

void TdataBackUpB::layOut(QLabel* note) {
  auto* grid = new QGridLayout;
  grid->addWidget(form::caption(QStringLiteral("保存元パス名"), this), 0, 0);
  grid->addWidget(Edit1, 0, 1, 1, 2);
  grid->addWidget(form::caption(QStringLiteral("保存先"), this), 1, 0);
  grid->addWidget(Edit2, 1, 1);
  grid->addWidget(Button3, 1, 2);
  grid->addWidget(RadioGroup1, 2, 1, 1, 2);
  grid->addWidget(form::caption(QStringLiteral("保存先パス名"), this), 3, 0);
  grid->addWidget(Edit3, 3, 1, 1, 2);
  grid->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button2);
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button4);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel1);
  layout->addLayout(grid);
  layout->addWidget(note);
  layout->addStretch();
  layout->addLayout(buttons);
  resize(620, 380);
}

int TdataBackUpB::mode() const {
  auto* modes = RadioGroup1->findChild<QButtonGroup*>();
  // Any id other than Overwrite, including -1 when no button is checked, is read as TimeStamped.
  return modes->checkedId() == DataBackup::Overwrite ? DataBackup::Overwrite
                                                     : DataBackup::TimeStamped;
}

void TdataBackUpB::setMode(int mode) {
  auto* modes = RadioGroup1->findChild<QButtonGroup*>();
  // Overwrite checks button 1; any other mode checks button 0.
  modes->button(mode == DataBackup::Overwrite ? 1 : 0)->setChecked(true);
  // Called here because checking a button from code emits no idClicked.
  updateDestination();
}

void TdataBackUpB::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show fills the boxes; a later show keeps what was typed.
  if (activated_) return;
  activated_ = true;
  runHandler([this] { FormActivate(); });
}

void TdataBackUpB::FormActivate() {
  // Paths are shown with the platform's separators.
  Edit1->setText(QDir::toNativeSeparators(dm_.DataPathName));
  Edit2->setText(QDir::toNativeSeparators(backup_.storedRoot()));
  // setMode also fills the destination box.
  setMode(backup_.storedMode());
  Edit2->setFocus();
}

void TdataBackUpB::updateDestination() {
  // In the time-stamped mode the result depends on the clock, so it changes between calls.
  Edit3->setText(DataBackup::destination(Edit2->text(), mode(), Clock::now()));
}

void TdataBackUpB::Button3Click() {
  runHandler([this] {
    const QString chosen = chooseFolder ? chooseFolder() : QString();
    if (chosen.isEmpty()) return;
    // A folder inside the program folder is kept relative to it.
    QString root = core::relativeToProgramFolder(dm_.HomeDir, chosen);
    // Example: "/home/u/save//" loses both trailing separators and becomes "/home/u/save"; a lone
    // "/" is kept.
    while (root.size() > 1 && (root.endsWith(QLatin1Char('/')) || root.endsWith(QDir::separator())))
      root.chop(1);
    Edit2->setText(QDir::toNativeSeparators(root));
  });
}

void TdataBackUpB::Button1Click() {
  runHandler([this] {
    // Refreshed so the copy goes to a destination stamped with the present time, not the time the
    // box was last updated.
    updateDestination();
    const QString root = Edit2->text();
    const QString dest = Edit3->text();
    // An empty problem text means that the root and destination were accepted.
    const QString problem = backup_.destinationProblem(root, dest);
    if (!problem.isEmpty()) {
      ui().information(problem);
      return;
    }
    // Disabled before the copy, so a second click cannot start another run.
    Button1->setEnabled(false);
    if (!backup_.run(dest)) {
      // A failed copy reports its reason and leaves the dialog open.
      ui().information(backup_.failureText(dest));
      return;
    }
    ui().information(QStringLiteral("データのバックアップは終わりました。\n保存先は　") + dest +
                     QStringLiteral("　のフォルダの中です。"));
    // accept leads to done, which stores the root and mode.
    accept();
  });
}

void TdataBackUpB::done(int result) {
  // Runs on every way of closing, including "閉じる" and a successful copy; a view-only login stores
  // nothing.
  if (dm_.access().mayWrite()) runHandler([this] { backup_.store(Edit2->text(), mode()); });
  QDialog::done(result);
}
