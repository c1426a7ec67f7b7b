#pragma once
// Opening documents and addresses with the desktop's associated program.
// The opener is replaceable, so tests never start an outside program.

#include <QString>
#include <QUrl>
#include <functional>

namespace shell {

// Returns true when the desktop reported that it started a program for the URL.
using Opener = std::function<bool(const QUrl&)>;

// Opens a local file with the program associated with its type.
bool openDocument(const QString& path);
// Opens an address (web page, mail) with the desktop's program for its scheme.
bool openUrl(const QUrl& url);

// Installs an opener; an empty one restores the desktop's (QDesktopServices).
void setOpener(Opener opener);

}  // namespace shell
