/*
 * Builds the code-change dialog: a three-row grid of before and after fields for the account code
 * and for the income and expenditure sequence numbers, a label that opens the manual on
 * double-click, and run and close buttons. Running asks for confirmation, then copies the six
 * texts into an AccountCodeChange::Request and hands it to AccountCodeChange with the chart's
 * connection, template mode and lock state. No field is checked here. The edits_ array keeps the
 * fields in grid order, row by row, with the old value before the new one.
 */
#include "masters/screens/U_kamoku_codeCNV.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/services/WebAddresses.h"
#include "masters/ChartEditor.h"
#include "masters/ChartRecoding.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibEdit.h"
#include "widgets/LibMail.h"

using namespace masters;
namespace form = widgets::form;

Tkamoku_codeCNV::Tkamoku_codeCNV(QWidget* parent, const ChartEditor& chart)
    : QDialog(parent), chart_(chart) {
  setObjectName(QStringLiteral("kamoku_codeCNV"));
  setWindowTitle(QStringLiteral("科目のコード変更"));

  QLabel* heading =
      form::label(QStringLiteral("LabelHeading"), QStringLiteral("科目コードの変更"), this);
  QFont f = heading->font();
  // The heading's point size is scaled by 1.4, so a 10-point default becomes 14 points.
  f.setPointSizeF(f.pointSizeF() * 1.4);
  f.setBold(true);
  heading->setFont(f);
  QLabel* tab = form::label(QStringLiteral("LabelTab"), QStringLiteral("項目移動はTabキー"), this);

  auto* grid = new QGridLayout;
  grid->addWidget(form::caption(QStringLiteral("変更前"), this), 0, 1, Qt::AlignCenter);
  grid->addWidget(form::caption(QStringLiteral("変更後"), this), 0, 3, Qt::AlignCenter);
  const char* names[6] = {"EditCode1",  "EditCode2",   "EditInSNo1",
                          "EditInSNo2", "EditOutSNo1", "EditOutSNo2"};
  const QString labels[3] = {QStringLiteral("勘定科目のコード"),
                             QStringLiteral("収入の資金科目の連番"),
                             QStringLiteral("支出の資金科目の連番")};
  for (int row = 0; row < 3; ++row) {
    grid->addWidget(form::caption(labels[row], this), row + 1, 0);
    for (int side = 0; side < 2; ++side) {
      auto* e = new TLibEdit(this);
      // The index row * 2 + side is the same for names and edits_. For example, row 1, side 1 is
      // index 3, the new income sequence number, which execute reads as edits_[3].
      e->setObjectName(QLatin1String(names[row * 2 + side]));
      e->setEditType(TEditType::Strin);
      // The account-code row takes five characters, and the two sequence-number rows take nine.
      e->setMaxLength(row == 0 ? 5 : 9);
      e->setFixedWidth(110);
      edits_[row * 2 + side] = e;
      grid->addWidget(e, row + 1, side == 0 ? 1 : 3);
    }
    grid->addWidget(form::caption(QStringLiteral("⇒"), this), row + 1, 2, Qt::AlignCenter);
  }

  QLabel* manual =
      form::label(QStringLiteral("LabelManual"),
                  QStringLiteral("ここをダブルクリックして、必ず説明書を読んでください。"),
                  {.styleSheet = QStringLiteral("color: green;")}, this);
  // The dialog filters the label's events itself, because a QLabel has no double-click signal.
  // eventFilter recognises the label through manual_.
  manual->installEventFilter(this);
  manual_ = manual;

  QPushButton* run = form::button(QStringLiteral("BtnExecute"), QStringLiteral("実　行"), this);
  run->setEnabled(!chart_.locked());
  QPushButton* close = form::button(QStringLiteral("BtnClose"), QStringLiteral("閉じる"), this);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(run);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(tab);
  layout->addLayout(grid);
  layout->addSpacing(8);
  layout->addWidget(manual);
  layout->addLayout(buttons);

  connect(run, &QPushButton::clicked, this, [this] { core::runHandler([this] { execute(); }); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void Tkamoku_codeCNV::execute() {
  // Any answer other than Yes returns before the fields are read, so the change is not started.
  if (core::ui().ask({QStringLiteral("この処理を実行しますか"), core::QuestionIcon::Warning,
                      core::Buttons::YesNo, core::Question::keepsData(core::Buttons::YesNo)}) !=
      core::Answer::Yes)
    return;
  AccountCodeChange::Request r;
  r.oldCode = edits_[0]->text();
  r.newCode = edits_[1]->text();
  r.incomeOld = edits_[2]->text();
  r.incomeNew = edits_[3]->text();
  r.expenseOld = edits_[4]->text();
  r.expenseNew = edits_[5]->text();
  AccountCodeChange(chart_.connection(), chart_.templateMode(), chart_.locked()).run(r);
}

bool Tkamoku_codeCNV::eventFilter(QObject* watched, QEvent* event) {
  if (watched == manual_ && event->type() == QEvent::MouseButtonDblClick) {
    widgets::openHelp(core::site() + QStringLiteral("manual/kamoku_codecnv.html"));
    // Returning true consumes the double-click, so it is not passed on.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
