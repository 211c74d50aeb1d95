/*
 * Stores content files in one directory, reaching it through a descriptor opened once, so renames,
 * opens and unlinks resolve relative to it. Files enter only by renaming a synced spool file under
 * a fresh random name. Failures throw StorageError with the errno text.
 */
#include "ContentFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "Database.h"
#include "RandomToken.h"

namespace vtxserver {

namespace {

[[noreturn]] void fail(const std::string& what) {
  throw StorageError(what + ": " + std::strerror(errno));
}

}  // namespace

ContentFolder::ContentFolder(std::string dir) : dir_(std::move(dir)) {
  // An existing folder (EEXIST) is reused as it stands.
  if (mkdir(dir_.c_str(), 0700) != 0 && errno != EEXIST) fail("cannot create " + dir_);
  dirFd_ = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd_ < 0) fail("cannot open " + dir_);
}

ContentFolder::~ContentFolder() { ::close(dirFd_); }

std::string ContentFolder::keep(const std::string& spoolFile, int fd) {
  // The data reaches the disk before the rename, so a stored name never points at content a crash
  // could lose.
  if (fdatasync(fd) != 0) fail("cannot write a received attachment to disk");
  std::string name = randomToken();
  // RENAME_NOREPLACE turns a name clash into a failure instead of overwriting a stored content.
  if (renameat2(AT_FDCWD, spoolFile.c_str(), dirFd_, name.c_str(), RENAME_NOREPLACE) != 0)
    fail("cannot move a received attachment into " + dir_);
  return name;
}

void ContentFolder::sync() {
  if (fsync(dirFd_) != 0) fail("cannot write " + dir_ + " to disk");
}

int ContentFolder::open(const std::string& name) const {
  return ::openat(dirFd_, name.c_str(), O_RDONLY | O_CLOEXEC);
}

void ContentFolder::remove(const std::string& name) {
  // A content that is already gone needs nothing more; any other failure
  // leaves an orphan that the next start sweeps.
  unlinkat(dirFd_, name.c_str(), 0);
}

std::size_t ContentFolder::sweep(const std::set<std::string>& referenced) {
  std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(dir_.c_str()), &closedir);
  if (!listing) fail("cannot list " + dir_);
  std::set<std::string> orphans;
  // Names are collected first and removed only after the listing ends, so the directory does not
  // change while readdir walks it.
  while (dirent* entry = readdir(listing.get())) {
    std::string name = entry->d_name;
    if (name != "." && name != ".." && !referenced.count(name)) orphans.insert(name);
  }
  for (const std::string& name : orphans) remove(name);
  // One folder sync covers all the removals, and is skipped when there were none.
  if (!orphans.empty()) sync();
  return orphans.size();
}

}  // namespace vtxserver
