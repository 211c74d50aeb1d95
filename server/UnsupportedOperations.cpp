// RepositoryService: versioning, which this repository answers simply
// (nothing is ever checked out or versioned), and the operations it does not
// offer at all, which are refused with a fault "... is not supported".
#include "ServiceGuard.h"

namespace vtxserver {

using namespace VTX_120;

// Gives the shared answer to the three versioning questions. The read transaction, the caller
// check and the object lookup run first, so any refusal from requireCaller or requireObject
// reaches the client as a fault through guarded. false is answered only when both checks pass.
int RepositoryService::versioningQuestion(const std::string& path, bool& response) {
  return guarded([&] {
    Transaction tx(db_, Transaction::Mode::Read);
    requireCaller();
    ObjectStore objects(db_);
    // The record is fetched only to check it; nothing in it affects the answer.
    requireObject(objects, path);
    response = false;
  });
}

// The parameter is named id here but is looked up as a path.
int RepositoryService::isCheckedOut(const std::string& id, bool& response) {
  return versioningQuestion(id, response);
}
int RepositoryService::isCheckinEnabled(const std::string& id, bool& response) {
  return versioningQuestion(id, response);
}
int RepositoryService::isVersioningSupported(const std::string& id, bool& response) {
  return versioningQuestion(id, response);
}

// These operations ignore their arguments and never touch the database or the session table, so
// they fail the same way with or without a login.
int RepositoryService::checkin(_ns1__CheckinRequestElement*, bool&) { return notSupported("checkin"); }
int RepositoryService::checkout(_ns1__CheckoutRequestElement*, bool&) {
  return notSupported("checkout");
}
int RepositoryService::setCheckinPolicy(_ns1__SetCheckinPolicyRequestElement*, bool&) {
  return notSupported("setCheckinPolicy");
}
int RepositoryService::getChangeLogs(const std::string&, ns2__ChangeLogs&) {
  return notSupported("getChangeLogs");
}
int RepositoryService::getVersionNames(const std::string&, _ns1__GetVersionNamesResponseElement&) {
  return notSupported("getVersionNames");
}
// The FTP, authentication and invalidation calls are refused the same way, and their response
// values are left untouched.
int RepositoryService::createFileFromFTP(ns2__CreateFileFromFTPStruct*, std::string&) {
  return notSupported("createFileFromFTP");
}
int RepositoryService::exportObjectToFTP(const std::string&, LONG64&) {
  return notSupported("exportObjectToFTP");
}
int RepositoryService::authenticate(const std::string&, std::string&) {
  return notSupported("authenticate");
}
int RepositoryService::invalidate(const std::string&, bool&) { return notSupported("invalidate"); }
int RepositoryService::getUpstreamDependenciesById(const std::string&, std::string&) {
  return notSupported("getUpstreamDependenciesById");
}
int RepositoryService::getModelSpecs(const std::string&, ns2__SoapModelArray&) {
  return notSupported("getModelSpecs");
}
// The event and process operations likewise leave their response values as they were passed in.
int RepositoryService::publishEvent(ns2__PublishEventStruct*, bool&) {
  return notSupported("publishEvent");
}
int RepositoryService::executeProcess(ns2__ExecuteProcessStruct*, std::string&) {
  return notSupported("executeProcess");
}
int RepositoryService::getProcessStatus(const std::string&, int&) {
  return notSupported("getProcessStatus");
}
int RepositoryService::getProcessTranscript(const std::string&, std::string&) {
  return notSupported("getProcessTranscript");
}
int RepositoryService::getProcessOutputFiles(ns2__ProcessOutputFilesStruct*, int&) {
  return notSupported("getProcessOutputFiles");
}

}  // namespace vtxserver
