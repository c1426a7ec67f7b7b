/*
 * Builds the CSV export and import dialog as one column: the voucher number range with the export
 * button, the department row, the import mode with the import button, a warning, and the close
 * button. On its first show it reads the saved import mode from Regist row 501, shows the
 * department row only when RenbanMode is 1, and enables import only for a writing login on data
 * that is not write-locked. Export and import each get a file name from the replaceable chooser
 * functions and restore the working folder to HomeDir before handing over to exportRange or
 * importSystem. Every close writes the chosen mode back to row 501 when the login may write.
 */
#include "vouchers/screens/U_CSV_Out.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/session/TDM.h"
#include "core/tables/HM_Regist.h"
#include "vouchers/JournalTools.h"
#include "vouchers/VoucherCsv.h"
#include "vouchers/VoucherCsvTexts.h"
#include "widgets/FormBuilder.h"
#include "widgets/RadioGroup.h"

namespace form = widgets::form;

using namespace vouchers;

namespace {

namespace reg = core::tables::hm::Regist;

namespace texts = vouchers::csvtexts;

// Regist row whose P1 holds the import mode: read, and created when missing, on the first show;
// written on every close.
constexpr int kRegistId = 501;

}  // namespace

TCSV_Out::TCSV_Out(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CSV_Out"));
  setWindowTitle(texts::kCaption);

  auto* panel = form::label(
      QStringLiteral("Panel1"), texts::kPanel,
      {.alignment = Qt::AlignCenter,
       .styleSheet = QStringLiteral("font-weight: bold; font-size: 14pt; padding: 6px;")},
      this);

  // The first and last voucher numbers of the export range, up to 6 characters each; both are
  // parsed by integerOf only when the export runs.
  Edit1 = form::edit(QStringLiteral("Edit1"), {.maxLength = 6, .width = 90}, this);
  Edit2 = form::edit(QStringLiteral("Edit2"), {.maxLength = 6, .width = 90}, this);
  BtnExport = form::button(QStringLiteral("BtnExport"), texts::kExport, this,
                           {.minWidth = 150, .minHeight = 30});
  auto* range = new QHBoxLayout;
  range->addWidget(form::caption(texts::kFrom, this));
  range->addWidget(Edit1);
  range->addSpacing(12);
  range->addWidget(form::caption(texts::kTo, this));
  range->addWidget(Edit2);
  range->addStretch(1);
  range->addWidget(BtnExport);

  RadioGroup1 = new widgets::RadioGroup(QStringLiteral("RadioGroup1"), texts::kModes,
                                        texts::kModeChoices, this);
  BtnImport = form::button(QStringLiteral("BtnImport"), texts::kImport, this,
                           {.minWidth = 150, .minHeight = 30});
  BtnImport->setToolTip(texts::kImportHint);
  auto* import = new QHBoxLayout;
  import->addWidget(RadioGroup1, 1);
  import->addWidget(BtnImport, 0, Qt::AlignBottom);

  BumonCaption = form::label(QStringLiteral("BumonCaption"), texts::kDepartmentCaption, this);
  BumonName = form::edit(QStringLiteral("BumonName"), {.readOnly = true}, this);
  auto* department = new QHBoxLayout;
  department->addWidget(BumonCaption);
  department->addWidget(BumonName, 1);

  auto* warning =
      form::label(QStringLiteral("Warning"), texts::kWarning,
                  {.wordWrap = true, .styleSheet = QStringLiteral("color: #c00000;")}, this);

  BtnClose = form::button(QStringLiteral("BtnClose"), QStringLiteral("閉じる"), this,
                          {.minWidth = 150, .minHeight = 30});
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(BtnClose);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addLayout(range);
  layout->addSpacing(8);
  layout->addLayout(department);
  layout->addLayout(import);
  layout->addWidget(warning);
  layout->addLayout(bottom);
  // The height of 0 is raised to the layout's minimum, so only the starting width of 620 is set
  // here.
  resize(620, 0);

  // Enter in the first number moves the focus on to the second.
  connect(Edit1, &QLineEdit::returnPressed, Edit2, qOverload<>(&QWidget::setFocus));
  connect(BtnExport, &QPushButton::clicked, this, [this] { exportClick(); });
  connect(BtnImport, &QPushButton::clicked, this, [this] { importClick(); });
  connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);

  // With DontConfirmOverwrite the dialog asks no question when an existing file is chosen.
  chooseSaveFile = [this] {
    return QFileDialog::getSaveFileName(this, texts::kExport, QString(), texts::kSystemFilter,
                                        nullptr, QFileDialog::DontConfirmOverwrite);
  };
  chooseOpenFile = [this] {
    return QFileDialog::getOpenFileName(this, texts::kImport, QString(), texts::kSystemFilter);
  };
}

void TCSV_Out::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // activated_ limits the setup to the first show, so hiding and showing the dialog again keeps
  // the user's choices.
  if (activated_) return;
  activated_ = true;
  core::runHandler([this] {
    TDM& dm = DM();
    const auto row = dm.readRegist(kRegistId);
    // A view-only login writes no setting of the program folder.
    if (!row && dm.access().mayWrite()) dm.writeRegist(kRegistId, {{reg::P1.name(), QVariant()}});
    // A missing row selects mode 0, and so does a row created with a null P1, because a null
    // QVariant converts to 0.
    RadioGroup1->setItemIndex(row ? row->value(reg::P1.name()).toInt() : 0);
    const bool perDepartment = dm.RenbanMode == 1;
    BumonCaption->setVisible(perDepartment);
    BumonName->setVisible(perDepartment);
    // The name is filled in even while the row is hidden.
    BumonName->setText(aBumonmei);
    // Import needs both a login that may write and data that is not write-locked; without either
    // the button is disabled, though the mode can still be chosen.
    BtnImport->setEnabled(!dm.writeLocked() && dm.access().mayWrite());
  });
}

void TCSV_Out::exportClick() {
  core::runHandler([this] {
    // Either number failing integerOf ends the export before any file dialog opens.
    const auto from = vouchers::integerOf(Edit1->text());
    if (!from) return;
    const auto to = vouchers::integerOf(Edit2->text());
    if (!to) return;
    const QString file = chooseSaveFile();
    // The working folder is restored on every path, Cancel included, and before the file name is
    // checked.
    QDir::setCurrent(DM().HomeDir);
    if (file.isEmpty()) return;
    // Only the vouchers the login may read are written.
    vouchers::exportRange(*from, *to, file, DM().dataSet()->access);
    core::ui().information(texts::kExported);
  });
}

void TCSV_Out::importClick() {
  core::runHandler([this] {
    const QString file = chooseOpenFile();
    QDir::setCurrent(DM().HomeDir);
    if (file.isEmpty()) return;
    // The import receives the chosen mode's index and the opener's department (aBID, aBBID), not
    // the one shown in BumonName.
    vouchers::importSystem(*DM().dataSet(), file, RadioGroup1->itemIndex(), {aBID, aBBID});
  });
}

// Every close path reaches this method, including the close button through accept().
void TCSV_Out::done(int result) {
  // The mode is saved under runHandler, and its result is ignored: the folder reset and
  // QDialog::done always follow.
  core::runHandler([this] {
    if (DM().access().mayWrite())
      DM().writeRegist(kRegistId, {{reg::P1.name(), RadioGroup1->itemIndex()}});
  });
  QDir::setCurrent(DM().HomeDir);
  QDialog::done(result);
}
