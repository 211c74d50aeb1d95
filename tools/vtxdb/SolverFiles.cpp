/*
 * Lists a solver's input files from its "file-system" parameter and checks them against a local
 * directory. InputFiles stops at the first parameter with that name. If that parameter's type is
 * not CAPE_OPTION, the result is empty even when a later parameter qualifies; otherwise its
 * options, with backslashes turned into slashes, form the list. MissingFiles keeps only the files
 * that are not regular files below the directory.
 */
#include "SolverFiles.h"

#include <filesystem>

namespace vtx::cli {

namespace {
constexpr char kFileSystemParameter[] = "file-system";
constexpr char kOptionType[] = "CAPE_OPTION";
}  // namespace

std::vector<std::string> InputFiles(const CVTXModel& solver) {
  std::vector<std::string> files;
  for (int i = 0; i < solver.getNrParameters(); ++i) {
    const CVTXParameter& parameter = solver.getParameters()[i];
    if (std::string(parameter.getName()) != kFileSystemParameter) continue;
    if (std::string(parameter.getType()) != kOptionType) return files;
    for (int k = 0; k < parameter.getNrOptions(); ++k) {
      std::string path = parameter.getOption(k);
      for (char& c : path) {
        // "sub\\a.dat" becomes "sub/a.dat", so std::filesystem joins it as a subfolder path.
        if (c == '\\') c = '/';
      }
      files.push_back(path);
    }
    return files;
  }
  return files;
}

std::vector<std::string> MissingFiles(const std::vector<std::string>& files, const std::string& directory) {
  std::vector<std::string> missing;
  for (const std::string& file : files) {
    std::error_code error;
    // The error_code form counts an unreadable path as missing instead of throwing. With an empty
    // directory, the path is the bare file name, resolved against the current directory.
    if (!std::filesystem::is_regular_file(std::filesystem::path(directory) / file, error)) missing.push_back(file);
  }
  return missing;
}

}  // namespace vtx::cli
