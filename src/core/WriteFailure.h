#pragma once
// Why a write to a data set, the work folder or the program folder failed, as
// the line that follows a failure's message: the folder or file is read-only,
// its disk has no space left, or another program (another program folder on
// the same data folder) is using the file. The opening and the voucher write
// add it to their messages; nothing else changes when the cause is unknown.
//
// SQLite's answer (db::failureCause) comes first; the files then tell what it
// leaves open (a file that cannot be opened) and which folder or file it was.

#include <QString>
#include <QStringList>
#include <exception>

#include "platform/db/FailureCause.h"

namespace core {

struct WriteFailure {
  db::FailureCause cause = db::FailureCause::Unknown;
  QString path;  // the folder or file named, with native separators
};

// files: the database files the failed step wrote, the one it wrote most first.
WriteFailure diagnoseWriteFailure(const QString& engineMessage, const QStringList& files);
// The message of a db::DbError, or what() of any other error.
WriteFailure diagnoseWriteFailure(const std::exception& error, const QStringList& files);

// The database file of a bound connection (db::AAA, db::WWW, db::HM); empty
// when it is not bound to a folder.
QString databaseFile(const QString& connection);

// The line naming the cause and the folder or file; empty when unknown.
QString causeLine(const WriteFailure& failure);
// message, then the cause's line when there is one.
QString withCause(const QString& message, const WriteFailure& failure);

}  // namespace core
