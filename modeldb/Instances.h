// Numbered instances (runs) of a stored solver: the solver's input files as
// the host prepared them for one run, kept in one folder per run in the
// solver's "Instances" folder (see InstanceNames.h for the folder names).
//
// The model path is the full repository path of the model folder, as the
// host passes it. Codes are those of <vtxdb/VTXResultCodes.h>. Nothing is
// rolled back after a failure. Stateless; not thread-safe (two uploads of
// one solver at once may pick the same free number).
#ifndef VTX_MODELDB_INSTANCES_H
#define VTX_MODELDB_INSTANCES_H

#include <string>

#include "modeldb/LogSink.h"

namespace VTX_120 {

struct DatabaseContext;

// Stores the files named by the solver's "file-system" option list, read
// from localDirectory, as instance number. A number that is not stored is
// replaced by the free number (written back at once); a stored one is
// uploaded anew and its old folder deleted only once the new one is full.
// kDone (also when the solver has no file-system parameter: nothing stored,
// number unchanged), kFileSystemParameterNotOption, kInstanceFolderNotCreated,
// kFileSystemSubfolderNotCreated or kInputFileNotStored.
int uploadInstance(DatabaseContext& context, LogSink& log, const std::string& modelPath,
                   const std::string& solverName, int& number, const std::string& localDirectory);

// Copies instance number into localDirectory; when it is not stored, sets
// number to -1 and copies the solver's stored input files instead. kDone,
// kSolverMissing (number -1), or the folder download's kFileNotDownloaded /
// kRepositoryFolderNotFound.
int downloadInstance(DatabaseContext& context, LogSink& log, const std::string& modelPath,
                     const std::string& solverName, int& number, const std::string& localDirectory);

// True when a folder of the solver's instances begins with number as "%09d".
bool isInstanceUploaded(DatabaseContext& context, const std::string& modelPath, const std::string& solverName,
                        int number);

// Deletes the latest folder of instance number of the solver below the
// database root; true when the service reports it deleted.
bool deleteInstance(DatabaseContext& context, const std::string& category, const std::string& type,
                    const std::string& model, const std::string& solverName, int number);

// Empties every "Instances" and "Reports" folder at any depth below path
// (each is deleted, logged, and made again empty). Refuses, with kDone and
// nothing deleted, while no logger is attached. kRepositoryFolderNotFound
// when path, or a child met on the way, cannot be found.
int deleteAllFolderInstances(DatabaseContext& context, LogSink& log, const std::string& path);

}  // namespace VTX_120

#endif
