// What every step of the demo uses: printing a step's outcome, owning a
// model record the facade hands out, and showing a local directory tree.
// Stateless; one thread.
#ifndef VTX_TOOLS_DEMO_DEMOSUPPORT_H
#define VTX_TOOLS_DEMO_DEMOSUPPORT_H

#include <memory>
#include <string>

#include <vtxdb/VTXObjects.h>

namespace vtx {

// Prints "ok" or "FAIL" and what was tried; answers ok.
bool Step(bool ok, const std::string& what);

struct ReleaseModel {
  void operator()(CVTXModel* model) const { CVTXModel::releaseObject(model); }
};
using ModelRecord = std::unique_ptr<CVTXModel, ReleaseModel>;

// The directory's entries by name, each line starting with indent; a
// sub-directory is followed by its own entries one level deeper, a file by
// its size and, when it is plain text, its first line.
void PrintLocalTree(const std::string& directory, const std::string& indent);

}  // namespace vtx

#endif
