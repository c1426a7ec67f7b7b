/*
 * Builds the pieces shared by the voucher tools' small forms: a title row with a bold caption and
 * a right-aligned close button, and a named date box with a fixed minimum width.
 */
#include "vouchers/screens/ToolFormParts.h"

#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/DateBox.h"
#include "widgets/FormBuilder.h"

namespace vouchers {

QPushButton* addTitleRow(QVBoxLayout* layout, QWidget* form, const QString& title) {
  auto* row = new QHBoxLayout;
  widgets::form::LabelLook look;
  look.styleSheet = QStringLiteral("font-weight: bold; font-size: 14pt;");
  row->addWidget(widgets::form::label(QString(), title, look));
  row->addStretch(1);
  QPushButton* close = widgets::form::button(QStringLiteral("BtnClose"), QStringLiteral("閉じる"));
  row->addWidget(close);
  layout->addLayout(row);
  // Only a QDialog form has its close button connected to accept(); for any other widget the
  // caller must connect the returned button itself.
  if (auto* dialog = qobject_cast<QDialog*>(form))
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
  return close;
}

QDateEdit* dateBox(const char* name, QWidget* parent) {
  QDateEdit* d = widgets::dateBox(parent);
  // The objectName comes from the Latin-1 name, so lookups by name find the box.
  d->setObjectName(QString::fromLatin1(name));
  d->setMinimumWidth(130);
  return d;
}

}  // namespace vouchers
