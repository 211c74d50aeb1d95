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
  // Number of pool accounts (user names beginning with "cfduser"); counted
  // under an administrator login of its own, after which the facade is
  // logged out. 0 when that login fails.
  int getNrCFDUsers();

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
