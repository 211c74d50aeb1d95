/*
 * Parses each --filter text into a full facade label and a value, then builds the facade's
 * criteria table in three layers. labelled_ owns the strings, rows_ holds four pointers into them,
 * and list_ holds a pointer to each row followed by a null. The rows are built only after every
 * filter is parsed, because adding to labelled_ can move the strings the pointers would refer to.
 */
#include "SnapshotFilter.h"

#include "Failure.h"

namespace vtx::cli {

namespace {

struct Label {
  const char* key;
  const char* label;
};
constexpr Label kLabels[] = {
    {"category", "Category name"},       {"type", "Type name"},
    {"model", "Model name"},             {"description", "Model description"},
    {"parameter", "A model parameter name"}, {"species", "A model specie name"},
    {"port", "A model port name"},
};

}  // namespace

SnapshotFilter::SnapshotFilter(const std::vector<std::string>& filters) {
  for (const std::string& filter : filters) {
    // The split is at the first "~", so the value may hold more of them: "model~a~b" gives the
    // label "Model name" and the value "a~b".
    const size_t tilde = filter.find('~');
    if (tilde == std::string::npos) FailUsage("--filter \"" + filter + "\": expected LABEL~VALUE");
    const std::string name = filter.substr(0, tilde);
    const std::string value = filter.substr(tilde + 1);
    const char* label = nullptr;
    for (const Label& known : kLabels) {
      // Either the short key or the full label is accepted, and both are stored as the full label
      // the facade expects.
      if (name == known.key || name == known.label) label = known.label;
    }
    if (!label) FailUsage("--filter \"" + filter + "\": unknown label \"" + name + "\"; known: " + labelsHelp());
    if (value.empty()) FailUsage("--filter \"" + filter + "\": empty value");
    labelled_.emplace_back(label, value);
  }
  // The rows point into labelled_, which no longer changes.
  for (const auto& [label, value] : labelled_) rows_.push_back({label.c_str(), "contains", value.c_str(), nullptr});
  // list_ is filled only once rows_ is complete, since adding to rows_ could move the rows that
  // row.data() points at.
  for (auto& row : rows_) list_.push_back(row.data());
  list_.push_back(nullptr);
}

// No filters give null rather than a table that holds only the terminating null.
const char*** SnapshotFilter::criteria() { return labelled_.empty() ? nullptr : list_.data(); }

std::string SnapshotFilter::labelsHelp() {
  std::string help;
  // Produces "category (Category name), type (Type name), …" in table order.
  for (const Label& known : kLabels) help += std::string(help.empty() ? "" : ", ") + known.key + " (" + known.label + ")";
  return help;
}

}  // namespace vtx::cli
