/*
 * Runs downloads against a local HTTP server. DownloadFile leaves the target file only when the
 * whole body arrived. core::DownloadAndStart also fetches a ".sha256" file published beside the
 * program and compares digests. Only when the digests match does it start the program through the
 * shell backend; otherwise it shows the failure text and leaves no file. RecordingBackend is
 * installed as the shell backend for its lifetime, so starts are recorded instead of run.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/services/Download.h"
#include "platform/shell/Shell.h"
#include "support/LocalHttpServer.h"
#include "support/ScriptedUi.h"

namespace {

// Records program starts instead of running anything; downloads stay real.
class RecordingBackend : public shell::Backend {
 public:
  // The backend registers itself on construction and unregisters on destruction, so it must
  // outlive every call that starts a program.
  RecordingBackend() { shell::setBackend(this); }
  ~RecordingBackend() override { shell::setBackend(nullptr); }
  // It always reports success and ignores the third argument.
  bool startProgram(const QString& program, const QStringList& arguments, const QString&) override {
    started << program;
    lastArguments = arguments;
    return true;
  }
  QStringList started;
  QStringList lastArguments;
};

// Gives a lowercase hex digest, the form the ".sha256" routes serve. One route follows it with two
// spaces and a file name, and that form is still accepted.
QByteArray sha256Hex(const QByteArray& data) {
  return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

}  // namespace

TEST(DownloadFile, WritesTheWholeFileOrNothing) {
  LocalHttpServer server;
  const QByteArray body(100000, 'z');
  server.route(QStringLiteral("/chart.zip"), body);
  // A 200 response that the loop below expects DownloadFile to reject.
  server.route(QStringLiteral("/broken.zip"), {200, body, true});
  QTemporaryDir tmp;

  const QString ok = tmp.filePath(QStringLiteral("chart.zip"));
  EXPECT_TRUE(DownloadFile(server.url(QStringLiteral("/chart.zip")), ok));
  QFile f(ok);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), body);

  for (const QString& path : {QStringLiteral("/missing.zip"), QStringLiteral("/broken.zip")}) {
    const QString file = tmp.filePath(path.mid(1));
    EXPECT_FALSE(DownloadFile(server.url(path), file)) << path.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file)) << path.toStdString();
  }
  // Only the complete download remains, so neither failure left a partial or temporary file
  // behind.
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("chart.zip")});
}

TEST(DownloadAndStart, StartsOnlyAProgramMatchingItsPublishedDigest) {
  ScriptedUi s;
  RecordingBackend shell;
  LocalHttpServer server;
  const QByteArray program = "MZ updater";
  server.route(QStringLiteral("/dload.exe"), program);
  server.route(QStringLiteral("/dload.exe.sha256"), sha256Hex(program) + "  dload.exe\n");
  server.route(QStringLiteral("/bad.exe"), program);
  server.route(QStringLiteral("/bad.exe.sha256"), sha256Hex("something else") + "\n");
  server.route(QStringLiteral("/nodigest.exe"), program);
  QTemporaryDir tmp;
  const QString failed = QStringLiteral("バージョンアップが正常に出来ませんでした。");

  const QString good = tmp.filePath(QStringLiteral("dload.exe"));
  // The arguments are handed to the started program unchanged, as the next checks compare.
  const QStringList args{QStringLiteral("\"https://x/zebQ3P7.exe\""), QStringLiteral("\"\"")};
  EXPECT_TRUE(
      core::DownloadAndStart(server.url(QStringLiteral("/dload.exe")), good, args, failed, failed));
  EXPECT_EQ(shell.started, QStringList{QFileInfo(good).absoluteFilePath()});
  EXPECT_EQ(shell.lastArguments, args);
  EXPECT_TRUE(s.messages().isEmpty());

  // A wrong digest and a missing digest are refused in the same way. Only the download-failure
  // text is shown, because the start is never attempted.
  for (const QString& name : {QStringLiteral("bad.exe"), QStringLiteral("nodigest.exe")}) {
    s.clear();
    const QString file = tmp.filePath(name);
    EXPECT_FALSE(core::DownloadAndStart(server.url(QLatin1Char('/') + name), file, {}, failed,
                                        QStringLiteral("start failed")));
    EXPECT_EQ(s.texts(), QStringList{failed});
    EXPECT_FALSE(QFileInfo::exists(file));
  }
  // Only the verified program was ever started.
  EXPECT_EQ(shell.started.size(), 1);
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("dload.exe")});
}
