// The PCA mode files of a solver's surfaces in the repository: the update
// that a newly stored field runs, storing and clearing the files, and the
// host's queries (the file itself, its number of modes, one mode's values,
// the amplitudes of a stored run).
//
// A surface's mode file lives at model path + "/Solvers/" solver
// "/Reports/PcaModes/" surface; the service keeps the newest upload there.
// A mode file that is missing, cannot be downloaded or does not read as a
// mode file counts as none: queries answer nothing, and the next update
// starts the modes again from its field. Stateless functions over the
// caller's client; nothing is logged. Not thread-safe.
#ifndef VTX_SURFACES_PCAMODESTORE_H
#define VTX_SURFACES_PCAMODESTORE_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "surfaces/StoredFile.h"

namespace VTX_120 {

class RepositoryClient;

// Stores text as the surface's mode file (whether that worked is not told).
void uploadPcaModes(RepositoryClient& client, const std::string& modelPath, const std::string& solver,
                    const std::string& surface, std::string_view text);

// Reads the surface's mode file and stores the next one when field changes
// it: the first field makes the first mode, a field the modes reproduce
// badly adds one, and a field of another length than the modes' changes
// nothing.
void updatePcaModes(RepositoryClient& client, const std::string& modelPath, const std::string& solver,
                    const std::string& surface, const std::vector<double>& field);

// Removes the mode files of every surface of the solver at once.
void clearPcaModes(RepositoryClient& client, const std::string& modelPath, const std::string& solver);

// The stored bytes of the mode file, whatever they hold.
std::optional<StoredFile> readPcaModeFile(RepositoryClient& client, const std::string& modelPath,
                                          const std::string& solver, const std::string& surface);

// The number of modes; 0 when there is no readable mode file.
int countPcaModes(RepositoryClient& client, const std::string& modelPath, const std::string& solver,
                  const std::string& surface);

struct PcaModeValues {
  int modeCount = 0;           // modes in the file
  std::vector<double> values;  // the requested mode's values
};

// Mode `index` (from 0); nullopt when there is no readable mode file or the
// index is not below the number of modes.
std::optional<PcaModeValues> readPcaModeValues(RepositoryClient& client, const std::string& modelPath,
                                               const std::string& solver, const std::string& surface, int index);

// The projections of run `instance`'s stored values on the surface's modes;
// nullopt when the report gives no values (missing, unsigned, damaged or
// empty), there is no readable mode file, or the field's length differs
// from the modes'.
std::optional<std::vector<double>> modalAmplitudesOfRun(RepositoryClient& client, const std::string& modelPath,
                                                        const std::string& solver, const std::string& surface,
                                                        int instance);

}  // namespace VTX_120

#endif
