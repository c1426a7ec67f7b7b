// The login's restrictions as the program opens under them: the departments
// a login opens, the total row summing departments it does not, and a
// view-only login clicking through the department list.

#include <QTableView>

#include "RestrictedLogin.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/TDM.h"

namespace {

TEST_F(RestrictedLogin, LoginOpensItsOwnDepartmentsOnly) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  const core::Access access = DM().access();
  EXPECT_FALSE(access.allowsAll());
  EXPECT_TRUE(access.allows(kOwn));
  EXPECT_TRUE(access.allows(0));
  EXPECT_FALSE(access.allows(2));
  EXPECT_FALSE(access.viewOnly());
  // No password is left in clear in the data set.
  EXPECT_EQ(db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM BUMON WHERE F2 > 1")).toInt(),
            0);
  // The total row sums departments the login does not open: refused.
  ui.clear();
  ASSERT_TRUE(window->locateDepartment(0));
  EXPECT_FALSE(DM().BumonChk(false, {.withoutMergeDialog = true}));
  EXPECT_TRUE(ui.texts().contains(QStringLiteral("権限がないので、選択できません。")));
  EXPECT_FALSE(DM().BumonChk(false, 2));
  EXPECT_TRUE(DM().BumonChk(true, kOwn));
}

TEST_F(RestrictedLogin, ViewOnlyLoginMarksNoDepartment) {
  mode = Mode::ViewOnly;
  start();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(DM().access().viewOnly());
  const QByteArray before = dataFileDigest();
  for (int code : {0, 1, 2, 3}) window->locateDepartment(code);
  auto* list = window->findChild<QTableView*>(QStringLiteral("BumonGrid"));
  ASSERT_NE(list, nullptr);
  for (int row = 0; row < list->model()->rowCount(); ++row)
    emit list->clicked(list->model()->index(row, 0));
  QApplication::processEvents();
  EXPECT_EQ(dataFileDigest(), before);
}

}  // namespace
