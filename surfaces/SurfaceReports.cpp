/*
 * Joins the report paths of surfacepath to the repository client and to the two report readers.
 * Storing uploads the bytes first and then passes the line-read field to updatePcaModes. Reading
 * fetches the stored file, and readSurfaceValues then parses it with the token reader.
 */
#include "surfaces/SurfaceReports.h"

#include <memory>

#include "repository/RepositoryClient.h"
#include "surfaces/PcaModeStore.h"
#include "surfaces/SurfacePaths.h"
#include "surfaces/SurfaceReport.h"

namespace VTX_120 {

void storeSurfaceReport(RepositoryClient& client, const std::string& modelPath, const std::string& solver,
                        const std::string& surface, int instance, const char* data, std::size_t size) {
  // The upload comes before any parsing, so a report is stored even when its field is refused
  // afterwards.
  client.uploadFileData(surfacepath::report(modelPath, solver, instance, surface), data, static_cast<long>(size));
  // This uses the prefix-tested line reader, so a report whose signature field reads
  // "QUELT_Report_2x" still feeds the modes here, while readSurfaceValues gives nullopt for it.
  if (const std::optional<std::vector<double>> field = reportFieldForModeUpdate(data, size)) {
    updatePcaModes(client, modelPath, solver, surface, *field);
  }
}

bool isSurfaceReportStored(RepositoryClient& client, const std::string& modelPath, const std::string& solver,
                           int instance, const std::string& surface) {
  // The unique_ptr deletes the found object at once; only whether findObject returned one matters.
  return std::unique_ptr<RepositoryObject>(
             client.findObject(surfacepath::report(modelPath, solver, instance, surface))) != nullptr;
}

std::optional<StoredFile> readSurfaceReport(RepositoryClient& client, const std::string& modelPath,
                                            const std::string& solver, int instance, const std::string& surface) {
  return readStoredFile(client, surfacepath::report(modelPath, solver, instance, surface));
}

std::optional<std::vector<double>> readSurfaceValues(RepositoryClient& client, const std::string& modelPath,
                                                     const std::string& solver, int instance,
                                                     const std::string& surface) {
  const std::optional<StoredFile> report = readSurfaceReport(client, modelPath, solver, instance, surface);
  if (!report) return std::nullopt;
  return storedReportValues(report->bytes.get(), static_cast<std::size_t>(report->size));
}

}  // namespace VTX_120
