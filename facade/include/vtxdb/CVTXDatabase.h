// CVTXDatabase: the model database as a host sees it. One object per
// connection: construct, optionally attach a logger (setLoggingObject),
// open, login, call operations, logout, close, destroy.
//
// Ownership: the facade owns its repository connection, its
// name lists and the registry of memory blocks it hands out; blocks handed
// to the host belong to the host and go back through releaseMemory. Names
// and paths passed in are only read. Model records passed in stay the
// host's; records returned by downloadModel belong to the host. The logger
// belongs to the host; the facade holds one reference to it.
//
// Results: operations answer with bool or int (the codes of
// <vtxdb/VTXResultCodes.h>) and raise nothing of their own; exceptions raised by the host's logger pass through to the caller.
// Operations on a facade that is not open, and null names or paths, get the
// operation's failure result.
//
// Not thread-safe: one thread at a time per facade. getURL writes a buffer
// shared by the whole process.
#ifndef VTXDB_CVTXDATABASE_H
#define VTXDB_CVTXDATABASE_H

#include <memory>
#include <string>

#include <vtxdb/QUELT.hh>
#include <vtxdb/VTXDatabaseExport.h>
#include <vtxdb/VTXObjects.h>
#include <vtxdb/VTXResultCodes.h>

namespace VTX_120 {

// The parts are only pointed to here, so that the layers underneath can
// change without changing this interface.
class RepositoryConnection;
class RepositoryClient;
struct DatabaseContext;
class HostBufferRegistry;
struct DownloadedNames;

class VTX_DB_API CVTXDatabase {
 public:
  CVTXDatabase();
  // Releases everything owned and the logger reference; does not log out.
  ~CVTXDatabase();
  // All parts are owned: a copy would release them twice.
  CVTXDatabase(const CVTXDatabase&) = delete;
  CVTXDatabase& operator=(const CVTXDatabase&) = delete;

  // --- Connection and session ---------------------------------------------
  // address: host[:port][/prefix] of the service, or null to take it from
  // MODELDATABASE_HOME. True when the service answers the connection test.
  bool open(const char* address);
  void close();
  bool isOpen() const;
  // usePool > 0 lets a "cfduser..." name take a free pool account.
  bool login(const char* user, const char* password, const char* domain, int usePool);
  bool logout();
  bool isLoggedIn() const;

  // --- Logging and memory ----------------------------------------------------
  // Holds its own reference to logger (nil detaches); always 0.
  int setLoggingObject(QUELT::ILogger_ptr logger);
  // True when block was handed out by this facade and is now freed.
  bool releaseMemory(void* block);

  // --- Name lists (filled by the download...Names operations) -------------
  // A getter answers null for an index outside 0 .. count - 1.
  int getNrDownloadedCategoryNames() const;
  const char* getDownloadedCategoryName(int index) const;
  int getNrDownloadedTypeNames() const;
  const char* getDownloadedTypeName(int index) const;
  int getNrDownloadedModelNames() const;
  const char* getDownloadedModelName(int index) const;
  int getNrDownloadedSolverNames() const;
  const char* getDownloadedSolverName(int index) const;
  int getNrDownloadedInstanceNames() const;
  const char* getDownloadedInstanceName(int index) const;
  int getNrDownloadedLeafNames() const;
  const char* getDownloadedLeafName(int index) const;

  // --- Catalogue -------------------------------------------------------------
  bool isQueltDatabaseInstantiated();
  // Logs in as administrator and creates the database root:
  // kDatabaseCreatedOrLoginFailed when created now or when the administrator
  // login failed (isLoggedIn() tells them apart), kDatabaseRootNotCreated
  // when the root was there already. Stays logged in.
  int createQueltDb();
  bool checkCategory(const char* category);
  int addCategory(const char* category);  // kDone or kCategoryNotCreated
  bool checkType(const char* type, const char* category);
  int addType(const char* type, const char* category);  // kDone or kTypeNotCreated
  // Refuses (false) while no logger is attached; logs what it did.
  bool deleteItem(const char* path);

