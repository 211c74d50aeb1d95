#include "StoredSolver.h"

#include "Failure.h"

namespace vtx::cli {

ModelRecord StoredSolver(VTX_120::CVTXDatabase& database, const CatalogueAddress& address) {
  ModelRecord record(CVTXModel::newObject());
  database.exportSolver(record.get(), address.category().c_str(), address.type().c_str(), address.model().c_str(),
                        address.solver().c_str());
  // An export of a solver that is not stored leaves the record as it was.
  if (std::string(record->getName()).empty()) Fail(kFalseAnswer, "solver " + address.text() + " is not stored");
  return record;
}

std::string SolverPath(const CatalogueAddress& address) {
  return address.modelPath() + "/Solvers/" + address.solver();
}

}  // namespace vtx::cli
