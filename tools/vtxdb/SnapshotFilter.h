// --filter 'LABEL~VALUE' as the facade's snapshot criteria: rows {label,
// "contains", value, NULL} ended by a NULL row. LABEL is one of the
// facade's labels ("Model name") or its short key ("model"). Owns the rows
// it hands out.
#ifndef VTX_TOOLS_VTXDB_SNAPSHOTFILTER_H
#define VTX_TOOLS_VTXDB_SNAPSHOTFILTER_H

#include <array>
#include <string>
#include <vector>

namespace vtx::cli {

class SnapshotFilter {
 public:
  // Bad command line for a text without "~", an unknown label or an empty value.
  explicit SnapshotFilter(const std::vector<std::string>& filters);
  SnapshotFilter(const SnapshotFilter&) = delete;
  SnapshotFilter& operator=(const SnapshotFilter&) = delete;

  // Null when there are no filters.
  const char*** criteria();

  // The labels with their short keys, for the help.
  static std::string labelsHelp();

 private:
  std::vector<std::pair<std::string, std::string>> labelled_;  // label, value
  std::vector<std::array<const char*, 4>> rows_;
  std::vector<const char**> list_;
};

}  // namespace vtx::cli

#endif