  // --- Models ----------------------------------------------------------------
  // kDone, kCategoryNotCreated, kModelNotCreated, or kModelExists when a
  // model of that name is stored already.
  int uploadModel(const char* category, const char* type, const CVTXModel* model);
  // A new record owned by the caller, or null when the model is not stored.
  CVTXModel* downloadModel(const char* category, const char* type, const char* model);
  // Fills solver from the stored solver folder; leaves it as it is when the
  // solver is not stored.
  void exportSolver(CVTXModel* solver, const char* category, const char* type, const char* model,
                    const char* solverName);
  // True when the model folder and every parameter, port and solver folder
  // the record names (with each solver's parameter and port folders) exist;
  // false at the first missing one, which is logged. A record without
  // solvers is never compatible.
  bool checkModelCompatibility(const char* category, const char* type, const char* model,
                               const CVTXModel* record);

  // --- Surfaces, grids, PCA modes and pre-computed results -----------------
  // modelPath is the model folder's full repository path; instance numbers
  // name report folders in nine digits. Buffers and arrays handed out are the
  // host's, given back through releaseMemory; a failed call hands out none.
  // Stores data (size bytes, or a NUL-terminated text when size is 0); a
  // signed report also updates the surface's PCA modes. Always 0.
  int uploadSurface(const char* modelPath, const char* solver, const char* surface, int instance,
                    const char* data, long size);
  bool isSurfaceUploaded(const char* modelPath, const char* solver, int instance, const char* surface);
  // The report's size (buffer: size + 1 bytes ending in NUL); 0 and a null
  // buffer when nothing was read.
  long downloadSurface(const char* modelPath, const char* solver, int instance, const char* surface,
                       char*& buffer);
  // The number of values; 0 and null values for a missing, unsigned or
  // damaged report. A report counting 0 values gives 0 and an empty array.
  int downloadSurfaceValues(const char* modelPath, const char* solver, const char* surface, int instance,
                            double*& values);
  // surface null: the whole solver's file. Always 0; a missing file gives a
  // null buffer and size 0.
  int downloadSurfaceGridConnectivity(const char* modelPath, const char* solver, char*& buffer, long& size,
                                      const char* surface);
  int downloadSurfaceNodePositions(const char* modelPath, const char* solver, char*& buffer, long& size,
                                   const char* surface);
  // Removes the mode files of all the solver's surfaces. Always 0.
  int clearPcaModes(const char* modelPath, const char* solver);
  // The surface's mode file as stored. Always 0; a missing file gives a null
  // buffer and size 0.
  int downloadPcaModes(const char* modelPath, const char* solver, const char* surface, char*& buffer,
                       long& size);
  // Number of modes; 0 without a readable mode file.
  int getNrPcaModes(const char* modelPath, const char* solver, const char* surface);
  // values: mode `index` (from 0). Answers the number of modes; 0 and null
  // values for a missing or damaged file or an index out of range.
  int downloadPcaModeValues(const char* modelPath, const char* solver, const char* surface, int index,
                            double*& values);
  // One amplitude per mode for the stored run; 0 and null when the run has
  // no values, there are no modes, or the run's length differs from theirs.
  int getModalAmplitudes(const char* modelPath, const char* solver, const char* surface, int instance,
                         double*& amplitudes);
  // kDone or kPreComputedResultNotCreated.
  int uploadPreComputedResultsVersion1(const char* modelPath, const char* solver, const char* content);

