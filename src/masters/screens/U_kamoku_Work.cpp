/*
 * Provides the chart-work dialog. One button opens the renumbering dialog modally, and the other
 * runs ChartIndentation and shows any error text as a warning. It also builds the KamokuDialogs
 * table, whose four callbacks each open one account-master dialog. Every dialog opened here is
 * created on the stack and run with exec, so it lives only until the user closes it.
 */
#include "masters/screens/U_kamoku_Work.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "masters/ChartEditor.h"
#include "masters/ChartRecoding.h"
#include "masters/screens/U_Hojokamoku.h"
#include "masters/screens/U_kamoku.h"
#include "masters/screens/U_kamoku_Renumber.h"
#include "masters/screens/U_kamoku_codeCNV.h"
#include "masters/screens/U_kamoku_hojo.h"
#include "widgets/FormBuilder.h"

using namespace masters;

Tkamoku_Work::Tkamoku_Work(QWidget* parent, const ChartEditor& chart)
    : QDialog(parent), chart_(chart) {
  setObjectName(QStringLiteral("kamoku_Work"));
  setWindowTitle(QStringLiteral("kamoku_Work"));

  const widgets::form::ButtonLook look{.minHeight = 36, .autoDefault = false};
  QPushButton* renumber = widgets::form::button(
      QStringLiteral("BtnRenumber"), QStringLiteral("総勘定科目ｺｰﾄﾞﾘﾅﾝﾊﾞﾘﾝｸﾞ"), this, look);
  QPushButton* indent =
      widgets::form::button(QStringLiteral("BtnIndent"), QStringLiteral("P/L科目字頭揃え"), this,
                            look, QStringLiteral("科目挿入が出来なくなったら実行してください。"));
  // Both buttons are disabled for a locked chart, and the lock state is read only at construction.
  for (QPushButton* b : {renumber, indent}) b->setEnabled(!chart_.locked());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(renumber);
  layout->addWidget(indent);
  resize(320, sizeHint().height());

  connect(renumber, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { this->renumber(); }); });
  connect(indent, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { this->indent(); }); });
}

void Tkamoku_Work::renumber() {
  Tkamoku_Renumber dialog(this, chart_);
  dialog.exec();
}

void Tkamoku_Work::indent() {
  const QString error = ChartIndentation(chart_.connection(), chart_.locked()).run();
  // An empty string from ChartIndentation means success and shows nothing.
  if (!error.isEmpty()) core::ui().warning(error);
}

KamokuDialogs masters::chartEditorDialogs() {
  KamokuDialogs d;
  d.subAccounts = [](QWidget* parent, const ChartEditor& chart, const QString& code) {
    THojokamoku dialog(parent, chart, code);
    dialog.exec();
  };
  // The department-names entry ignores the chart and goes through openDepartmentNames, which can
  // refuse to open its dialog.
  d.departmentNames = [](QWidget* parent, const ChartEditor&, const QString& code) {
    openDepartmentNames(parent, code);
  };
  d.codeChange = [](QWidget* parent, const ChartEditor& chart) {
    Tkamoku_codeCNV dialog(parent, chart);
    dialog.exec();
  };
  d.chartWork = [](QWidget* parent, const ChartEditor& chart) {
    Tkamoku_Work dialog(parent, chart);
    dialog.exec();
  };
  return d;
}
