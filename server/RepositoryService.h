// The repository web service: the operations of the OstrellBinding skeleton
// implemented on the repository database.
//
// One RepositoryService per worker thread. It serves one connection at a
// time on the worker's soap context (not owned) and database connection (not
// owned); the ServiceEnvironment is shared by all workers. Each request runs
// in one database transaction, so a refused or failed request changes
// nothing. Refusals become SOAP faults with the reason as fault string.
//
// The operations are spread over several files by subject: sessions and
// users, objects, files, permissions, and the operations this repository does
// not offer.
//
// Not thread-safe: one thread per instance.
#ifndef VTX_SERVER_REPOSITORYSERVICE_H
#define VTX_SERVER_REPOSITORYSERVICE_H

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "AccountStore.h"
#include "BodyLengthGuard.h"
#include "ContextHooks.h"
#include "PrefetchedInput.h"
#include "Database.h"
#include "ObjectStore.h"
#include "PermissionStore.h"
#include "RequestAttachments.h"
#include "ServiceEnvironment.h"
#include "VTX_120OstrellBindingService.h"
#include "XmlInputGuard.h"

namespace vtxserver {

class RepositoryService : public VTX_120::OstrellBindingService {
 public:
  RepositoryService(struct soap* context, ServiceEnvironment& env, Database& db);
  ~RepositoryService() override;

  // Serves the request waiting on soap->socket, whose first bytes (read
  // before the worker took the connection) are alreadyRead, then releases
  // everything the request held (its data, attachments, read transaction)
  // and closes the socket.
  void serveConnection(std::string alreadyRead);

  // Serves exactly one request and answers every malformed one with a fault
  // (the generated serve() sends nothing when the envelope cannot be read).
  int serve() override;

  using VTX_120::OstrellBindingService::dispatch;
  int dispatch(struct soap* soap) override;

  // Sessions and users.
  int login(VTX_120::ns1__LoginRequestStruct* request,
            VTX_120::_ns1__LoginResponseElement& response) override;
  int isLoggedIn(VTX_120::_ns1__IsLoggedInRequestElement* request, bool& response) override;
  int logout(int request, bool& response) override;
  int getSessionId(char* request, std::string& response) override;
  int getWorkspaces(VTX_120::_ns1__GetWorkspacesResponseElement& response) override;
  int createUser(VTX_120::_ns1__CreateUserRequestElement* request, std::string& response) override;

  // Objects.
  int findByPath(const std::string& path, VTX_120::ns2__SoapModelObject& response) override;
  int findChildrenOfPath(const std::string& path,
                         VTX_120::ns2__SoapModelObjectArray& response) override;
  int findByQuery(const std::string& query, VTX_120::ns2__SoapModelObjectArray& response) override;
  int createModelObject(VTX_120::ns2__SoapModelObject* request, std::string& response) override;
  int deleteModelObject(const std::string& path, bool& response) override;
  int updateModelObject(VTX_120::ns2__SoapModelObject* request,
                        VTX_120::ns2__SoapModelObject& response) override;
  int move(VTX_120::_ns1__MoveRequestElement* request, std::string& response) override;

  // Files.
  int uploadFiles(VTX_120::ns2__UploadFilesRequestStruct* request,
                  VTX_120::ns2__UploadFilesResponseStruct& response) override;
  int downloadFiles(VTX_120::ns1__DownloadFilesRequestStruct* request,
                    VTX_120::ns2__DownloadFilesResponseStruct& response) override;

  // Permissions.
  int hasPermission(VTX_120::ns2__PermissionRequest* request, bool& response) override;
  int addPermission(VTX_120::ns2__PermissionRequest* request, bool& response) override;
  int removePermission(VTX_120::ns2__PermissionRequest* request, bool& response) override;
  int getGroups(const std::string& user, VTX_120::ns2__GetGroupsResponseStruct& response) override;

