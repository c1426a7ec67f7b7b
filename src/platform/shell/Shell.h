#pragma once
// What the program asks of the desktop and the outside world: opening a
// document or address with the desktop's program, starting a program,
// downloading an address to a file. All of it goes through a replaceable
// backend, so tests can record the calls instead of starting a browser or a
// program. Folder copies are in FolderCopy.h.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace shell {

struct DownloadLimits {
  qint64 maxBytes = qint64(512) * 1024 * 1024;  // larger bodies are refused
  int idleTimeoutMs = 30000;                    // no data for this long ends the transfer
};

// The default backend does the real work (QDesktopServices, QProcess, Qt
// Network); a test derives from it and overrides what must not really happen.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool openUrl(const QUrl& url);
  // Starts the program detached; true when it was started.
  virtual bool startProgram(const QString& program, const QStringList& arguments,
                            const QString& workingDirectory);
  // Writes the body to fileName atomically; true only when the whole body
  // arrived. On failure no file of that name is created or changed.
  virtual bool download(const QUrl& url, const QString& fileName, const DownloadLimits& limits);
};

// The backend in use; setBackend(nullptr) restores the default one. The caller
// keeps ownership.
Backend& backend();
void setBackend(Backend* b);

// A replacement for the backend's openUrl alone (tests of screens that open
// documents); an empty one restores the backend's.
using Opener = std::function<bool(const QUrl&)>;
void setOpener(Opener opener);

// Opens a local document with the desktop's associated program.
bool openDocument(const QString& path);
// Opens an address (web page, mail, file URL) with the desktop's program.
bool openUrl(const QUrl& url);
bool openUrl(const QString& url);
bool startProgram(const QString& program, const QStringList& arguments = {},
                  const QString& workingDirectory = {});
// Only https addresses are fetched, and plain http to the local machine only;
// every redirect is held to the same rule.
bool download(const QUrl& url, const QString& fileName, const DownloadLimits& limits = {});

}  // namespace shell
