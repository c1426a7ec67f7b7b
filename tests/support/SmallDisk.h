#pragma once
// A file system of a few hundred kilobytes mounted on a folder for a test of
// a full disk (a tmpfs; root only, as CI runs), unmounted on destruction.
// Where it cannot be mounted (not root, or not allowed), mounted() is false.

#include <QString>

class SmallDisk {
 public:
  SmallDisk(const QString& folder, int kilobytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }

 private:
  QString folder_;
  bool mounted_ = false;
};
