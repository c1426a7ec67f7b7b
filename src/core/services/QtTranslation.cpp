/*
 * Tries each folder in turn and keeps the first translator that both loads and installs, parented
 * to app so that the application owns it.
 */
#include "core/services/QtTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace core {

QTranslator* installJapaneseQtTranslation(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  const QStringList folders = {
      QLibraryInfo::path(QLibraryInfo::TranslationsPath),
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
  for (const QString& folder : folders) {
    if (translator->load(QStringLiteral("qtbase_ja"), folder) &&
        QCoreApplication::installTranslator(translator))
      return translator;
  }
  // No folder worked, so the translator was never installed and is deleted here.
  delete translator;
  return nullptr;
}

}  // namespace core
