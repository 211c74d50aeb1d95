// The instance operations of the facade: upload, test, download and delete
// numbered runs of a stored solver. Each needs an open facade.
#include <vtxdb/CVTXDatabase.h>

#include "HostLogLine.h"
#include "modeldb/DatabaseContext.h"
#include "modeldb/Instances.h"

namespace VTX_120 {

int CVTXDatabase::uploadInstance(const char* modelPath, const char* solverName, int& number,
                                 const char* localDirectory) {
  // Every bad argument, like a closed facade, answers kInstanceFolderNotCreated. number is passed
  // through by reference to the upload.
  if (!openClient() || modelPath == nullptr || solverName == nullptr || localDirectory == nullptr) {
    return result::kInstanceFolderNotCreated;
  }
  HostLogSink log(m_pLogger.in());
  return VTX_120::uploadInstance(*m_pContext, log, modelPath, solverName, number, localDirectory);
}

int CVTXDatabase::downloadInstance(const char* modelPath, const char* solverName, int& number,
                                   const char* localDirectory) {
  // Only this early exit sets number to -1. A null localDirectory leaves number as the caller gave
  // it and answers kFileNotDownloaded.
  if (!openClient() || modelPath == nullptr || solverName == nullptr) {
    number = -1;
    return result::kSolverMissing;
  }
  if (localDirectory == nullptr) return result::kFileNotDownloaded;
  HostLogSink log(m_pLogger.in());
  return VTX_120::downloadInstance(*m_pContext, log, modelPath, solverName, number, localDirectory);
}

bool CVTXDatabase::isInstanceUploaded(const char* modelPath, const char* solverName, int number) {
  // A closed facade or a missing name answers false, the same as an instance that is not stored.
  if (!openClient() || modelPath == nullptr || solverName == nullptr) return false;
  return VTX_120::isInstanceUploaded(*m_pContext, modelPath, solverName, number);
}

bool CVTXDatabase::deleteInstance(const char* category, const char* type, const char* model, const char* solverName,
                                  int number) {
  // Unlike the other instance operations, deletion takes the category, type and model separately
  // instead of a model path, and answers false on any failure.
  if (!openClient() || category == nullptr || type == nullptr || model == nullptr || solverName == nullptr) {
    return false;
  }
  return VTX_120::deleteInstance(*m_pContext, category, type, model, solverName, number);
}

int CVTXDatabase::deleteAllFolderInstances(const char* folderPath) {
  // A closed facade or null folder answers kRepositoryFolderNotFound; otherwise the count or code
  // comes from the folder deletion, which logs to the host.
  if (!openClient() || folderPath == nullptr) return result::kRepositoryFolderNotFound;
  HostLogSink log(m_pLogger.in());
  return VTX_120::deleteAllFolderInstances(*m_pContext, log, folderPath);
}

}  // namespace VTX_120
