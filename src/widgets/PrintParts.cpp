/*
 * Lets print forms hide widgets without shifting the rest. keepPlaces marks each widget to retain
 * its size while hidden. showWithSecondItem does the same for the follower and ties its visibility
 * to the group's chosen index.
 */
#include "widgets/PrintParts.h"

#include <QWidget>

#include "widgets/RadioGroup.h"

namespace widgets {

void keepPlaces(std::initializer_list<QWidget*> widgets) {
  for (QWidget* w : widgets) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }
}

void showWithSecondItem(RadioGroup* choice, QWidget* follower) {
  keepPlaces({follower});
  // Only index 1 shows the follower; index 0, or any later item, hides it.
  QObject::connect(choice, &RadioGroup::itemIndexChanged, follower,
                   [follower](int index) { follower->setVisible(index == 1); });
}

}  // namespace widgets
