// The form builder's radio groups and spin boxes: the names screens and tests
// find them by, the numbering of the group, and the looks asked for.

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>

#include <memory>

#include "widgets/FormBuilder.h"

namespace form = widgets::form;

TEST(FormBuilder, RadioGroupsNameAndNumberTheirButtons) {
  const QStringList items = {QStringLiteral("する"), QStringLiteral("しない")};
  struct Case {
    form::RadioLook look;
    QStringList names;
    bool grouped;
    int checked;
  };
  const Case cases[] = {
      {{}, {"Box_0", "Box_1"}, true, -1},
      {{.exclusive = false,
        .groupName = {},
        .itemNames = {"RadioButton1", "RadioButton2"},
        .checked = 0},
       {"RadioButton1", "RadioButton2"},
       false,
       0},
      {{.orientation = Qt::Vertical,
        .stretch = true,
        .groupName = "BoxItems",
        .itemNames = {},
        .checked = 1},
       {"Box_0", "Box_1"},
       true,
       1},
  };
  for (const Case& c : cases) {
    const form::Radios r =
        form::radioGroup(QStringLiteral("Box"), QStringLiteral("表示"), items, c.look);
    std::unique_ptr<QGroupBox> owner(r.box);
    EXPECT_EQ(r.box->objectName(), QStringLiteral("Box"));
    EXPECT_EQ(r.box->title(), QStringLiteral("表示"));
    ASSERT_EQ(r.buttons.size(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(r.buttons[i]->objectName(), c.names[i]);
      EXPECT_EQ(r.buttons[i]->text(), items[i]);
      EXPECT_EQ(r.buttons[i]->parent(), r.box);
      EXPECT_EQ(r.buttons[i]->isChecked(), i == c.checked);
      if (c.grouped) {
        EXPECT_EQ(r.group->id(r.buttons[i]), i);
      }
    }
    EXPECT_EQ(r.group != nullptr, c.grouped);
    if (r.group) {
      EXPECT_EQ(r.group->objectName(), c.look.groupName);
    }
  }
}

TEST(FormBuilder, SpinBoxesTakeTheLookAsked) {
  std::unique_ptr<QSpinBox> plain(form::spinBox(QStringLiteral("SpinEdit1"), 1, 12));
  EXPECT_EQ(plain->objectName(), QStringLiteral("SpinEdit1"));
  EXPECT_EQ(plain->minimum(), 1);
  EXPECT_EQ(plain->maximum(), 12);
  EXPECT_FALSE(plain->isReadOnly());
  EXPECT_TRUE(plain->keyboardTracking());
  EXPECT_EQ(plain->correctionMode(), QAbstractSpinBox::CorrectToPreviousValue);

  std::unique_ptr<QSpinBox> shown(form::spinBox(QStringLiteral("Year"), 1900, 2100,
                                                {.readOnly = true,
                                                 .buttons = false,
                                                 .alignment = Qt::AlignRight,
                                                 .keyboardTracking = false,
                                                 .correctToNearest = true}));
  EXPECT_TRUE(shown->isReadOnly());
  EXPECT_EQ(shown->buttonSymbols(), QAbstractSpinBox::NoButtons);
  EXPECT_EQ(shown->alignment(), Qt::AlignRight);
  EXPECT_FALSE(shown->keyboardTracking());
  EXPECT_EQ(shown->correctionMode(), QAbstractSpinBox::CorrectToNearestValue);
}
