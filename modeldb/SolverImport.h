// Storing a solver record below a stored model, once the record has passed
// the compatibility check: the solver folder with its properties, its
// "Ports" and "Parameters" folders, its "FileSystem" folder with the input
// files read from the record's local directory, and its grid files.
//
// The input files are the options of the record's first parameter named
// "file-system" (when it is a "CAPE_OPTION"): paths relative to the local
// directory, with "/" or "\" between names. Each becomes the same path below
// "FileSystem", its missing folders made on the way. A path with an empty
// name before its file name (two separators in a row, a leading or a
// trailing separator) is refused before anything is made for it.
//
// Nothing is rolled back when a step fails part-way. The grid files belong
// to the surface layer: the caller supplies their two uploads. Stateless;
// not thread-safe.
#ifndef VTX_MODELDB_SOLVERIMPORT_H
#define VTX_MODELDB_SOLVERIMPORT_H

#include <string>

class CVTXModel;

namespace VTX_120 {

struct DatabaseContext;

// Stores one grid text of a solver: for the whole solver when surfaceName is
// null, else for that surface. Failures are not reported.
class SolverGridUploads {
 public:
  virtual ~SolverGridUploads() = default;
  virtual void uploadNodePositions(const std::string& modelPath, const std::string& solverName, const char* text,
                                   const char* surfaceName) = 0;
  virtual void uploadGridConnectivity(const std::string& modelPath, const std::string& solverName,
                                      const char* text, const char* surfaceName) = 0;
};

// The import after the check: kSolverNotCreated when the solver folder was
// not made; otherwise the answer of addSolverFileSystem. Ports, parameters
// and grid files are written whatever they answer. All node-position files
// are stored before any connectivity file.
int writeSolver(DatabaseContext& context, SolverGridUploads& grids, const std::string& category,
                const std::string& type, const std::string& model, const CVTXModel& solver);

// kDone, kSolverPortsFolderNotCreated, or kSolverPortOrParameterNotCreated
// for the first port that was not made (the later ones are not tried).
int addSolverPorts(DatabaseContext& context, const std::string& category, const std::string& type,
                   const std::string& model, const CVTXModel& solver);
// kDone, kSolverParametersFolderNotCreated, or
// kSolverPortOrParameterNotCreated for the first parameter not made.
int addSolverParameters(DatabaseContext& context, const std::string& category, const std::string& type,
                        const std::string& model, const CVTXModel& solver);
// kDone (also without a file list), kFileSystemFolderNotCreated, or the
// answer of uploadFileTree for the file list (FileTreeUpload.h): the first
// path refused or file not uploaded ends it, the later ones are not tried.
int addSolverFileSystem(DatabaseContext& context, const std::string& category, const std::string& type,
                        const std::string& model, const CVTXModel& solver);

}  // namespace VTX_120

#endif
