/*
 * Checks that a freshly constructed main window carries the object name "main".
 */
#include <gtest/gtest.h>

#include "app/U_main.h"

TEST(MainWindow, CarriesItsObjectName) {
  Tmain w;
  EXPECT_EQ(w.objectName(), QStringLiteral("main"));
}
