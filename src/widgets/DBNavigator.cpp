/*
 * Builds a row of nine fixed-width navigator buttons from a table of object name, caption and
 * hint, and finds a button again by its object name. The buttons carry no actions of their own;
 * the screen connects them.
 */
#include "widgets/DBNavigator.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace widgets {

QWidget* createDBNavigator(QWidget* parent) {
  auto* nav = new QWidget(parent);
  nav->setObjectName(QStringLiteral("DBNavigator1"));
  auto* row = new QHBoxLayout(nav);
  row->setContentsMargins(0, 0, 0, 0);
  struct NavButton {
    const char* name;
    const char* text;
    const char* hint;
  };
  const NavButton buttons[] = {
      {"NavFirst", "|◀", "先頭"}, {"NavPrior", "◀", "前へ"},   {"NavNext", "▶", "次へ"},
      {"NavLast", "▶|", "最後"},  {"NavInsert", "＋", "挿入"}, {"NavDelete", "－", "削除"},
      {"NavEdit", "▲", "編集"},   {"NavPost", "✓", "確定"},    {"NavCancel", "✕", "取消"}};
  for (const NavButton& n : buttons) {
    auto* b = new QPushButton(QString::fromUtf8(n.text), nav);
    b->setObjectName(QLatin1String(n.name));
    // With autoDefault off, a focused navigator button does not become the default button pressed
    // by Enter in a dialog.
    b->setAutoDefault(false);
    b->setToolTip(QString::fromUtf8(n.hint));
    b->setFixedWidth(36);
    row->addWidget(b);
  }
  row->addStretch(1);
  // The stretch keeps the buttons packed at the left.
  return nav;
}

QPushButton* navigatorButton(QWidget* navigator, const char* name) {
  // Gives null when no button has that name.
  return navigator->findChild<QPushButton*>(QLatin1String(name));
}

}  // namespace widgets
