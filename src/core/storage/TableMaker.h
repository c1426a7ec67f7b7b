#pragma once
// TMakeTable: creation of the tables of the program folder ('HM'), a data folder
// ('AAA') and the work folder ('WWW') from their scripts, and the rules that bring
// tables of older layouts to the current one.
//
// The scripts are SQL resources of CREATE TABLE / CREATE INDEX IF NOT EXISTS
// statements, so running one creates only what is missing. An old table is
// rebuilt in one transaction (renamed to "XXXX", created anew by its script, rows
// copied back by column name): either it completes or the old table, its rows and
// its indexes stay as they were, and the failure is shown to the user.

#include <QString>
#include <QStringList>

#include "platform/db/Database.h"

// The program creates one at start; its operations keep no state and are called
// on the class, so no other object of it is ever made.
class TMakeTable {
 public:
  // The creation scripts ("HM", "AAA", "WWW").
  static QString MakeHeadM();
  static QString MakeTableA();
  static QString MakeTableW();
  // The work journal in the work folder's journal file (schema "journal" of
  // db::WWW): the table, then its date index, as two statements.
  static QString MakeTableJ();

  // Tables a script creates, in script order.
  static QStringList scriptTables(const QString& script);

  // Program-folder tables: creates what is missing, then rebuilds `HeadM` without
  // PathName3, `HeadM` and `PathRec` whose folder names are 100 wide, and
  // `Regist` whose S1 is 50 wide. Runs on db::HM.
  static void MkheadM();
  // Data-folder tables: creates what is missing, applies the rebuild and column
  // rules, seeds an empty `syohizei` and fixes the chart names. Runs on db::AAA,
  // or on the connection of a new data set's file while it is made.
  static void MkTableA(const QString& connection = db::AAA);
  // Work-folder tables: recreates the work account tables `kamoku` and `kamoku2`
  // empty, creates what is missing (the work journal in the journal file; a
  // work journal of an older layout kept in work.db itself is dropped) and
  // applies the rebuild and column rules. Runs on db::WWW.
  static void MkTableW();

  // Each of the three throws db::DbError when a script or a column rule fails
  // (the callers end the program with their own message). A failed rebuild does
  // not throw: it is shown to the user and the old table stays in use.

  // Rebuilds one table to the layout of the script. Returns false (after showing
  // the error) when the table was left as it was.
  static bool rebuild(const QString& connection, const QString& table, const QString& script);
};
