// A fresh directory below $TMPDIR (or /tmp) that is removed with everything
// in it when the object dies. Not thread-safe; one owner.
#ifndef VTX_TOOLS_LAUNCH_TEMPDIR_H
#define VTX_TOOLS_LAUNCH_TEMPDIR_H

#include <string>

namespace vtx {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "vtx");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace vtx

#endif
