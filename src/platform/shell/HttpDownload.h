#pragma once
// The transfer of shell::download (Shell.h) lives in a module of its own,
// loaded at the first download: Qt Network and the libraries it brings would
// otherwise be loaded at every start of the program, which downloads seldom.
// Shell.cpp opens the file and keeps to the addresses allowed; the module
// fetches the body into it.

#include <QIODevice>
#include <QUrl>

namespace shell::module {

// Fetches url into out; false when the transfer failed, the body was larger
// than maxBytes, no data came for idleTimeoutMs, the status was not a success,
// a redirect led to an address that allowed() refuses, or the body was shorter
// than its announced length.
using DownloadEntry = bool (*)(const QUrl& url, QIODevice& out, qint64 maxBytes, int idleTimeoutMs,
                               bool (*allowed)(const QUrl&));

// The module's file name as QLibrary takes it, and its entry.
inline constexpr char kDownloadModule[] = "kaikei-download";
inline constexpr char kDownloadEntry[] = "kaikeiDownload";

}  // namespace shell::module
