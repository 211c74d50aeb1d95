// Standard output is for data only: JSON documents, names, values and the
// bytes of downloaded files. StandardOutputToError keeps it clean while a
// facade operation that explains itself on standard output runs.
#ifndef VTX_TOOLS_VTXDB_OUTPUT_H
#define VTX_TOOLS_VTXDB_OUTPUT_H

#include <string>

#include "RecordJson.h"

namespace vtx::cli {

void PrintJson(const Json& json);
// bytes to the file at path, or to standard output when path is empty;
// status 1 when the file cannot be written.
void WriteOutput(const std::string& path, const char* bytes, size_t size);

// Sends what is written to standard output to standard error for its
// lifetime. Not nestable.
class StandardOutputToError {
 public:
  StandardOutputToError();
  ~StandardOutputToError();
  StandardOutputToError(const StandardOutputToError&) = delete;
  StandardOutputToError& operator=(const StandardOutputToError&) = delete;

 private:
  int saved_;
};

}  // namespace vtx::cli

#endif
