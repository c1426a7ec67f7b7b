/*
 * Builds the dialog that reads an outside accounting office's journal file into a single
 * department. It holds a department combo, note lines, and run and close buttons. On the first
 * show the combo is filled with the departments the login's access allows, and the run button is
 * enabled only for a writing login on data that is not write-locked. A run first passes the chosen
 * code through chooseOfficeDepartment, which also makes it the program's current department. It
 * then asks for the file, proposing a name built from HoujinMei in HomeDir, restores the working
 * folder, and imports with importOutsideOffice.
 */
#include "vouchers/screens/U_CSV_denpyo.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_BUMON.h"
#include "vouchers/VoucherCsv.h"
#include "vouchers/VoucherCsvTexts.h"
#include "widgets/FormBuilder.h"

using namespace vouchers;

namespace {

namespace bum = core::tables::aaa::BUMON;

namespace texts = vouchers::csvtexts;

}  // namespace

TCSV_denpyo::TCSV_denpyo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CSV_denpyo"));
  setWindowTitle(texts::kOfficeCaption);

  auto* panel = widgets::form::label(
      QStringLiteral("Panel1"), texts::kOfficePanel,
      {.alignment = Qt::AlignCenter,
       .styleSheet = QStringLiteral("font-weight: bold; font-size: 14pt; padding: 6px;")},
      this);

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setMinimumWidth(240);
  auto* departments = new QGroupBox(texts::kDepartments, this);
  departments->setObjectName(QStringLiteral("GroupBoxBumon"));
  (new QHBoxLayout(departments))->addWidget(ComboBox1);

  auto* note = new QGroupBox(texts::kNote, this);
  note->setObjectName(QStringLiteral("GroupBoxNote"));
  auto* noteLines = new QVBoxLayout(note);
  for (const QString& line : texts::kNoteLines)
    noteLines->addWidget(widgets::form::caption(line, note));

  BitBtn1 = widgets::form::button(QStringLiteral("BitBtn1"), texts::kRun, this,
                                  {.minWidth = 140, .minHeight = 34});
  BtnClose = widgets::form::button(QStringLiteral("BtnClose"), QStringLiteral("閉じる"), this,
                                   {.minWidth = 100, .minHeight = 34});
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BtnClose);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addWidget(departments);
  layout->addWidget(note);
  layout->addLayout(buttons);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { runClick(); });
  connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
  // The proposed path is built each time the chooser runs, from the HomeDir and HoujinMei current
  // at that moment.
  chooseOpenFile = [this] {
    return QFileDialog::getOpenFileName(
        this, texts::kOfficeCaption, QDir(DM().HomeDir).filePath(proposedFileName(DM().HoujinMei)),
        texts::kOfficeFilter);
  };
}

QString TCSV_denpyo::proposedFileName(const QString& houjinMei) {
  QString name = houjinMei;
  for (const QChar c : QStringLiteral("\\/:*?\"<>|")) name.replace(c, u'_');
  return name + QStringLiteral(".CSV");
}

void TCSV_denpyo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (activated_) return;
  activated_ = true;
  core::runHandler([this] {
    TDM& dm = DM();
    const core::Access access = dm.access();
    // The combo is rebuilt from the department rows, and each item carries its code as item data
    // for findData and currentData.
    ComboBox1->clear();
    // Only the departments the login opens are offered.
    for (const QSqlRecord& row : dm.bumonRows()) {
      const int code = row.value(bum::code.name()).toInt();
      if (access.allows(code)) ComboBox1->addItem(row.value(bum::Bumonmei.name()).toString(), code);
    }
    // A login that opens all departments starts on the program's current department, any other
    // login on the opener's aBBID. A code not in the list falls back to the first item; with an
    // empty combo the index stays -1, which runClick checks.
    const int current = ComboBox1->findData(access.allowsAll() ? dm.CurBumonCode : aBBID);
    ComboBox1->setCurrentIndex(current >= 0 ? current : 0);
    BitBtn1->setEnabled(access.mayWrite() && !dm.writeLocked());
  });
}

void TCSV_denpyo::runClick() {
  // finished is set only once the department is accepted. After that the dialog closes even when
  // the file choice is cancelled or the import stops inside the handler.
  bool finished = false;
  core::runHandler([this, &finished] {
    if (ComboBox1->currentIndex() < 0) return;  // no department the login opens
    const int department = ComboBox1->currentData().toInt();
    // A refused department leaves the form open for another choice.
    if (!chooseOfficeDepartment(department)) return;
    finished = true;
    const QString file = chooseOpenFile();
    // The working folder is restored before the Cancel check, so it is restored on both paths.
    QDir::setCurrent(DM().HomeDir);
    if (!file.isEmpty()) vouchers::importOutsideOffice(*DM().dataSet(), file, department);
  });
  if (finished) accept();
}

bool TCSV_denpyo::chooseOfficeDepartment(int department) {
  TDM& dm = DM();
  // Department 0 takes the apportioned lines; any other must be an input
  // department. No merge dialog inside the check.
  const bool accepted = dm.BumonChk(department != 0, department, {.withoutMergeDialog = true});
  // Only an accepted department becomes current; CurBumonStr is kept as the decimal text of
  // CurBumonCode.
  if (accepted) {
    dm.CurBumonCode = department;
    dm.CurBumonStr = QString::number(department);
  }
  return accepted;
}

void TCSV_denpyo::done(int result) {
  // Every close, including the run's accept(), resets the working folder.
  QDir::setCurrent(DM().HomeDir);
  QDialog::done(result);
}
