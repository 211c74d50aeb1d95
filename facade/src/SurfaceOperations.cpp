// Surface reports, grid downloads, PCA modes and pre-computed results of the
// facade. Each needs an open facade and gets its failure result for null
// names. What is handed to the host is recorded here, in the same step as it
// is handed out: the surfaces functions return owned blocks.
#include <vtxdb/CVTXDatabase.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <vector>

#include "HostBufferRegistry.h"
#include "modeldb/DatabaseContext.h"
#include "surfaces/GridDownload.h"
#include "surfaces/PcaModeStore.h"
#include "surfaces/PreComputedResults.h"
#include "surfaces/SurfaceReports.h"

namespace VTX_120 {
namespace {

// This is true when no name is null; an empty list also gives true.
bool allGiven(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (name == nullptr) return false;
  }
  return true;
}

// Hands a stored file to the host: buffer and size, or null and 0.
void handOut(HostBufferRegistry& buffers, std::optional<StoredFile> file, char*& buffer, long& size) {
  if (!file) {
    buffer = nullptr;
    size = 0;
    return;
  }
  size = file->size;
  buffer = buffers.adoptBytes(file->bytes.release());
}

// Hands an array to the host: its length, or 0 and null. An empty array is
// still handed out (and must be given back).
int handOut(HostBufferRegistry& buffers, const std::optional<std::vector<double>>& array, double*& out) {
  if (!array) {
    out = nullptr;
    return 0;
  }
  // The doubles are allocated through the registry, so the host must give them back there too. A
  // zero-length array still gets a block.
  out = buffers.newDoubles(array->size());
  std::copy(array->begin(), array->end(), out);
  // The count is narrowed to int for the host interface.
  return static_cast<int>(array->size());
}

}  // namespace

int CVTXDatabase::uploadSurface(const char* modelPath, const char* solver, const char* surface, int instance,
                                const char* data, long size) {
  // A negative size names no block; storing something for it would store
  // bytes the host never meant.
  if (!openClient() || !allGiven({modelPath, solver, surface, data}) || size < 0) return result::kDone;
  // A size of 0 means data is NUL-terminated text. For example, "1 2 3" with size 0 stores 5
  // bytes, while the same data with size 3 stores "1 2".
  const size_t length = size == 0 ? std::strlen(data) : static_cast<size_t>(size);
  storeSurfaceReport(*openClient(), modelPath, solver, surface, instance, data, length);
  return result::kDone;
}

bool CVTXDatabase::isSurfaceUploaded(const char* modelPath, const char* solver, int instance, const char* surface) {
  if (!openClient() || !allGiven({modelPath, solver, surface})) return false;
  return isSurfaceReportStored(*openClient(), modelPath, solver, instance, surface);
}

// The size is the only result. It is 0 with a null buffer when the names are missing, there is no
// connection or nothing was read.
long CVTXDatabase::downloadSurface(const char* modelPath, const char* solver, int instance, const char* surface,
                                   char*& buffer) {
  long size = 0;
  std::optional<StoredFile> report;
  if (openClient() && allGiven({modelPath, solver, surface})) {
    report = readSurfaceReport(*openClient(), modelPath, solver, instance, surface);
  }
  // handOut runs on the failure path too, so the buffer is always overwritten and is never left as
  // the caller passed it.
  handOut(*m_pBuffers, std::move(report), buffer, size);
  return size;
}

int CVTXDatabase::downloadSurfaceValues(const char* modelPath, const char* solver, const char* surface, int instance,
                                        double*& values) {
  std::optional<std::vector<double>> read;
  if (openClient() && allGiven({modelPath, solver, surface})) {
    read = readSurfaceValues(*openClient(), modelPath, solver, instance, surface);
  }
  // The answer is the number of doubles handed out, or 0 with null values.
  return handOut(*m_pBuffers, read, values);
}

