/*
 * Builds the renumbering dialog: four text fields for the start code, the end code, the new start
 * code and the step, and a button that hands the four texts to ChartRenumbering together with the
 * chart's connection, template mode and lock state. Nothing is parsed or checked here. The dialog
 * holds the ChartEditor only by reference, so the chart must outlive it.
 */
#include "masters/screens/U_kamoku_Renumber.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "masters/ChartEditor.h"
#include "masters/ChartRecoding.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibEdit.h"

using namespace masters;

Tkamoku_Renumber::Tkamoku_Renumber(QWidget* parent, const ChartEditor& chart)
    : QDialog(parent), chart_(chart) {
  setObjectName(QStringLiteral("kamoku_Renumber"));
  setWindowTitle(QStringLiteral("総勘定科目ｺｰﾄﾞﾘﾅﾝﾊﾞﾘﾝｸﾞ"));

  QLabel* note = widgets::form::label(
      QStringLiteral("LabelNote"),
      QStringLiteral("この処理を実行すると、科目ｺｰﾄﾞは１０番刻みでﾘﾅﾝﾊﾞﾘﾝｸﾞされます。"),
      {.wordWrap = true, .styleSheet = {}}, this);

  const auto edit = [this](const char* name, const QString& text) {
    auto* e = new TLibEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setEditType(TEditType::Strin);
    // Each field takes at most nine characters. The step field starts at "10" and the other three
    // start empty.
    e->setMaxLength(9);
    e->setFixedWidth(110);
    e->setText(text);
    return e;
  };
  start_ = edit("EditStart", QString());
  end_ = edit("EditEnd", QString());
  newStart_ = edit("EditNewStart", QString());
  step_ = edit("EditStep", QStringLiteral("10"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("開始番号"), start_);
  form->addRow(QStringLiteral("終了番号"), end_);
  form->addRow(QStringLiteral("新しい開始番号"), newStart_);
  form->addRow(QStringLiteral("Step"), step_);

  QPushButton* run =
      widgets::form::button(QStringLiteral("BtnExecute"), QStringLiteral("実　　行"), this);
  // The lock state is read once, at construction. A chart that is locked while the dialog is open
  // leaves the button enabled, but execute still passes the current lock state on.
  run->setEnabled(!chart_.locked());
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(run);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note);
  layout->addLayout(form);
  layout->addLayout(buttons);
  setMinimumWidth(380);

  connect(run, &QPushButton::clicked, this, [this] { core::runHandler([this] { execute(); }); });
}

void Tkamoku_Renumber::execute() {
  ChartRenumbering(chart_.connection(), chart_.templateMode(), chart_.locked())
      .run({start_->text(), end_->text(), newStart_->text(), step_->text()});
}
