// Helpers shared by the record classes: null-safe text copies and indexed
// access to text lists that never fails (an index outside the list reads as
// an empty text and is ignored by writers).
#ifndef VTX_OBJECTS_TEXTLIST_H
#define VTX_OBJECTS_TEXTLIST_H

#include <string>
#include <vector>

namespace vtxobjects {

inline std::string copyText(const char* text) { return text ? std::string(text) : std::string(); }

inline bool inList(const std::vector<std::string>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size();
}

inline const char* itemAt(const std::vector<std::string>& list, int index) {
  return inList(list, index) ? list[static_cast<size_t>(index)].c_str() : "";
}

inline void setItemAt(std::vector<std::string>& list, int index, const char* text) {
  if (inList(list, index)) list[static_cast<size_t>(index)] = copyText(text);
}

inline void resizeList(std::vector<std::string>& list, int n) {
  list.resize(n > 0 ? static_cast<size_t>(n) : 0);
}

inline int countOf(const std::vector<std::string>& list) { return static_cast<int>(list.size()); }

}  // namespace vtxobjects

#endif
