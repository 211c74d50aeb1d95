/*
 * Reads input named on the command line; read and parse errors become FailUsage (status 2) with
 * the path in the message. ReadRecordFile builds on ReadJsonFile, which builds on ReadWholeFile.
 * FilesBelow walks a directory through error codes and never throws.
 */
#include "InputFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Failure.h"

namespace vtx::cli {

std::string ReadWholeFile(const std::string& path) {
  // Binary mode keeps the bytes as stored.
  std::ifstream file(path, std::ios::binary);
  if (!file) FailUsage("cannot read " + path);
  std::ostringstream content;
  content << file.rdbuf();
  // bad() after the copy catches a read error part way through.
  if (file.bad()) FailUsage("cannot read " + path);
  return content.str();
}

Json ReadJsonFile(const std::string& path) {
  const std::string text = ReadWholeFile(path);
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& error) {
    FailUsage(path + ": not JSON: " + error.what());
  }
}

ModelRecord ReadRecordFile(const std::string& path) {
  const Json json = ReadJsonFile(path);
  try {
    return RecordFromJson(json);
  } catch (const RecordFormatError& error) {
    FailUsage(path + ": " + error.what());
  }
}

std::vector<std::string> FilesBelow(const std::string& directory) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code error;
  fs::recursive_directory_iterator it(directory, error), end;
  // An error stops the walk; the files found until then are still returned, sorted.
  for (; !error && it != end; it.increment(error)) {
    // generic_string uses '/' separators, and the later sort gives the same order on every run.
    if (it->is_regular_file(error)) files.push_back(fs::relative(it->path(), directory, error).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace vtx::cli
