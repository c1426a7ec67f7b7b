/*
 * A dialog where the data folder path is typed or picked, while DataPathLogic decides what is
 * shown and whether a path is accepted. Each show refills the labels from the program folder and
 * the examples, and fills the edit from logic_.activate(). Browsing and executing pass the edit's
 * text through logic_. Only a successful execute writes logic_.chosen() into dm_.DataPathName and
 * closes the dialog, and every handler runs inside runHandler.
 */
#include "corescreens/U_DataPath.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include "core/services/Clock.h"
#include "core/services/SilentAbort.h"
#include "core/storage/DataFolder.h"
#include "widgets/FormBuilder.h"

namespace form = widgets::form;

using namespace core;

TDataPath::TDataPath(TDM& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), logic_(dm.HomeDir, dm.access()) {
  setObjectName(QStringLiteral("TDataPath"));
  setWindowTitle(QStringLiteral("データパス名の設定"));
  setModal(true);

  Label1 = form::label(QStringLiteral("Label1"), QString(), this);
  auto* label2 = form::label(
      QStringLiteral("Label2"),
      QStringLiteral("新しいデータパス名を指定すると、データフォルダは自動作成されます。\n"
                     "通常はこの例のようにしてください。"),
      this);
  auto* label3 =
      form::label(QStringLiteral("Label3"),
                  QStringLiteral("相対パス名になります。\n"
                                 "ドライブ名を指定しない場合は、会計ソフトのフォルダの中にデータ"
                                 "フォルダが作成されます。\n"
                                 "USBメモリー等で運用する場合はこの方法が便利です。"),
                  this);
  auto* label4 =
      form::label(QStringLiteral("Label4"),
                  QStringLiteral("ネットワークで運用する場合の例です。\n"
                                 "設定する場合は、ネットワークの管理者に相談してください。"),
                  this);
  Label5 = form::label(QStringLiteral("Label5"), QString(), this);
  Label6 = form::label(QStringLiteral("Label6"), QString(), this);
  Label7 = form::label(QStringLiteral("Label7"), QString(), this);

  // Any length: a name too long to be stored is refused by "実　行", never cut.
  Edit1 = form::edit(QStringLiteral("Edit1"), {}, this);
  Button1 = form::button(QStringLiteral("Button1"), QStringLiteral("参照"), this, form::kQtDefault);
  Button2 =
      form::button(QStringLiteral("Button2"), QStringLiteral("実　行"), this, form::kQtDefault);
  connect(Button1, &QPushButton::clicked, this, &TDataPath::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TDataPath::Button2Click);
  // A view-only login changes no setting of the program folder: the folder is
  // shown, not chosen.
  if (!dm.access().mayWrite()) {
    Edit1->setReadOnly(true);
    Button1->setEnabled(false);
    Button2->setEnabled(false);
  }

  // The default browser; a test replaces browseFolder before clicking Button1.
  browseFolder = [](QWidget* parent, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("フォルダ参照"), start);
  };

  auto* examples = new QGridLayout;
  examples->addWidget(Label5, 0, 0);
  examples->addWidget(label3, 0, 1);
  examples->addWidget(Label6, 1, 0);
  examples->addWidget(Label7, 2, 0);
  examples->addWidget(label4, 2, 1);
  auto* edit = new QHBoxLayout;
  edit->addWidget(Edit1, 1);
  edit->addWidget(Button1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(label2);
  layout->addLayout(examples);
  layout->addLayout(edit);
  layout->addLayout(buttons);
}

// Refreshing on every show keeps the labels and the edit current when the same dialog is shown
// again.
void TDataPath::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TDataPath::FormActivate() {
  runHandler([this] {
    Label1->setText(dm_.HomeDir + QStringLiteral("　この中にデータフォルダができます。"));
    // The examples come from today's date and this machine's host name; value() returns an empty
    // string for a missing entry, so fewer than three examples leave the later labels blank.
    const QStringList ex = DataPathLogic::examples(DataPathLogic::exampleYear(Clock::today()),
                                                   QSysInfo::machineHostName());
    Label5->setText(ex.value(0));
    Label6->setText(ex.value(1));
    Label7->setText(ex.value(2));
    Edit1->setText(logic_.activate());
  });
}

void TDataPath::Button1Click() {
  runHandler([this] {
    // The browser opens at the typed path resolved against the program folder, so a relative name
    // starts inside it.
    const QString start = core::resolve(dm_.HomeDir, Edit1->text());
    const QString chosen = browseFolder(this, start);
    // An empty return means the browser was cancelled, and the edit keeps its text.
    if (!chosen.isEmpty()) Edit1->setText(logic_.browsed(chosen));
  });
}

void TDataPath::Button2Click() {
  bool done = false;
  // done is captured by reference so it can be read after the handler; if execute throws, done
  // stays false and the dialog stays open.
  runHandler([&] {
    done = logic_.execute(Edit1->text());
    if (done)
      dm_.DataPathName = logic_.chosen();
    else
      Edit1->setText(logic_.stored());
  });
  // accept() runs outside runHandler, only after the handler has finished with success.
  if (done) accept();
}
