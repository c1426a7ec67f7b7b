#pragma once
// A titled group of radio buttons with one chosen item, by index from 0 (the
// forms' radio groups). The buttons are named "<group name>_<index>".

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace widgets {

class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  // Items laid out in `columns` columns (1: one under the other).
  RadioGroup(const QString& name, const QString& title, const QStringList& items,
             QWidget* parent = nullptr, int columns = 1);

  int itemIndex() const;
  // An index outside the items chooses the first.
  void setItemIndex(int index);
  // Replaces the texts of the items (their number stays).
  void setItemTexts(const QStringList& texts);
  int count() const;

 signals:
  void itemIndexChanged(int index);

 private:
  QButtonGroup* group_;
};

}  // namespace widgets