int CVTXDatabase::downloadSurfaceGridConnectivity(const char* modelPath, const char* solver, char*& buffer,
                                                  long& size, const char* surface) {
  std::optional<StoredFile> file;
  // surface is not among the checked names and goes to readGridFile as given.
  if (openClient() && allGiven({modelPath, solver})) {
    file = readGridFile(*openClient(), modelPath, solver, surfacepath::GridFile::Connectivity, surface);
  }
  handOut(*m_pBuffers, std::move(file), buffer, size);
  // This answers kDone either way; the host tells success by a non-null buffer.
  return result::kDone;
}

int CVTXDatabase::downloadSurfaceNodePositions(const char* modelPath, const char* solver, char*& buffer, long& size,
                                               const char* surface) {
  std::optional<StoredFile> file;
  if (openClient() && allGiven({modelPath, solver})) {
    file = readGridFile(*openClient(), modelPath, solver, surfacepath::GridFile::NodePositions, surface);
  }
  handOut(*m_pBuffers, std::move(file), buffer, size);
  return result::kDone;
}

int CVTXDatabase::uploadPcaModes(const char* modelPath, const char* solver, const char* surface, const char* text) {
  // Missing names or a missing connection skip the upload, and the result is still kDone.
  if (!openClient() || !allGiven({modelPath, solver, surface, text})) return result::kDone;
  VTX_120::uploadPcaModes(*openClient(), modelPath, solver, surface, text);
  return result::kDone;
}

int CVTXDatabase::clearPcaModes(const char* modelPath, const char* solver) {
  // The clear is skipped the same way when something is missing, again answering kDone.
  if (!openClient() || !allGiven({modelPath, solver})) return result::kDone;
  VTX_120::clearPcaModes(*openClient(), modelPath, solver);
  return result::kDone;
}

int CVTXDatabase::downloadPcaModes(const char* modelPath, const char* solver, const char* surface, char*& buffer,
                                   long& size) {
  std::optional<StoredFile> file;
  if (openClient() && allGiven({modelPath, solver, surface})) {
    file = readPcaModeFile(*openClient(), modelPath, solver, surface);
  }
  handOut(*m_pBuffers, std::move(file), buffer, size);
  return result::kDone;
}

int CVTXDatabase::getNrPcaModes(const char* modelPath, const char* solver, const char* surface) {
  // A count of 0 is also the answer when the names or the connection are missing.
  if (!openClient() || !allGiven({modelPath, solver, surface})) return 0;
  return countPcaModes(*openClient(), modelPath, solver, surface);
}

// Unlike the other array downloads, this answers the mode count from readPcaModeValues, not the
// number of doubles handed out.
int CVTXDatabase::downloadPcaModeValues(const char* modelPath, const char* solver, const char* surface, int index,
                                        double*& values) {
  std::optional<PcaModeValues> mode;
  if (openClient() && allGiven({modelPath, solver, surface})) {
    mode = readPcaModeValues(*openClient(), modelPath, solver, surface, index);
  }
  // The missing case is handled here rather than in handOut, because the answer must be modeCount,
  // which a missing mode does not have.
  if (!mode) {
    values = nullptr;
    return 0;
  }
  // The values are moved into an optional only to reuse handOut; the length that handOut returns
  // is discarded.
  handOut(*m_pBuffers, std::optional<std::vector<double>>(std::move(mode->values)), values);
  return mode->modeCount;
}

int CVTXDatabase::getModalAmplitudes(const char* modelPath, const char* solver, const char* surface, int instance,
                                     double*& amplitudes) {
  std::optional<std::vector<double>> read;
  if (openClient() && allGiven({modelPath, solver, surface})) {
    // These are the amplitudes of the single run numbered instance; the answer is their count.
    read = modalAmplitudesOfRun(*openClient(), modelPath, solver, surface, instance);
  }
  return handOut(*m_pBuffers, read, amplitudes);
}

int CVTXDatabase::uploadPreComputedResultsVersion1(const char* modelPath, const char* solver, const char* content) {
  // Missing names or a missing connection answer kPreComputedResultNotCreated; otherwise the
  // store's own code is returned.
  if (!openClient() || !allGiven({modelPath, solver, content})) return result::kPreComputedResultNotCreated;
  return storePreComputedResult(*openClient(), modelPath, solver, content);
}

}  // namespace VTX_120
