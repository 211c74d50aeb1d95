// Local input named on the command line: whole files, JSON documents and
// directory walks (for counting ahead what a long operation will move). A
// file that cannot be read or parsed is a bad command line.
#ifndef VTX_TOOLS_VTXDB_INPUTFILES_H
#define VTX_TOOLS_VTXDB_INPUTFILES_H

#include <string>
#include <vector>

#include "RecordJson.h"

namespace vtx::cli {

std::string ReadWholeFile(const std::string& path);
Json ReadJsonFile(const std::string& path);
// A record read from a JSON file; its form errors name the file.
ModelRecord ReadRecordFile(const std::string& path);
// Paths of the regular files below directory, relative to it, sorted;
// empty for a directory that cannot be read.
std::vector<std::string> FilesBelow(const std::string& directory);

}  // namespace vtx::cli

#endif
