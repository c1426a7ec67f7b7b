#pragma once
// Folder creation, folder and file copies, and a responsive wait.

#include <QString>

// Creates, from left to right, every folder of the path that is followed by a
// separator ("/", and also "\" on Windows) and does not exist yet: for
// ".../Data/Sub" only ".../Data/" is created. True when at least one folder was
// created, false when all existed or none could be created.
bool MakeDirAll(const QString& path);

// Creates destination and copies the folder source, with its name, into it
// (the files end up in destination + the source's name). Database files are
// copied as consistent snapshots, so the source may be open. When that folder
// already holds files, asks once before overwriting them. The progress window
// counts the files. True only when every file was copied; false without
// copying anything when the user declines, the source is missing or the
// destination lies inside the source.
bool CopyFolder(const QString& source, const QString& destination);

// Copies sourceDir + name to destinationDir + name (created when missing),
// replacing it; a database as a snapshot. The outcome is not reported.
void CopyOneFile(const QString& sourceDir, const QString& destinationDir, const QString& name);

// Lets pending events through until ms milliseconds have passed.
void WaitMsec(int ms);
