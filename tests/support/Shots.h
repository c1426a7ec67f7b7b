#pragma once
// Screenshots of what a test shows, for a person to look at. Taken only when
// KAIKEI_SHOTS names a folder; otherwise nothing happens. The picture is the
// screen as the treasurer sees it: the given windows drawn where they stand on
// the primary screen, in the order given (the last one on top).

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <initializer_list>

namespace shots {

inline QString folder() { return qEnvironmentVariable("KAIKEI_SHOTS"); }

inline bool wanted() { return !folder().isEmpty(); }

// Saves <folder>/<name>.png of the screen holding `widgets` (each drawn at its
// window's place); returns the file written, or an empty string.
inline QString take(const QString& name, std::initializer_list<QWidget*> widgets) {
  if (!wanted()) return {};
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QPixmap canvas(screen.size());
  canvas.fill(Qt::darkGray);
  QPainter p(&canvas);
  for (QWidget* w : widgets) {
    if (!w || !w->isVisible()) continue;
    p.drawPixmap(w->mapToGlobal(QPoint()) - screen.topLeft(), w->grab());
  }
  p.end();
  QDir().mkpath(folder());
  const QString file = QDir(folder()).filePath(name + QStringLiteral(".png"));
  return canvas.save(file) ? file : QString();
}

// Saves <folder>/<name>.txt holding `text` (what a message said).
inline void note(const QString& name, const QString& text) {
  if (!wanted()) return;
  QDir().mkpath(folder());
  QFile f(QDir(folder()).filePath(name + QStringLiteral(".txt")));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text.toUtf8() + '\n');
}

}  // namespace shots