  // Versioning: answered simply (nothing is ever versioned) or refused.
  int checkin(VTX_120::_ns1__CheckinRequestElement* request, bool& response) override;
  int checkout(VTX_120::_ns1__CheckoutRequestElement* request, bool& response) override;
  int getChangeLogs(const std::string& id, VTX_120::ns2__ChangeLogs& response) override;
  int getVersionNames(const std::string& id,
                      VTX_120::_ns1__GetVersionNamesResponseElement& response) override;
  int isCheckedOut(const std::string& id, bool& response) override;
  int isCheckinEnabled(const std::string& id, bool& response) override;
  int isVersioningSupported(const std::string& id, bool& response) override;
  int setCheckinPolicy(VTX_120::_ns1__SetCheckinPolicyRequestElement* request,
                       bool& response) override;

  // Not offered by this repository.
  int createFileFromFTP(VTX_120::ns2__CreateFileFromFTPStruct* request,
                        std::string& response) override;
  int exportObjectToFTP(const std::string& path, LONG64& response) override;
  int authenticate(const std::string& request, std::string& response) override;
  int invalidate(const std::string& request, bool& response) override;
  int getUpstreamDependenciesById(const std::string& id, std::string& response) override;
  int getModelSpecs(const std::string& request, VTX_120::ns2__SoapModelArray& response) override;
  int publishEvent(VTX_120::ns2__PublishEventStruct* request, bool& response) override;
  int executeProcess(VTX_120::ns2__ExecuteProcessStruct* request, std::string& response) override;
  int getProcessStatus(const std::string& id, int& response) override;
  int getProcessTranscript(const std::string& id, std::string& response) override;
  int getProcessOutputFiles(VTX_120::ns2__ProcessOutputFilesStruct* request,
                            int& response) override;

 private:
  // The logged-in caller of a request.
  struct Caller {
    Session session;
    Account account;
  };

  // Runs an operation body, turning its exceptions into SOAP faults.
  template <class Body>
  int guarded(Body&& body);

  std::string callerAddress() const;
  // The caller's current session with its (still existing) account; refuses
  // the request when there is none. Call inside a transaction.
  Caller requireCaller();
  void requireAdministrator(const Caller& caller);
  bool mayWrite(const Caller& caller, const ObjectRecord& target);
  // Refuses unless the caller may create, change, delete or move at target.
  void requireWrite(const Caller& caller, const ObjectRecord& target, const char* action);
  ObjectRecord requireObject(ObjectStore& objects, const std::string& path);
  // A folder that may receive new children from a request.
  ObjectRecord requireTargetFolder(ObjectStore& objects, const std::string& path);
  // Fills one object of an answer; refuses the request when the answer grows
  // beyond --max-answer-bytes.
  void fillObject(VTX_120::ns2__SoapModelObject& out, ObjectStore& objects,
                  const ObjectRecord& object, const Caller& caller);
  // Refuses property maps that hold more than --max-object-bytes together.
  void requireStorable(const std::vector<PropertyEntry>& values,
                       const std::vector<PropertyEntry>& declarations);
  // The fault text of a request that failed before or while it was parsed
  // (a guard's refusal, a gSOAP limit); empty when gSOAP's own text stands.
  std::string parseFailure() const;
  static void explainFault(struct soap* soap, const char** code, const char** text);
  // Refuses an operation that this repository does not offer, after the
  // session check every such operation needs.
  int notSupported(const char* what);
  // Answers the object for a versioning question, refusing a missing path.
  int versioningQuestion(const std::string& path, bool& response);
  // The object and the member a permission change is about.
  struct Grant {
    std::int64_t objectId;
    std::int64_t memberId;
  };
  // Granting and revoking: administrator only, a grantable permission, an
  // existing object and member; change runs inside the write transaction.
  int changePermission(const char* operation, VTX_120::ns2__PermissionRequest* request,
                       const std::function<void(PermissionStore&, const Grant&)>& change);

  ServiceEnvironment& env_;
  Database& db_;
  RequestAttachments attachments_;
  PrefetchedInput prefetched_;
  BodyLengthGuard bodyGuard_;
  XmlInputGuard xmlGuard_;
  ContextHooks hooks_;
  int (*savedPoll_)(struct soap*) = nullptr;
  // Text of the objects answered so far by this request.
  std::uint64_t answerBytes_ = 0;
};

}  // namespace vtxserver

#endif
