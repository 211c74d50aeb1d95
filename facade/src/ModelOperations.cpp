// Model upload, download and compatibility, and the solver export of the
// facade. Each needs an open facade.
#include <vtxdb/CVTXDatabase.h>

#include "HostLogLine.h"
#include "modeldb/DatabaseContext.h"
#include "modeldb/ModelCompatibility.h"
#include "modeldb/ModelDownload.h"
#include "modeldb/ModelUpload.h"
#include "modeldb/SolverExport.h"

namespace VTX_120 {

int CVTXDatabase::uploadModel(const char* category, const char* type, const CVTXModel* model) {
  // Without an open connection, or without a place to put it, the category
  // is the first thing that cannot be made.
  if (!openClient() || category == nullptr || type == nullptr) return result::kCategoryNotCreated;
  if (model == nullptr) return result::kModelNotCreated;
  return VTX_120::uploadModel(*m_pContext, category, type, *model);
}

int CVTXDatabase::addModelPorts(const char* category, const char* type, const CVTXModel* model) {
  if (!openClient() || category == nullptr || type == nullptr || model == nullptr) {
    return result::kPortsFolderNotCreated;
  }
  return VTX_120::addModelPorts(*m_pContext, category, type, *model);
}

CVTXModel* CVTXDatabase::downloadModel(const char* category, const char* type, const char* model) {
  if (!openClient() || category == nullptr || type == nullptr || model == nullptr) return nullptr;
  return VTX_120::downloadModel(*m_pContext, category, type, model);
}

void CVTXDatabase::exportSolver(CVTXModel* solver, const char* category, const char* type, const char* model,
                                const char* solverName) {
  if (!openClient() || solver == nullptr || category == nullptr || type == nullptr || model == nullptr ||
      solverName == nullptr) {
    return;
  }
  VTX_120::exportSolver(*m_pContext, *solver, category, type, model, solverName);
}

bool CVTXDatabase::checkModelCompatibility(const char* category, const char* type, const char* model,
                                           const CVTXModel* record) {
  if (!openClient() || category == nullptr || type == nullptr || model == nullptr || record == nullptr) {
    return false;
  }
  HostLogSink log(m_pLogger.in());
  return VTX_120::checkModelCompatibility(*m_pContext, log, category, type, model, *record);
}

}  // namespace VTX_120
