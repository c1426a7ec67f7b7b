// The verdict of the full check owed from the run before, taken by a menu
// entry chosen before the main window handed it on.

#include <QDir>
#include <QFile>

#include "MenuFixture.h"
#include "core/session/OpeningCheck.h"
#include "platform/db/DirectSqlite.h"

namespace {

TEST_F(MenuFixture, AMenuEntryTakesTheVerdictAndASoundFileIsOwedNoFullCheckMore) {
  if (!db::direct::available())
    GTEST_SKIP() << "without held-back writes the opening checks in full";
  start();
  ASSERT_FALSE(ui.endRequested());
  shutDown();
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  // The run before started a full check that did not pass before it ended.
  {
    QFile note(QDir(folders.workDir()).filePath(QStringLiteral("full-check.owed")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(core::fullCheckOwed(folders.workDir()));

  ui.clear();
  start();
  ASSERT_FALSE(ui.endRequested());
  ASSERT_TRUE(core::fullCheckPending());
  EXPECT_TRUE(DM().FullFileCheck);
  fake(QStringLiteral("TdataBackUpB"), [] { return 0; });
  window->updateEntries();
  window->menu().run(app::Entry::BackUp);
  EXPECT_FALSE(core::fullCheckPending());
  EXPECT_FALSE(DM().FullFileCheck);
  EXPECT_FALSE(core::fullCheckOwed(folders.workDir()));
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'|').toStdString();
  EXPECT_EQ(opened.value(opened.size() - 1), QStringLiteral("TdataBackUpB"));
}

}  // namespace
