/*
 * Downloads through shell::download. A verified download first fetches the digest published beside
 * the address into a temporary folder. It then fetches the file to fileName plus ".part" and moves
 * it into place only when its SHA-256 matches. DownloadAndStart builds on that: it adds execute
 * permission for the owner, starts the file in its own folder and reports either failure through
 * ui().
 */
#include "core/services/Download.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include "core/services/Ui.h"
#include "platform/shell/Shell.h"

using namespace core;

namespace {

// The first word of a ".sha256" file: 64 hex digits, or empty.
QByteArray publishedDigest(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // Only the first 4096 bytes are read. simplified() collapses every kind of whitespace, so the
  // first word is the digest, lowercased to compare with toHex().
  const QList<QByteArray> words = f.read(4096).simplified().split(' ');
  const QByteArray digest = words.isEmpty() ? QByteArray() : words.first().toLower();
  if (digest.size() != 64) return {};
  for (const char c : digest)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
  return digest;
}

QByteArray fileDigest(const QString& path) {
  QFile f(path);
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f)) return {};
  return hash.result().toHex();
}

}  // namespace

bool DownloadFile(const QString& url, const QString& fileName) {
  return shell::download(QUrl(url), fileName);
}

bool core::DownloadVerified(const QString& url, const QString& fileName) {
  QTemporaryDir scratch;
  if (!scratch.isValid()) return false;
  const QString digestFile = scratch.filePath(QStringLiteral("digest"));
  if (!DownloadFile(url + QStringLiteral(".sha256"), digestFile)) return false;
  const QByteArray expected = publishedDigest(digestFile);
  if (expected.isEmpty()) return false;

  const QString partial = fileName + QStringLiteral(".part");
  if (!DownloadFile(url, partial)) return false;
  // The old fileName is removed only after the digest matched, and the .part file is removed on
  // any failure here. A mismatch therefore leaves fileName untouched.
  if (fileDigest(partial) != expected ||
      (QFileInfo::exists(fileName) && !QFile::remove(fileName)) ||
      !QFile::rename(partial, fileName)) {
    QFile::remove(partial);
    return false;
  }
  return true;
}

bool core::DownloadAndStart(const QString& url, const QString& fileName,
                            const QStringList& arguments, const QString& downloadFailed,
                            const QString& startFailed) {
  if (!DownloadVerified(url, fileName)) {
    ui().information(downloadFailed);
    return false;
  }
  const QFileInfo program(fileName);
  QFile::setPermissions(fileName, QFile::permissions(fileName) | QFile::ExeOwner);
  if (!shell::startProgram(program.absoluteFilePath(), arguments, program.absolutePath())) {
    ui().information(startFailed);
    return false;
  }
  return true;
}
