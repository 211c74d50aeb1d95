/*
 * Ties the mode-file text handling to the repository. Each function builds the surface's path
 * through surfacepath, reads through readStoredFile or writes through the client, and leaves
 * parsing and the update arithmetic to PcaModeFile, PcaModeUpdate and modalAmplitudes. Every query
 * downloads the file again, and nothing is cached between calls.
 */
#include "surfaces/PcaModeStore.h"

#include <climits>

#include "repository/RepositoryClient.h"
#include "surfaces/ModalAmplitudes.h"
#include "surfaces/PcaModeFile.h"
#include "surfaces/PcaModeUpdate.h"
#include "surfaces/SurfacePaths.h"
#include "surfaces/SurfaceReports.h"

namespace VTX_120 {
namespace {

std::optional<PcaModeSet> readPcaModeSet(RepositoryClient& client, const std::string& modelPath,
                                         const std::string& solver, const std::string& surface) {
  // A failed read and text that does not parse both yield nullopt, so the queries treat either one
  // as no mode file.
  const std::optional<StoredFile> file = readPcaModeFile(client, modelPath, solver, surface);
  if (!file) return std::nullopt;
  return parsePcaModeFile(file->text());
}

}  // namespace

void uploadPcaModes(RepositoryClient& client, const std::string& modelPath, const std::string& solver,
                    const std::string& surface, std::string_view text) {
  // A size of 0 would make the client measure the data as a C string; an
  // empty std::string_view may not point at one.
  const std::string content(text);
  client.uploadFileData(surfacepath::pcaModeFile(modelPath, solver, surface), content.c_str(),
                        static_cast<long>(content.size()));
}

void updatePcaModes(RepositoryClient& client, const std::string& modelPath, const std::string& solver,
                    const std::string& surface, const std::vector<double>& field) {
  const std::optional<StoredFile> stored = readPcaModeFile(client, modelPath, solver, surface);
  // storedText views the bytes owned by stored, which stays alive until the update has returned.
  // With no stored file, storedText stays nullopt and the update starts from the field.
  std::optional<std::string_view> storedText;
  if (stored) storedText = stored->text();
  const std::optional<std::string> next = updatedPcaModeFile(storedText, field.data(), field.size());
  // A nullopt answer means the stored file is kept, so nothing is uploaded.
  if (next) uploadPcaModes(client, modelPath, solver, surface, *next);
}

void clearPcaModes(RepositoryClient& client, const std::string& modelPath, const std::string& solver) {
  client.deleteObject(surfacepath::pcaModesFolder(modelPath, solver));
}

std::optional<StoredFile> readPcaModeFile(RepositoryClient& client, const std::string& modelPath,
                                          const std::string& solver, const std::string& surface) {
  return readStoredFile(client, surfacepath::pcaModeFile(modelPath, solver, surface));
}

int countPcaModes(RepositoryClient& client, const std::string& modelPath, const std::string& solver,
                  const std::string& surface) {
  const std::optional<PcaModeSet> modes = readPcaModeSet(client, modelPath, solver, surface);
  // The count is returned as int, so a set with more than INT_MAX modes reads as 0, the same as an
  // unreadable file.
  if (!modes || modes->count() > static_cast<std::size_t>(INT_MAX)) return 0;
  return static_cast<int>(modes->count());
}

std::optional<PcaModeValues> readPcaModeValues(RepositoryClient& client, const std::string& modelPath,
                                               const std::string& solver, const std::string& surface, int index) {
  // A negative index is refused before anything is downloaded.
  if (index < 0) return std::nullopt;
  const std::optional<PcaModeSet> modes = readPcaModeSet(client, modelPath, solver, surface);
  if (!modes || static_cast<std::size_t>(index) >= modes->count() ||
      modes->count() > static_cast<std::size_t>(INT_MAX)) {
    return std::nullopt;
  }
  const double* mode = modes->mode(static_cast<std::size_t>(index));
  // The values are copied out because the parsed set is local; modeCount fits in int because of
  // the check above.
  return PcaModeValues{static_cast<int>(modes->count()), std::vector<double>(mode, mode + modes->length)};
}

std::optional<std::vector<double>> modalAmplitudesOfRun(RepositoryClient& client, const std::string& modelPath,
                                                        const std::string& solver, const std::string& surface,
                                                        int instance) {
  const std::optional<std::vector<double>> field = readSurfaceValues(client, modelPath, solver, instance, surface);
  // An empty field is refused before the mode file is downloaded. modalAmplitudes is then given
  // the raw text rather than a parsed set.
  if (!field || field->empty()) return std::nullopt;
  const std::optional<StoredFile> modeFile = readPcaModeFile(client, modelPath, solver, surface);
  if (!modeFile) return std::nullopt;
  return modalAmplitudes(modeFile->text(), field->data(), field->size());
}

}  // namespace VTX_120
