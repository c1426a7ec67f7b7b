#include "vouchers/screens/U_CSV_Out.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "core/SilentAbort.h"
#include "core/TDM.h"
#include "core/Ui.h"
#include "vouchers/JournalTools.h"
#include "vouchers/VoucherCsv.h"
#include "vouchers/VoucherCsvTexts.h"
#include "widgets/RadioGroup.h"

using namespace vouchers;

namespace {

namespace texts = vouchers::csvtexts;

constexpr int kRegistId = 501;

QLineEdit* numberBox(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setMaxLength(6);
  e->setFixedWidth(90);
  return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  b->setMinimumWidth(150);
  b->setMinimumHeight(30);
  return b;
}

}  // namespace

TCSV_Out::TCSV_Out(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CSV_Out"));
  setWindowTitle(texts::kCaption);

  auto* panel = new QLabel(texts::kPanel, this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setAlignment(Qt::AlignCenter);
  panel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; padding: 6px;"));

  Edit1 = numberBox(this, "Edit1");
  Edit2 = numberBox(this, "Edit2");
  BtnExport = button(this, "BtnExport", texts::kExport);
  auto* range = new QHBoxLayout;
  range->addWidget(new QLabel(texts::kFrom, this));
  range->addWidget(Edit1);
  range->addSpacing(12);
  range->addWidget(new QLabel(texts::kTo, this));
  range->addWidget(Edit2);
  range->addStretch(1);
  range->addWidget(BtnExport);

  RadioGroup1 = new widgets::RadioGroup(QStringLiteral("RadioGroup1"), texts::kModes,
                                        texts::kModeChoices, this);
  BtnImport = button(this, "BtnImport", texts::kImport);
  BtnImport->setToolTip(texts::kImportHint);
  auto* import = new QHBoxLayout;
  import->addWidget(RadioGroup1, 1);
  import->addWidget(BtnImport, 0, Qt::AlignBottom);

  BumonCaption = new QLabel(texts::kDepartmentCaption, this);
  BumonCaption->setObjectName(QStringLiteral("BumonCaption"));
  BumonName = new QLineEdit(this);
  BumonName->setObjectName(QStringLiteral("BumonName"));
  BumonName->setReadOnly(true);
  auto* department = new QHBoxLayout;
  department->addWidget(BumonCaption);
  department->addWidget(BumonName, 1);

  auto* warning = new QLabel(texts::kWarning, this);
  warning->setObjectName(QStringLiteral("Warning"));
  warning->setStyleSheet(QStringLiteral("color: #c00000;"));
  warning->setWordWrap(true);

  BtnClose = button(this, "BtnClose", QStringLiteral("閉じる"));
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
  resize(620, 0);

  connect(Edit1, &QLineEdit::returnPressed, Edit2, qOverload<>(&QWidget::setFocus));
  connect(BtnExport, &QPushButton::clicked, this, [this] { exportClick(); });
  connect(BtnImport, &QPushButton::clicked, this, [this] { importClick(); });
  connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);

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
  if (activated_) return;
  activated_ = true;
  core::runHandler([this] {
    TDM& dm = DM();
    const auto row = dm.readRegist(kRegistId);
    if (!row) dm.writeRegist(kRegistId, {{QStringLiteral("P1"), QVariant()}});
    RadioGroup1->setItemIndex(row ? row->value(QStringLiteral("P1")).toInt() : 0);
    const bool perDepartment = dm.RenbanMode == 1;
    BumonCaption->setVisible(perDepartment);
    BumonName->setVisible(perDepartment);
    BumonName->setText(aBumonmei);
    BtnImport->setEnabled(vouchers::writable());
  });
}

void TCSV_Out::exportClick() {
  core::runHandler([this] {
    const auto from = vouchers::integerOf(Edit1->text());
    if (!from) return;
    const auto to = vouchers::integerOf(Edit2->text());
    if (!to) return;
    const QString file = chooseSaveFile();
    QDir::setCurrent(DM().HomeDir);
    if (file.isEmpty()) return;
    // With department passwords only the form's own department is written.
    const std::optional<int> only = DM().BumonPassF == 1 ? std::optional<int>(aBBID) : std::nullopt;
    vouchers::exportRange(*from, *to, file, only);
    core::ui().information(texts::kExported);
  });
}

void TCSV_Out::importClick() {
  core::runHandler([this] {
    const QString file = chooseOpenFile();
    QDir::setCurrent(DM().HomeDir);
    if (file.isEmpty()) return;
    vouchers::importSystem(file, RadioGroup1->itemIndex(), {aBID, aBBID});
  });
}

void TCSV_Out::done(int result) {
  core::runHandler([this] {
    DM().writeRegist(kRegistId, {{QStringLiteral("P1"), RadioGroup1->itemIndex()}});
  });
  QDir::setCurrent(DM().HomeDir);
  QDialog::done(result);
}
