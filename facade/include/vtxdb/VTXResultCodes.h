// The result codes of the model database's operations that answer an int.
//
// Writers and downloaders answer kDone (0) or one positive code saying what
// was not done; the counting operations answer a count and are not listed
// here. createQueltDb alone answers 0 or 1 with the meanings of its two
// constants below. A code describes the first step that failed; steps before
// it stay done (nothing is rolled back).
//
// Constants only; safe to include anywhere.
#ifndef VTXDB_VTXRESULTCODES_H
#define VTXDB_VTXRESULTCODES_H

namespace VTX_120 {
namespace result {

inline constexpr int kDone = 0;

// createQueltDb: the root was created now, or the administrator login failed
// (isLoggedIn() then answers false); or the root was not created because it
// existed already or the service refused it.
inline constexpr int kDatabaseCreatedOrLoginFailed = 0;
inline constexpr int kDatabaseRootNotCreated = 1;

// Catalogue and model upload.
inline constexpr int kCategoryNotCreated = 2;
inline constexpr int kTypeNotCreated = 3;
inline constexpr int kModelNotCreated = 4;
inline constexpr int kPortsFolderNotCreated = 5;
inline constexpr int kPortNotCreated = 6;
inline constexpr int kParametersFolderNotCreated = 7;
inline constexpr int kParameterNotCreated = 8;

// Solver import.
inline constexpr int kSolverNotCreated = 9;
inline constexpr int kSolverPortsFolderNotCreated = 10;
inline constexpr int kSolverPortOrParameterNotCreated = 11;
inline constexpr int kSolverParametersFolderNotCreated = 12;

// Compatibility of a solver with its model.
inline constexpr int kModelMissing = 14;
inline constexpr int kParametersDoNotMatch = 15;
inline constexpr int kPortsDoNotMatch = 16;
inline constexpr int kComponentsDoNotMatch = 17;

// Input files of a solver and of an instance.
inline constexpr int kFileSystemFolderNotCreated = 18;
inline constexpr int kFileSystemSubfolderNotCreated = 19;
inline constexpr int kInputFileNotStored = 20;

// The solver is not stored, or a solver record has no name.
inline constexpr int kSolverMissing = 21;
// The stored parameter naming an instance's file system is not an option.
inline constexpr int kFileSystemParameterNotOption = 22;
inline constexpr int kSolverExists = 23;
inline constexpr int kModelExists = 24;
inline constexpr int kPreComputedResultNotCreated = 25;
inline constexpr int kFileNotDownloaded = 26;
inline constexpr int kInstanceFolderNotCreated = 27;
inline constexpr int kRepositoryFolderNotFound = 28;
// Backup: the local directory or the backup properties file.
inline constexpr int kLocalDirectoryNotCreated = 29;
inline constexpr int kRestoreFailed = 30;

}  // namespace result
}  // namespace VTX_120

#endif
