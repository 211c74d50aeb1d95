/*
 * Implements RepositoryClient's user, version-control, lookup, folder and delete operations. Each
 * operation checks its arguments first, so bad input fails without a request. It then builds a
 * request element, arms a ReleaseAfterCall on the shared proxy and makes one call, and any status
 * other than SOAP_OK becomes its failure result. Results are copied out, as heap text or new
 * wrappers, before the guard frees what the runtime read.
 */
#include "repository/RepositoryClient.h"

#include <cstring>
#include <memory>

#include "repository/ReleaseAfterCall.h"

namespace VTX_120 {

namespace {

// The copy keeps the terminating NUL, so an empty text becomes a one-byte block; the caller frees
// it with delete[].
char* heapCopy(const std::string& text) {
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

using IdQuery = int (OstrellBinding::*)(const std::string&, bool&);

// Shared body of the three yes/no queries. A NULL id answers false before the guard is armed, and
// a failed call also answers false, so false cannot tell no from failure.
bool askAboutId(OstrellBinding* proxy, IdQuery query, const char* id) {
  if (!id) return false;
  bool answer = false;
  ReleaseAfterCall release(proxy);
  if ((proxy->*query)(id, answer) != SOAP_OK) return false;
  return answer;
}

}  // namespace

RepositoryClient::RepositoryClient(OstrellBinding* proxy) : proxy_(proxy) {}

RepositoryClient::~RepositoryClient() { proxy_ = nullptr; }

// Missing arguments and a failed call both yield an empty block, never NULL, so the caller can
// always delete[] the result.
char* RepositoryClient::createUser(const char* user, const char* password) {
  if (!user || !password) return heapCopy(std::string());
  _ns1__CreateUserRequestElement request;
  request.username = user;
  request.password = password;
  std::string answer;
  ReleaseAfterCall release(proxy_);
  if (proxy_->createUser(&request, answer) != SOAP_OK) answer.clear();
  return heapCopy(answer);
}

// Unlike createUser, missing arguments and a failed call both give NULL here.
char* RepositoryClient::move(const char* source, const char* destination) {
  if (!source || !destination) return nullptr;
  _ns1__MoveRequestElement request;
  request.source = source;
  request.destination = destination;
  std::string answer;
  ReleaseAfterCall release(proxy_);
  if (proxy_->move(&request, answer) != SOAP_OK) return nullptr;
  return heapCopy(answer);
}

// True needs both a SOAP_OK status and a true answer from the service.
bool RepositoryClient::setCheckinPolicy(const char* objectId, const char* policy,
                                        bool recursive) {
  if (!objectId || !policy) return false;
  _ns1__SetCheckinPolicyRequestElement request;
  request.objectId = objectId;
  request.policy = policy;
  request.recursive = recursive;
  bool answer = false;
  ReleaseAfterCall release(proxy_);
  return proxy_->setCheckinPolicy(&request, answer) == SOAP_OK && answer;
}

bool RepositoryClient::checkout(const char* id, bool recursive) {
  if (!id) return false;
  _ns1__CheckoutRequestElement request;
  request.id = id;
  request.recursive = recursive;
  bool answer = false;
  ReleaseAfterCall release(proxy_);
  return proxy_->checkout(&request, answer) == SOAP_OK && answer;
}

bool RepositoryClient::checkin(const char* id, const char* comment, bool recursive) {
  if (!id || !comment) return false;
  _ns1__CheckinRequestElement request;
  request.id = id;
  request.comment = comment;
  request.recursive = recursive;
  bool answer = false;
  ReleaseAfterCall release(proxy_);
  return proxy_->checkin(&request, answer) == SOAP_OK && answer;
}

bool RepositoryClient::isCheckedOut(const char* id) {
  return askAboutId(proxy_, &OstrellBinding::isCheckedOut, id);
}

bool RepositoryClient::isCheckinEnabled(const char* id) {
  return askAboutId(proxy_, &OstrellBinding::isCheckinEnabled, id);
}

bool RepositoryClient::isVersioningSupported(const char* id) {
  return askAboutId(proxy_, &OstrellBinding::isVersioningSupported, id);
}

RepositoryObject* RepositoryClient::findObject(const std::string& path) {
  if (path.empty()) return nullptr;
  ns2__SoapModelObject found;
  ReleaseAfterCall release(proxy_);
  // An answer with an empty name counts as no object, even after SOAP_OK.
  if (proxy_->findByPath(path, found) != SOAP_OK || found.name.empty()) return nullptr;
  // The wrapper takes its own copy: what the runtime read goes with the guard.
  return new RepositoryObject(proxy_, found);
}

RepositoryObject** RepositoryClient::findObjects(const char* query, int* count) {
  if (!query || !count) return nullptr;
  ns2__SoapModelObjectArray found;
  ReleaseAfterCall release(proxy_);
  if (proxy_->findByQuery(query, found) != SOAP_OK) return nullptr;
  const size_t n = found.item.size();
  // The wrappers are held by unique_ptrs until all are built, so if one construction throws, those
  // already built are freed.
  auto wrappers = std::make_unique<std::unique_ptr<RepositoryObject>[]>(n);
  for (size_t i = 0; i < n; ++i) wrappers[i] = std::make_unique<RepositoryObject>(proxy_, found.item[i]);
  // An empty answer still gets a one-slot array: success gives non-NULL with *count 0, unlike
  // failure's NULL.
  RepositoryObject** result = new RepositoryObject*[n == 0 ? 1 : n];
  for (size_t i = 0; i < n; ++i) result[i] = wrappers[i].release();
  *count = static_cast<int>(n);
  return result;
}

std::unique_ptr<RepositoryObject> RepositoryClient::newFolder(const std::string& parentPath,
                                                              const std::string& name) {
  auto folder = std::make_unique<RepositoryObject>(proxy_);
  folder->setName(name);
  folder->setParent(parentPath);
  folder->setTypeName(kFolderTypeName);
  return folder;
}

std::string RepositoryClient::createFolder(const std::string& parentPath, const std::string& name) {
  if (name.empty()) return std::string();
  // The parent is looked up only to refuse creating below nothing.
  if (!std::unique_ptr<RepositoryObject>(findObject(parentPath))) return std::string();
  return createFolderWithoutLookup(parentPath, name);
}

std::string RepositoryClient::createFolderWithoutLookup(const std::string& parentPath,
                                                        const std::string& name) {
  // Empty when create() fails.
  return newFolder(parentPath, name)->create();
}

bool RepositoryClient::deleteObject(const std::string& path) {
  if (path.empty()) return false;
  bool answer = false;
  ReleaseAfterCall release(proxy_);
  return proxy_->deleteModelObject(path, answer) == SOAP_OK && answer;
}

}  // namespace VTX_120
