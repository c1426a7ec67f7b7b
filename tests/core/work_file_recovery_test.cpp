// A damaged work file: set aside, made afresh, and what the user keeps in it
// carried over as far as it can still be read.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/DataFileCheck.h"
#include "core/U_MakeTable.h"
#include "platform/db/Db.h"
#include "support/TestDM.h"

TEST(WorkFileRecovery, TheUsersListsSurviveDamageElsewhereInTheFile) {
  TestDM env;
  const QString work = env.folders().workDir();
  db::exec(db::WWW, "INSERT INTO WKTBL0 (renNo, code1, F) VALUES (1, '10210', 0), (2, '41100', 1)");
  db::exec(db::WWW,
           "INSERT INTO TEKIYOU (code1, code2, RenNo, 摘要名) VALUES ('10210', '', 1, '会費')");
  // A computed table filling the end of the file, whose last page is then overwritten.
  db::exec(db::WWW, "CREATE TABLE filler (x TEXT)");
  db::exec(db::WWW,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
           "INSERT INTO filler SELECT printf('%0200d', i) FROM n");
  const int pageSize = db::scalar(db::WWW, "PRAGMA page_size").toInt();
  db::closeConnection(db::WWW);
  {
    QFile f(work + "work.db");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(f.size() - pageSize));
    f.write(QByteArray(pageSize, '\x5a'));
  }
  // A sound file is left where it is; this one is set aside.
  const QString aside = datafile::setAsideDamagedWorkFile(work);
  ASSERT_FALSE(aside.isEmpty());
  EXPECT_FALSE(QFile::exists(work + "work.db"));
  EXPECT_TRUE(datafile::setAsideDamagedWorkFile(work).isEmpty());  // nothing there now

  ASSERT_TRUE(db::bindFolder(db::WWW, work));
  TMakeTable().MkTableW();
  const QString message = datafile::carryOverWorkTables(aside, db::WWW);
  EXPECT_TRUE(message.endsWith(
      "科目の学習テーブル・摘要・伝票のひな型は、読み取れたものを引き継ぎました。"))
      << message.toStdString();
  EXPECT_EQ(db::scalar(db::WWW,
                       "SELECT group_concat(code1, ',') FROM (SELECT code1 FROM WKTBL0 "
                       "ORDER BY renNo)")
                .toString(),
            "10210,41100");
  EXPECT_EQ(db::scalar(db::WWW, "SELECT 摘要名 FROM TEKIYOU").toString(), "会費");
  EXPECT_FALSE(db::tableExists(db::WWW, u"filler"));
  EXPECT_TRUE(datafile::setAsideDamagedWorkFile(work).isEmpty());  // the new file is sound
}
