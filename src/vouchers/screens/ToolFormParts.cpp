#include "vouchers/screens/ToolFormParts.h"

#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vouchers {

QPushButton* addTitleRow(QVBoxLayout* layout, QWidget* form, const QString& title) {
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(title);
  label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
  row->addWidget(label);
  row->addStretch(1);
  auto* close = new QPushButton(QStringLiteral("閉じる"));
  close->setObjectName(QStringLiteral("BtnClose"));
  close->setAutoDefault(false);
  row->addWidget(close);
  layout->addLayout(row);
  if (auto* dialog = qobject_cast<QDialog*>(form))
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
  return close;
}

QDateEdit* dateBox(const char* name, QWidget* parent) {
  auto* d = new QDateEdit(parent);
  d->setObjectName(QString::fromLatin1(name));
  d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  d->setCalendarPopup(true);
  d->setMinimumWidth(130);
  return d;
}

}  // namespace vouchers
