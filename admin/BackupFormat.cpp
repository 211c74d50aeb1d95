/*
 * Writes and reads back the backup properties file. propertiesFileBytes turns a folder's saved
 * properties into NUL-ended strings after the marker and the depth. On the way back, splitStrings
 * cuts the bytes apart, hasValidHeader checks the first two strings, and applyPropertyGroups
 * applies the rest. In both directions the name's prefix decides how the values are written and
 * parsed. A PendingProperty gathers one group's values until the next name or the end of the
 * strings closes it.
 */
#include "admin/BackupFormat.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "repository/RepositoryObject.h"

namespace VTX_120 {
namespace backup {

namespace {

enum class Form { Text, Integer, List, Unsaved };

bool startsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Any other "m_" name, such as "m_b", is Unsaved: the writer skips it, and the reader declares it
// without setting a value.
Form formOf(const std::string& name) {
  if (startsWith(name, "m_sz")) return Form::Text;
  if (startsWith(name, "m_asz")) return Form::List;
  if (startsWith(name, "m_i")) return Form::Integer;
  return Form::Unsaved;
}

// A value that begins with "m_" is taken for a name when read back, so such a text or list item
// starts a new group instead.
bool isName(const std::string& text) { return startsWith(text, "m_"); }

void appendString(std::string& bytes, const std::string& text) {
  bytes += text;
  bytes += '\0';
}

// The property being read back, completed when the next name or the end of
// the file comes.
class PendingProperty {
 public:
  explicit PendingProperty(RepositoryObject& target) : target_(target) {}

  void startNamed(const std::string& name) {
    complete();
    name_ = name;
    named_ = true;
  }

  // Several values under a text name keep only the last one. An integer value is parsed by strtol,
  // so "12abc" gives 12 and "abc" gives 0.
  void addValue(const std::string& value) {
    if (!named_) return;
    switch (formOf(name_)) {
      case Form::Text: text_ = value; break;
      case Form::List: list_.push_back(value); break;
      case Form::Integer: integer_ = std::strtol(value.c_str(), nullptr, 10); break;
      case Form::Unsaved: break;
    }
  }

  void complete() {
    if (!named_) return;
    target_.declareUserProperty(name_);
    switch (formOf(name_)) {
      case Form::Text: target_.setStringProperty(name_, text_); break;
      case Form::List: target_.setStringArrayProperty(name_, list_); break;
      case Form::Integer: target_.setIntProperty(name_, integer_); break;
      // Only a value that looked like a name has another "m_" form: it is
      // declared, with nothing to set.
      case Form::Unsaved: break;
    }
    named_ = false;
    text_.clear();
    list_.clear();
    // After a reset, an integer name completed with no value string after it is set to -1.
    integer_ = -1;
  }

 private:
  RepositoryObject& target_;
  bool named_ = false;
  std::string name_;
  std::string text_;
  std::vector<std::string> list_;
  long integer_ = -1;
};

}  // namespace

// For example, "/Root/A/B" gives 3.
long pathDepth(const std::string& path) { return static_cast<long>(std::count(path.begin(), path.end(), '/')); }

std::string withoutDirectorySuffix(const std::string& repositoryPath) {
  const size_t suffixLength = std::strlen(kDirectorySuffix);
  // The strict ">" returns a path equal to the suffix itself unchanged, so it never becomes empty.
  if (repositoryPath.size() > suffixLength &&
      repositoryPath.compare(repositoryPath.size() - suffixLength, suffixLength, kDirectorySuffix) == 0) {
    return repositoryPath.substr(0, repositoryPath.size() - suffixLength);
  }
  return repositoryPath;
}

std::string propertiesFileBytes(const RepositoryObject& folder, long depth) {
  std::string bytes;
  appendString(bytes, kMarker);
  appendString(bytes, std::to_string(depth));
  for (const std::string& name : folder.getPropertyNames()) {
    switch (formOf(name)) {
      case Form::Text:
        appendString(bytes, name);
        appendString(bytes, folder.getStringProperty(name));
        break;
      case Form::Integer:
        appendString(bytes, name);
        appendString(bytes, std::to_string(folder.getIntProperty(name)));
        break;
      case Form::List:
        appendString(bytes, name);
        for (const std::string& item : folder.getStringArrayProperty(name)) appendString(bytes, item);
        break;
      case Form::Unsaved: break;
    }
  }
  return bytes;
}

std::vector<std::string> splitStrings(const std::string& bytes) {
  std::vector<std::string> strings;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    // Consecutive NULs give empty pieces, which are dropped; a last string without its NUL is
    // still kept. For example, "a\0\0b" gives {"a", "b"}. An empty list item written by
    // propertiesFileBytes therefore vanishes from its list.
    if (end > start) strings.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return strings;
}

bool hasValidHeader(const std::vector<std::string>& strings, long depth) {
  // strtol reads a non-numeric depth string as 0, so such a header matches only depth 0.
  return strings.size() >= 2 && strings[0] == kMarker && std::strtol(strings[1].c_str(), nullptr, 10) == depth;
}

void applyPropertyGroups(const std::vector<std::string>& strings, RepositoryObject& target) {
  PendingProperty pending(target);
  // Index 2 skips the marker and the depth. The complete call after the loop closes the last
  // group, which no following name would close.
  for (size_t i = 2; i < strings.size(); ++i) {
    if (isName(strings[i])) {
      pending.startNamed(strings[i]);
    } else {
      pending.addValue(strings[i]);
    }
  }
  pending.complete();
}

}  // namespace backup
}  // namespace VTX_120
