// Where the files of a solver's surfaces live below the model path the host
// passes: surface reports of runs, grid files, PCA mode files and
// pre-computed results. The model path is used as given; every path is the
// model path with literal pieces appended, and names (solver, surface) go in
// unchanged. Stateless; thread-safe.
#ifndef VTX_SURFACES_SURFACEPATHS_H
#define VTX_SURFACES_SURFACEPATHS_H

#include <cstdio>
#include <string>

#include "modeldb/DatabaseLayout.h"

namespace VTX_120 {
namespace surfacepath {

// A run's number as it names folders: nine digits, zero-padded ("%09d").
inline std::string instanceNumber(int instance) {
  char text[16];
  std::snprintf(text, sizeof text, "%09d", instance);
  return text;
}

inline std::string solverFolder(const std::string& modelPath, const std::string& solver) {
  return modelPath + "/" + layout::kSolversFolder + "/" + solver;
}

inline std::string reportsFolder(const std::string& modelPath, const std::string& solver) {
  return layout::child(solverFolder(modelPath, solver), layout::kReportsFolder);
}

inline std::string report(const std::string& modelPath, const std::string& solver, int instance,
                          const std::string& surface) {
  return reportsFolder(modelPath, solver) + "/" + instanceNumber(instance) + "/" + surface;
}

// The folder holding the mode files of every surface of the solver.
inline std::string pcaModesFolder(const std::string& modelPath, const std::string& solver) {
  return layout::child(reportsFolder(modelPath, solver), layout::kPcaModesFolder);
}

inline std::string pcaModeFile(const std::string& modelPath, const std::string& solver, const std::string& surface) {
  return layout::child(pcaModesFolder(modelPath, solver), surface);
}

// The two grid files, stored once for the whole solver or once per surface.
enum class GridFile { Connectivity, NodePositions };

// surface null: the file of the whole solver ("GridConnectivity.txt");
// otherwise the surface's own ("GridConnectivity_" surface ".txt").
inline std::string gridFile(const std::string& modelPath, const std::string& solver, GridFile kind,
                            const char* surface) {
  std::string name = kind == GridFile::Connectivity ? "GridConnectivity" : "NodePositions";
  if (surface != nullptr) name += std::string("_") + surface;
  name += ".txt";
  return layout::child(layout::child(solverFolder(modelPath, solver), layout::kGridFolder), name);
}

inline std::string preComputedResultsFolder(const std::string& modelPath, const std::string& solver) {
  return layout::child(solverFolder(modelPath, solver), layout::kPreComputedResultsFolder);
}

}  // namespace surfacepath
}  // namespace VTX_120

#endif
