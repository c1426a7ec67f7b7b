#pragma once
// Why a write to a data set, the work folder or the program folder failed, as
// the line that follows a failure's message: the folder or file is read-only,
// its disk has no space left, or another program (another program folder on
// the same data folder) is using the file. Every write path (the opening, the
// voucher save, the imports, the exchange, the backup, the roll-over, the
// tools and the editors) shows its own message through writeFailureText,
// which adds that line; nothing else changes when the cause is unknown. The
// engine's own (English) text is never shown: it goes to the log.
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

// The database file of a connection: the file of its folder for a bound one
// (db::AAA, db::WWW, db::HM), else the file it was opened on; empty when
// there is none (an in-memory database, an unknown connection).
QString databaseFile(const QString& connection);

// The line naming the cause and the folder or file; empty when unknown.
QString causeLine(const WriteFailure& failure);
// message, then the cause's line when there is one.
QString withCause(const QString& message, const WriteFailure& failure);

// "データを書き込めませんでした。": the message of a write that has none of its own.
QString writeFailedText();

// The message of every failed write: message (writeFailedText() when empty),
// then the cause's line naming the folder or file when the error or the files
// tell it. files: what the write wrote, the file it wrote most first; none:
// the file of the connection whose statement failed. The error's own text is
// logged, never shown.
QString writeFailureText(const QString& message, const std::exception& error,
                         const QStringList& files);
// The same with the engine's message as the database layer gave it (an
// opening that failed), or none (a file copy): the files alone then tell.
QString writeFailureText(const QString& message, const QString& engineMessage,
                         const QStringList& files);
QString writeFailureText(const QString& message, const QStringList& files);

}  // namespace core
