#pragma once
// The guard that keeps two users from editing the settings of one data set at
// the same time: an advisory lock file "head.lock" in the data folder, held
// while a settings screen is open. A lock left by a program that no longer
// runs on this machine is taken over; a lock held from another machine stays
// until that program releases it.

#include <QLockFile>
#include <QString>

class HeadLock {
 public:
  // dataFolder: the folder of the open data set.
  explicit HeadLock(const QString& dataFolder);
  ~HeadLock();
  HeadLock(const HeadLock&) = delete;
  HeadLock& operator=(const HeadLock&) = delete;

  // Takes the lock without waiting; false when another program holds it.
  bool tryLock();
  bool isLocked() const { return file_.isLocked(); }

  static QString fileName(const QString& dataFolder);

 private:
  QLockFile file_;
};
