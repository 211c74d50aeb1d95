// Stateless operations on the repository: users, version control, finding,
// listing, creating and deleting objects, and file transfer.
//
// Every operation is one or a few request/response exchanges through the
// shared proxy, which the client does not own and which must outlive it.
// SOAP failures become the operation's failure result (empty string, NULL,
// false); nothing is raised (except memory exhaustion) or logged. What the
// runtime deserialised for a request is released before the operation
// returns: results are the caller's own copies.
//
// Not thread-safe: one thread at a time, like the proxy.
#ifndef VTX_REPOSITORY_REPOSITORYCLIENT_H
#define VTX_REPOSITORY_REPOSITORYCLIENT_H

#include <memory>
#include <string>

#include "repository/RepositoryObject.h"
#include "repository/service/OstrellBindingFwd.h"

namespace VTX_120 {

class RepositoryClient {
 public:
  explicit RepositoryClient(OstrellBinding* proxy);
  ~RepositoryClient();
  RepositoryClient(const RepositoryClient&) = delete;
  RepositoryClient& operator=(const RepositoryClient&) = delete;

  // --- users and version control -------------------------------------------

  // The service's answer as a new NUL-terminated block, an empty one after a
  // failure; never NULL. The caller frees it with delete[].
  char* createUser(const char* user, const char* password);
  // The service's answer as a new block freed by the caller with delete[],
  // or NULL on failure.
  char* move(const char* source, const char* destination);
  // The service's answer; false on failure.
  bool setCheckinPolicy(const char* objectId, const char* policy, bool recursive);
  bool checkout(const char* id, bool recursive);
  bool checkin(const char* id, const char* comment, bool recursive);
  bool isCheckedOut(const char* id);
  bool isCheckinEnabled(const char* id);
  bool isVersioningSupported(const char* id);

  // --- objects --------------------------------------------------------------

  // The object at path as a new wrapper owned by the caller (delete), or
  // NULL when there is none or the request failed.
  RepositoryObject* findObject(const std::string& path);
  // The objects the service answers for query, in its order, as a new array
  // of *count new wrappers; NULL on failure (*count is then left alone).
  // The caller deletes each wrapper, then the array with delete[].
  RepositoryObject** findObjects(const char* query, int* count);
  // --- folders ----------------------------------------------------------
  // Every folder of the repository is made by one of these three.

  // A new object of the folder type named name below parentPath, to be given
  // properties and then create()d. Owned by the caller.
  std::unique_ptr<RepositoryObject> newFolder(const std::string& parentPath, const std::string& name);
  // Creates the folder name below parentPath and answers its path; empty
  // when the parent does not exist or nothing was created. Whether a folder
  // of that name exists already is the service's business.
  std::string createFolder(const std::string& parentPath, const std::string& name);
  // The same without looking the parent up first, for a parent that the
  // caller has just created (its path is the answer of that creation): one
  // request instead of two.
  std::string createFolderWithoutLookup(const std::string& parentPath, const std::string& name);
  // The service's answer; false on failure.
  bool deleteObject(const std::string& path);

  // --- file transfer --------------------------------------------------------
  // Each answers the service's item text for the file, empty on failure.

  // Stores size bytes of data as the file repositoryPath, creating missing
  // folders above it first. size 0 means data is a NUL-terminated text; a
  // block that may hold NUL bytes must be passed with its true size.
  std::string uploadFileData(const std::string& repositoryPath, const char* data, long size);
  // Stores the local file as repositoryFolder + "/" + its name (the part of
  // localPath after the last "/" or "\").
  std::string uploadLocalFile(const std::string& repositoryFolder, const std::string& localPath);
  // The same two into a folder the caller knows exists (it has just found or
  // made it): one uploadFiles request, nothing looked up or made on the way.
  // A missing folder is the service's refusal, an empty answer.
  std::string uploadFileDataInto(const std::string& folderPath, const std::string& fileName, const char* data,
                                 long size);
  std::string uploadLocalFileInto(const std::string& folderPath, const std::string& localPath);
  // Writes the file's content to localPath (created or truncated). A failed
  // download leaves localPath as it was; a failed write leaves no file there.
  std::string downloadFileToDisk(const std::string& repositoryPath, const std::string& localPath);
  // On success buffer is a new block of size + 1 bytes, the content followed
  // by a NUL byte, which the caller frees with delete[]; on failure buffer and
  // size are left alone.
  std::string downloadFileToMemory(const std::string& repositoryPath, char*& buffer, long& size);

 private:
  OstrellBinding* proxy_;
};

}  // namespace VTX_120

#endif
