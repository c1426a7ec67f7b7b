/*
 * Mounts a tmpfs of the given size on the folder only when running as root on Linux, and detaches
 * it on destruction; otherwise the folder is just created and mounted_ stays false.
 */
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <unistd.h>
#endif

SmallDisk::SmallDisk(const QString& folder, int kilobytes) : folder_(folder) {
  QDir().mkpath(folder_);
#ifdef Q_OS_LINUX
  if (::geteuid() != 0) return;
  const QByteArray options = QByteArrayLiteral("size=") + QByteArray::number(kilobytes) + 'k';
  mounted_ = ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", 0,
                     options.constData()) == 0;
#else
  Q_UNUSED(kilobytes);
#endif
}

SmallDisk::~SmallDisk() {
#ifdef Q_OS_LINUX
  if (mounted_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
#endif
}
