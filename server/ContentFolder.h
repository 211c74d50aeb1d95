// The folder of file contents beside the database (DIR/contents): one file
// per stored content, never changed once it is there.
//
// An upload's attachment arrives in a spool file; keep() makes it durable
// (fdatasync), renames it into this folder under a new unique name and
// answers that name; sync() makes the renames durable (fsync of the folder)
// before the database commits the rows that refer to them. A replaced or
// deleted content is remove()d only after the commit that dropped its row,
// so the old content stays until the new state is on disk; contents that no
// committed row refers to (a crash between rename and commit, or between
// commit and removal) are swept at start-up. Downloads open() a content and
// read it through the descriptor, which stays valid after a later removal.
//
// Thread-safe: no member keeps state that changes after construction.
#ifndef VTX_SERVER_CONTENTFOLDER_H
#define VTX_SERVER_CONTENTFOLDER_H

#include <set>
#include <string>

namespace vtxserver {

class ContentFolder {
 public:
  // Creates the folder when missing; throws StorageError when it cannot.
  explicit ContentFolder(std::string dir);
  ~ContentFolder();
  ContentFolder(const ContentFolder&) = delete;
  ContentFolder& operator=(const ContentFolder&) = delete;

  const std::string& dir() const { return dir_; }
  std::string keep(const std::string& spoolFile, int fd);
  void sync();
  // A descriptor to read the content; -1 (errno set) when it is missing.
  int open(const std::string& name) const;
  void remove(const std::string& name);
  // Removes every content not named in referenced; answers how many.
  std::size_t sweep(const std::set<std::string>& referenced);

 private:
  std::string dir_;
  int dirFd_ = -1;
};

}  // namespace vtxserver

#endif
