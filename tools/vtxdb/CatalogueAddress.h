// Names of things in the model database as the tool's arguments give them.
//
// A catalogue address is CATEGORY[/TYPE[/MODEL[/SOLVER]]]: names below the
// database root, none of them empty. A repository path is either a full
// path beginning with "/" or a catalogue address (then below the root).
//
// The facade builds model paths from the root for its catalogue operations
// but takes full model paths for instances, surfaces and PCA modes, and
// does not say where the root is: the root's path lives here for the tool.
#ifndef VTX_TOOLS_VTXDB_CATALOGUEADDRESS_H
#define VTX_TOOLS_VTXDB_CATALOGUEADDRESS_H

#include <string>
#include <vector>

namespace vtx::cli {

inline constexpr char kDatabaseRoot[] = "/Repository/queltdb";

struct CatalogueAddress {
  std::vector<std::string> names;

  const std::string& category() const { return names.at(0); }
  const std::string& type() const { return names.at(1); }
  const std::string& model() const { return names.at(2); }
  const std::string& solver() const { return names.at(3); }
  // The full repository path of the first `depth` names (all by default).
  std::string path(size_t depth = 0) const;
  // The model folder's full path (the first three names).
  std::string modelPath() const { return path(3); }
  std::string text() const;
};

// Exactly `depth` names; a bad command line otherwise. form names the
// expected shape in the message ("CATEGORY/TYPE/MODEL").
CatalogueAddress ParseAddress(const std::string& text, size_t depth, const std::string& form);

// A full repository path for a path or catalogue address.
std::string RepositoryPath(const std::string& text);

}  // namespace vtx::cli

#endif