  // --- Snapshot and name lists ----------------------------------------------
  // criteria: rows {label, "contains", value, NULL} ended by a NULL row; NULL
  // for none. The host owns them.
  // Reads the whole catalogue into memory, replacing the last snapshot; deep
  // (with each model's parameter, species and port names) when some row is
  // labelled "A model parameter name", "A model specie name" or "A model port
  // name". Logs its start and "Done". Does nothing on a facade that is not open.
  void takeVTXSnapshot(const char*** criteria);
  // Narrows the snapshot by each row in turn (a conjunction), dropping types
  // and categories left empty; rows with an unknown label, another operator,
  // a missing or empty value, or no end marker are skipped.
  void filterVTXSnapshot(const char*** criteria);
  // Each refills one name list from the snapshot (taking a shallow one first
  // when none was taken) and is true when the list is not empty. Names are
  // matched exactly; a null name gives an empty list.
  bool downloadCategoryNames();
  bool downloadTypeNames(const char* category);
  bool downloadModelNames(const char* category, const char* type);
  bool downloadSolverNames(const char* category, const char* type, const char* model);
  bool downloadInstanceNames(const char* category, const char* type, const char* model, const char* solver);
  // Both fill the leaf list: "category", "category/type" for empty branches,
  // then "category/type/model" (the model leaves) or, for a model with
  // solvers, "category/type/model/solver" per solver (the solver leaves).
  bool downloadModelLeafNames();
  bool downloadSolverLeafNames();

  // --- Backup and restore ----------------------------------------------------
  // Copies the repository folder and everything below it into the local
  // directory, which must be absent or empty. kDone,
  // kRepositoryFolderNotFound, kLocalDirectoryNotCreated, kFileNotDownloaded,
  // or a child folder's own code.
  int backupQUELTFolder(const char* repositoryPath, const char* localPath);
  // Replaces the repository folder by a backup made of a folder at the same
  // depth; nothing is deleted when the directory is not such a backup. kDone,
  // kRestoreFailed, or a child folder's own code.
  int restoreQUELTFolder(const char* repositoryPath, const char* localPath);
  // --- Solvers ---------------------------------------------------------------
  // Stores the solver record below the stored model once it fits the model
  // (see checkSolverCompatibility; a record without components receives the
  // model's): its properties, ports, parameters, input files from the
  // record's local directory, and grid files. kDone; the check's code
  // (kSolverMissing, kSolverExists, kModelMissing, kParametersDoNotMatch,
  // kPortsDoNotMatch, kComponentsDoNotMatch) with nothing written;
  // kSolverNotCreated; or kFileSystemFolderNotCreated,
  // kFileSystemSubfolderNotCreated, kInputFileNotStored for the input files
  // (what was stored before stays).
  int importSolver(const char* category, const char* type, const char* model, CVTXModel* solver);
  // Copies the input files of the solver stored at solverPath (a full
  // repository path) into localDirectory as a tree of the same shape.
  // kSolverMissing when no solver is there; kDone otherwise, also when a
  // copy failed (that is logged); kFileNotDownloaded for a null
  // localDirectory.
  int downloadSolver(const char* solverPath, const char* localDirectory);

  // --- Instances (numbered runs of a stored solver) ---------------------------
  // modelPath is the model folder's full repository path.
  // Stores the files of the solver's file-system list from localDirectory.
  // number: a stored number is replaced (the old folder goes once the new one
  // is full); any other becomes the first free number, written back. kDone
  // (also when the solver has no file-system parameter), kInstanceFolderNotCreated,
  // kFileSystemSubfolderNotCreated, kInputFileNotStored, kFileSystemParameterNotOption.
  int uploadInstance(const char* modelPath, const char* solverName, int& number, const char* localDirectory);
  // Copies the instance into localDirectory; when it is not stored, sets
  // number to -1 and copies the solver's input files instead. kDone,
  // kSolverMissing (number -1), kFileNotDownloaded, kRepositoryFolderNotFound.
  int downloadInstance(const char* modelPath, const char* solverName, int& number, const char* localDirectory);
  bool isInstanceUploaded(const char* modelPath, const char* solverName, int number);
  // True when the service reports the instance's folder deleted.
  bool deleteInstance(const char* category, const char* type, const char* model, const char* solverName,
                      int number);
  // Empties every "Instances" and "Reports" folder below folderPath, logging
  // each deletion. Without a logger: kDone and nothing deleted.
  // kRepositoryFolderNotFound when a folder on the way is missing.
  int deleteAllFolderInstances(const char* folderPath);

