/*
 * Copies the facade's name lists into owned string vectors and reads instance numbers from folder
 * names. Each listing function first calls the matching download method, which fills a list held
 * by the database object, then passes Copy the member pointers that read that list's count and
 * items. The download and the copy must happen in that order, back to back. InstanceNumber is
 * independent of the database.
 */
#include "NameLists.h"

#include <cctype>

namespace vtx::cli {

namespace {

using Database = VTX_120::CVTXDatabase;

// The count is read once and items 0 to n-1 follow through the member pointers; a null item is
// skipped, so the result can be shorter than the count (count 3 with item 1 null gives two names).
Names Copy(const Database& database, int (Database::*count)() const, const char* (Database::*name)(int) const) {
  Names names;
  const int n = (database.*count)();
  for (int i = 0; i < n; ++i) {
    const char* item = (database.*name)(i);
    if (item) names.emplace_back(item);
  }
  return names;
}

}  // namespace

Names CategoryNames(Database& database) {
  database.downloadCategoryNames();
  return Copy(database, &Database::getNrDownloadedCategoryNames, &Database::getDownloadedCategoryName);
}

Names TypeNames(Database& database, const std::string& category) {
  database.downloadTypeNames(category.c_str());
  return Copy(database, &Database::getNrDownloadedTypeNames, &Database::getDownloadedTypeName);
}

Names ModelNames(Database& database, const std::string& category, const std::string& type) {
  database.downloadModelNames(category.c_str(), type.c_str());
  return Copy(database, &Database::getNrDownloadedModelNames, &Database::getDownloadedModelName);
}

Names SolverNames(Database& database, const std::string& category, const std::string& type, const std::string& model) {
  database.downloadSolverNames(category.c_str(), type.c_str(), model.c_str());
  return Copy(database, &Database::getNrDownloadedSolverNames, &Database::getDownloadedSolverName);
}

Names InstanceNames(Database& database, const std::string& category, const std::string& type, const std::string& model,
                    const std::string& solver) {
  database.downloadInstanceNames(category.c_str(), type.c_str(), model.c_str(), solver.c_str());
  return Copy(database, &Database::getNrDownloadedInstanceNames, &Database::getDownloadedInstanceName);
}

// Both leaf kinds are read from one downloaded leaf list, so the flag only chooses which download
// fills it.
Names LeafNames(Database& database, bool solvers) {
  if (solvers) {
    database.downloadSolverLeafNames();
  } else {
    database.downloadModelLeafNames();
  }
  return Copy(database, &Database::getNrDownloadedLeafNames, &Database::getDownloadedLeafName);
}

// At most nine leading digits are read, keeping the number below 10^9 so it fits an int:
// "1234567890-x" gives 123456789, "-5" and "" give -1. The unsigned char cast keeps isdigit
// defined for bytes above 127.
int InstanceNumber(const std::string& folderName) {
  int number = 0;
  size_t digits = 0;
  while (digits < folderName.size() && digits < 9 && std::isdigit(static_cast<unsigned char>(folderName[digits]))) {
    number = number * 10 + (folderName[digits] - '0');
    ++digits;
  }
  return digits == 0 ? -1 : number;
}

}  // namespace vtx::cli
