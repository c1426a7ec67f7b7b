#pragma once
// Downloads of files and of programs that the system starts.

#include <QString>
#include <QStringList>

// Downloads the address to fileName. True only when the whole file arrived;
// on failure no partial file is left. Never throws.
bool DownloadFile(const QString& url, const QString& fileName);

// Downloads the address to fileName only when its SHA-256 equals the digest
// published beside it (the address + ".sha256", hex digits first on its line).
// On failure or mismatch fileName is left as it was.
namespace core {

bool DownloadVerified(const QString& url, const QString& fileName);

// Downloads a program with DownloadVerified and starts it with the arguments in
// its own folder. A failed or unverified download shows downloadFailed, a failed
// start startFailed; nothing runs then. True when the program was started.
bool DownloadAndStart(const QString& url, const QString& fileName, const QStringList& arguments,
                      const QString& downloadFailed, const QString& startFailed);

}  // namespace core