  // --- User pool ---------------------------------------------------------------
  // Each operation works under an administrator login of its own, after
  // which the facade is logged out.
  // Number of pool accounts (user names beginning with "cfduser"); 0 when the
  // administrator login fails.
  int getNrCFDUsers();
  // Creates the database root, removes the old pool and creates count
  // accounts "cfduser_000"... (password = name) with full control below
  // "/Repository": count, or the number made before a failure (the
  // connection is then closed); createQueltDb's kDatabaseRootNotCreated when
  // the root existed; 0 when the connection or the login fails.
  int instantiateCFDUsers(int count);
  void deleteAllQueltUsers();
  // Logs every pool account in and out again, ending its sessions.
  void disconnectAllQueltUsers();

  // --- Server registry ---------------------------------------------------------
  // True when the registry and the server's folder exist afterwards; keep
  // false makes the server's folder again, empty (logging the deletion).
  bool registerQUELTSimulationServer(const char* server, bool keep);
  // Not supported: always false.
  bool registerQUELTDatabaseServer(const char* server, bool keep);
  // Reads the registered names into the list below; always 0.
  int downloadRegisteredSimulationServers();
  int getNrRegisteredSimulationServers() const;
  // Null for an index outside 0 .. count - 1; valid until the next download.
  const char* getRegisteredSimulationServer(int index) const;

 protected:
  // Host part of the service URL from MODELDATABASE_HOME (the URL itself or
  // the name of a file whose first word is the URL), or null. Points into a
  // process-wide buffer that the next call overwrites.
  static const char* getURL();

 private:
  bool loginPrivate(const char* user, const char* password, const char* domain, int usePool);
  void logMessage(QUELT::LogType type, const char* text);
  bool checkModelObject(const char* path);
  int addModelPorts(const char* category, const char* type, const CVTXModel* model);
  int uploadPcaModes(const char* modelPath, const char* solver, const char* surface, const char* text);
  // One criterion row each; see filterVTXSnapshot.
  void filterVTXSnapshotByCategoryName(const char** row);
  void filterVTXSnapshotByTypeName(const char** row);
  void filterVTXSnapshotByModelName(const char** row);
  void filterVTXSnapshotByModelDescription(const char** row);
  void filterVTXSnapshotByModelParameterName(const char** row);
  void filterVTXSnapshotByModelSpecieName(const char** row);
  void filterVTXSnapshotByModelPortName(const char** row);
  // Takes a shallow snapshot when none was taken yet.
  void takeSnapshotOnce();
  // The gate of importSolver; explains a model parameter or port missing
  // from the solver on standard output.
  int checkSolverCompatibility(const char* category, const char* type, const char* model, CVTXModel* solver);
  // Grid files of a solver written by importSolver; surfaceName null for the
  // whole solver. Always 0.
  int uploadGridConnectivity(const char* modelPath, const char* solverName, const char* text,
                             const char* surfaceName);
  int uploadNodePositions(const char* modelPath, const char* solverName, const char* text, const char* surfaceName);
  // The client layer of an open facade; null when not open.
  RepositoryClient* openClient() const;
  void releaseConnection();

  bool m_bSnapshotTaken;
  std::unique_ptr<DatabaseContext> m_pContext;
  std::unique_ptr<RepositoryConnection> m_pConnection;
  bool m_bOpen;
  bool m_bLoggedIn;
  std::unique_ptr<char[]> m_szUser;
  std::unique_ptr<char[]> m_szPassword;
  std::unique_ptr<char[]> m_szDomain;
  std::string m_szDatabaseRoot;
  std::string m_szRepositoryRoot;
  std::unique_ptr<HostBufferRegistry> m_pBuffers;
  QUELT::ILogger_var m_pLogger;
  std::unique_ptr<DownloadedNames> m_pNames;
};

}  // namespace VTX_120

#endif
