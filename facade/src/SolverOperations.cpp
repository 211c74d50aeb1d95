// Solver import with its compatibility gate and grid files, and the download
// of a solver's input files. Each needs an open facade.
#include <vtxdb/CVTXDatabase.h>

#include <iostream>

#include "HostLogLine.h"
#include "modeldb/DatabaseContext.h"
#include "modeldb/SolverCompatibility.h"
#include "modeldb/SolverDownload.h"
#include "modeldb/SolverImport.h"
#include "surfaces/GridUpload.h"

namespace VTX_120 {

// The null record is checked before the connection is tried, so a null solver answers
// kSolverMissing even with no connection; a null category, type or model answers kModelMissing.
int CVTXDatabase::importSolver(const char* category, const char* type, const char* model, CVTXModel* solver) {
  // A missing record has no name; without a connection or a model name the
  // model cannot be found.
  if (solver == nullptr) return result::kSolverMissing;
  if (!openClient() || category == nullptr || type == nullptr || model == nullptr) return result::kModelMissing;
  // This runs the member check, which repeats the guards already passed here and prints its report
  // to std::cout. Any code other than kDone ends the import before anything is written.
  const int fit = checkSolverCompatibility(category, type, model, solver);
  if (fit != result::kDone) return fit;

  // The grid files go through this facade's own uploads.
  class FacadeGridUploads : public SolverGridUploads {
   public:
    // This local adapter sends writeSolver's grid files back through this facade's public upload
    // methods, so they get the same connection and null-name checks as a host call.
    explicit FacadeGridUploads(CVTXDatabase& database) : database_(database) {}
    void uploadNodePositions(const std::string& modelPath, const std::string& solverName, const char* text,
                             const char* surfaceName) override {
      // The upload's result code is dropped because the interface method returns nothing; that
      // code is always kDone anyway.
      database_.uploadNodePositions(modelPath.c_str(), solverName.c_str(), text, surfaceName);
    }
    void uploadGridConnectivity(const std::string& modelPath, const std::string& solverName, const char* text,
                                const char* surfaceName) override {
      database_.uploadGridConnectivity(modelPath.c_str(), solverName.c_str(), text, surfaceName);
    }

   private:
    // This refers to the facade, not a copy; the adapter lives on the stack only for the duration
    // of this call.
    CVTXDatabase& database_;
  } grids(*this);
  // The import's result is whatever writeSolver answers for the shared context, the grid adapter
  // and the record.
  return writeSolver(*m_pContext, grids, category, type, model, *solver);
}

int CVTXDatabase::checkSolverCompatibility(const char* category, const char* type, const char* model,
                                           CVTXModel* solver) {
  if (solver == nullptr) return result::kSolverMissing;
  if (!openClient() || category == nullptr || type == nullptr || model == nullptr) return result::kModelMissing;
  // The qualified name reaches the namespace function; an unqualified call here would find this
  // member and recurse.
  return VTX_120::checkSolverCompatibility(*m_pContext, std::cout, category, type, model, *solver);
}

int CVTXDatabase::uploadGridConnectivity(const char* modelPath, const char* solverName, const char* text,
                                         const char* surfaceName) {
  // A missing connection or a null model path or solver name skips the upload silently. The text
  // and the surface are passed on unchecked.
  if (openClient() && modelPath != nullptr && solverName != nullptr) {
    VTX_120::uploadGridConnectivity(*m_pContext->client, modelPath, solverName, text, surfaceName);
  }
  // This answers kDone in every case, so the caller cannot tell an upload from a skip.
  return result::kDone;
}

int CVTXDatabase::uploadNodePositions(const char* modelPath, const char* solverName, const char* text,
                                      const char* surfaceName) {
  if (openClient() && modelPath != nullptr && solverName != nullptr) {
    VTX_120::uploadNodePositions(*m_pContext->client, modelPath, solverName, text, surfaceName);
  }
  return result::kDone;
}

int CVTXDatabase::downloadSolver(const char* solverPath, const char* localDirectory) {
  // The guards run in this order, so a null path with a null directory answers kSolverMissing, not
  // kFileNotDownloaded.
  if (!openClient() || solverPath == nullptr) return result::kSolverMissing;
  if (localDirectory == nullptr) return result::kFileNotDownloaded;
  // The sink wraps the facade's logger for this one download.
  HostLogSink log(m_pLogger.in());
  return VTX_120::downloadSolver(*m_pContext->client, log, solverPath, localDirectory);
}

}  // namespace VTX_120
