// The local form of a backed-up repository folder: the fixed names and the
// backup properties file that sits beside the folder's files and
// subdirectories.
//
// The properties file is a run of strings, each ended by one NUL byte: the
// marker, the folder's depth (the number of "/" in the repository path it was
// backed up from, in decimal), then one group per saved property: its name
// followed by its value strings. Only "m_sz" (one value), "m_i" (one value,
// decimal) and "m_asz" (one value per list item, none for an empty list)
// properties are saved. A reader tells names from values by a leading "m_".
//
// Pure functions, except applyPropertyGroups, which fills the object it is
// given. Thread-safe.
#ifndef VTX_ADMIN_BACKUPFORMAT_H
#define VTX_ADMIN_BACKUPFORMAT_H

#include <string>
#include <vector>

namespace VTX_120 {

class RepositoryObject;

namespace backup {

inline constexpr const char kMarker[] = "EF64F6C7-2C4F-4559-9ADF-61B0C85169CF";
inline constexpr const char kPropertiesFileName[] = "QUELT_BackedUp_Properties_EF64F6C7-2C4F-4559-9ADF-61B0C85169CF";
// Appended to a local directory name that the file system refused as it was.
inline constexpr const char kDirectorySuffix[] = "_EF64F6C7-2C4F-4559-9ADF-61B0C85169CF";

// Number of "/" in path.
long pathDepth(const std::string& path);

// repositoryPath without the directory suffix, when it is longer than the
// suffix and ends with it.
std::string withoutDirectorySuffix(const std::string& repositoryPath);

// The whole properties file for a folder at the given depth.
std::string propertiesFileBytes(const RepositoryObject& folder, long depth);

// The strings of a properties file: split at NUL bytes, empty ones dropped.
std::vector<std::string> splitStrings(const std::string& bytes);

// True when strings begin with the marker and a depth equal to depth.
bool hasValidHeader(const std::vector<std::string>& strings, long depth);

// Declares and sets on target the properties whose groups start at the third
// string. A value before the first name is ignored; an "m_i" name without a
// value gets -1.
void applyPropertyGroups(const std::vector<std::string>& strings, RepositoryObject& target);

}  // namespace backup
}  // namespace VTX_120

#endif
