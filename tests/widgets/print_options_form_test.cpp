// The print-options form builds a print form from its description: every part
// under its name, the parts in tab order whatever their places, a follower
// shown only at the second item of its choice, hidden parts keeping their
// places, and a widget the form made itself placed among the others; a part
// given a member of the form fills it with the widget made.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/PrintOptionsForm.h"
#include "widgets/RadioGroup.h"

namespace {

namespace po = widgets::printform;

class SampleForm : public widgets::PrintOptionsForm {
 public:
  SampleForm() {
    own = new QCheckBox(QStringLiteral("伺い日付を空白にする"));
    own->setObjectName(QStringLiteral("CheckBox1"));
    // Placed right to left and bottom up, ordered left to right.
    build({.name = "sampleForm",
           .title = "見本の印刷",
           .parts = {po::Options{"RadioGroup1", "０円の科目", po::printOrNot()},
                     po::Options{"RadioGroup2", "大科目の0円", po::printOrNot()},
                     po::Number{"Edit1", {.maxLength = 2, .maxWidth = 40}}, po::Own{own},
                     po::Button{"Button1", "印　　刷", {.minHeight = 32}, "ヒント"},
                     po::Text{"補助科目での集計", "LabelB"}},
           .layout = po::column(
               {po::row({po::grid({po::cell(1, 0, "Edit1"), po::cell(0, 0, po::text("行間隔")),
                                   po::cell(2, 0, po::text("横幅", false))}),
                         po::column({"CheckBox1", "RadioGroup2", "RadioGroup1"})}),
                po::row({po::stretch(), "LabelB", "Button1"})}),
           .size = {500, 300},
           .followers = {{"RadioGroup1", "RadioGroup2"}},
           .keepPlaces = {"Button1"}});
    first = group(QStringLiteral("RadioGroup1"));
    follower = group(QStringLiteral("RadioGroup2"));
    edit = box(QStringLiteral("Edit1"));
    print = button(QStringLiteral("Button1"));
    note = label(QStringLiteral("LabelB"));
  }

  QCheckBox* own;
  widgets::RadioGroup* first;
  widgets::RadioGroup* follower;
  QLineEdit* edit;
  QPushButton* print;
  QLabel* note;
};

TEST(PrintOptionsForm, BuildsTheFormItsDescriptionGives) {
  SampleForm form;
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.objectName(), QStringLiteral("sampleForm"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("見本の印刷"));
  EXPECT_EQ(form.size(), QSize(500, 300));

  // Every part is the form's own child, as described.
  for (QWidget* part : std::initializer_list<QWidget*>{form.first, form.follower, form.edit,
                                                       form.own, form.print, form.note})
    EXPECT_EQ(part->parentWidget(), &form) << part->objectName().toStdString();
  EXPECT_EQ(form.first->title(), QStringLiteral("０円の科目"));
  EXPECT_EQ(form.edit->maxLength(), 2);
  EXPECT_EQ(form.edit->alignment() & Qt::AlignRight, Qt::AlignRight);
  EXPECT_EQ(form.print->text(), QStringLiteral("印　　刷"));
  EXPECT_EQ(form.print->toolTip(), QStringLiteral("ヒント"));
  EXPECT_GE(form.print->height(), 32);
  EXPECT_EQ(form.note->text(), QStringLiteral("補助科目での集計"));
  bool widthShown = false;
  for (QLabel* l : form.findChildren<QLabel*>())
    if (l->text() == QStringLiteral("横幅")) widthShown = l->isVisible();
  EXPECT_FALSE(widthShown);
  // Placed as the layout says: the edit box left of the options, the button last.
  EXPECT_LT(form.edit->mapTo(&form, QPoint()).x(), form.first->mapTo(&form, QPoint()).x());
  EXPECT_LT(form.follower->mapTo(&form, QPoint()).y(), form.first->mapTo(&form, QPoint()).y());
  EXPECT_GT(form.print->mapTo(&form, QPoint()).x(), form.note->mapTo(&form, QPoint()).x());

  // Tab order: the order of the parts, not of their places.
  QStringList chain;
  for (QWidget* w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain())
    if (w->parentWidget() == &form && !w->objectName().isEmpty()) chain << w->objectName();
  EXPECT_EQ(chain,
            QStringList({"RadioGroup1", "RadioGroup2", "Edit1", "CheckBox1", "Button1", "LabelB"}));

  // The follower shows only at the choice's second item; hidden, it keeps its place.
  const QPoint firstAt = form.first->mapTo(&form, QPoint());
  const QPoint followerAt = form.follower->mapTo(&form, QPoint());
  form.first->setItemIndex(1);
  form.first->setItemIndex(0);
  QApplication::processEvents();
  EXPECT_FALSE(form.follower->isVisible());
  EXPECT_EQ(form.first->mapTo(&form, QPoint()), firstAt);
  form.first->setItemIndex(1);
  QApplication::processEvents();
  EXPECT_TRUE(form.follower->isVisible());
  EXPECT_EQ(form.follower->mapTo(&form, QPoint()), followerAt);

  // A hidden part named to keep its place leaves the others where they were.
  const QPoint noteAt = form.note->mapTo(&form, QPoint());
  form.print->setVisible(false);
  QApplication::processEvents();
  EXPECT_EQ(form.note->mapTo(&form, QPoint()), noteAt);
}

// A form whose parts fill its members as they are made.
class BoundForm : public widgets::PrintOptionsForm {
 public:
  BoundForm() {
    build({.name = "boundForm",
           .title = "見本の印刷",
           .parts = {po::Options{"RadioGroup1", "０円の科目", po::printOrNot()}.into(choice),
                     po::Number{"Edit1"}.into(edit), po::Button{"Button1", "印　　刷"}.into(print),
                     po::Text{"補助科目での集計", "LabelB"}.into(note)},
           .layout = po::column({"RadioGroup1", "Edit1", "Button1", "LabelB"})});
  }

  widgets::RadioGroup* choice = nullptr;
  QLineEdit* edit = nullptr;
  QPushButton* print = nullptr;
  QLabel* note = nullptr;
};

TEST(PrintOptionsForm, PartsFillTheMembersTheyAreGiven) {
  BoundForm form;
  const std::pair<QWidget*, const char*> members[] = {{form.choice, "RadioGroup1"},
                                                      {form.edit, "Edit1"},
                                                      {form.print, "Button1"},
                                                      {form.note, "LabelB"}};
  for (const auto& [member, name] : members) {
    EXPECT_NE(member, nullptr) << name;
    EXPECT_EQ(member, form.findChild<QWidget*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly))
        << name;
  }
}

}  // namespace
