#include "RepositoryService.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

#include "OstrellBinding.h"
#include "PermissionStore.h"
#include "RepositoryBootstrap.h"
#include "RepositoryPath.h"
#include "RequestRefused.h"
#include "ServiceGuard.h"
#include "SoapObjectCodec.h"

namespace vtxserver {

using namespace VTX_120;

namespace {

// Body elements the generated dispatcher knows. It answers getWorkspaces (the
// one operation without a request element) for anything else, so a request
// for an unknown operation must be refused before it gets there.
constexpr const char* kRequestElements[] = {
    "ns1:LoginRequestElement", "ns1:IsLoggedInRequestElement", "ns1:LogoutRequestElement",
    "ns1:FindByPathRequestElement", "ns1:FindChildrenOfPathRequestElement",
    "ns1:FindByQueryRequestElement", "ns2:CreateModelObjectElement",
    "ns2:CreateFileFromFTPRequestElement", "ns2:DeleteModelObjectElement",
    "ns2:UpdateModelObjectElement", "ns2:UploadFilesRequestElement",
    "ns1:DownloadFilesRequestElement", "ns1:ExportObjectToFTPRequestElement",
    "ns1:MoveRequestElement", "ns1:CheckinRequestElement", "ns1:CheckoutRequestElement",
    "ns1:GetChangeLogsRequestElement", "ns1:GetVersionNamesRequestElement",
    "ns1:IsCheckedOutRequestElement", "ns1:IsCheckinEnabledRequestElement",
    "ns1:IsVersioningSupportedRequestElement", "ns1:SetCheckinPolicyRequestElement",
    "ns1:GetGroupsRequestElement", "ns2:HasPermissionRequestElement",
    "ns2:AddPermissionRequestElement", "ns2:RemovePermissionRequestElement",
    "ns1:AuthenticateRequestElement", "ns1:InvalidateRequestElement",
    "ns1:GetSessionIdRequestElement", "ns1:GetUpstreamDependenciesByIdRequestElement",
    "ns1:CreateUserRequestElement", "ns1:GetModelSpecsRequestElement",
    "ns2:PublishEventRequestElement", "ns2:ExecuteProcessRequestElement",
    "ns1:GetProcessStatusRequestElement", "ns1:GetProcessTranscriptRequestElement",
    "ns2:GetProcessOutputFilesRequestElement"};

std::string xmlEscaped(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    switch (*p) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += *p;
    }
  }
  return out;
}

}  // namespace

RepositoryService::RepositoryService(struct soap* context, ServiceEnvironment& env, Database& db)
    : OstrellBindingService(context),
      env_(env),
      db_(db),
      attachments_(env.spoolDir, [this] { return env_.sessions.hasLive(callerAddress()); }) {
  hooks_.attachments = &attachments_;
  hooks_.bodyGuard = &bodyGuard_;
  hooks_.xmlGuard = &xmlGuard_;
  hooks_.prefetched = &prefetched_;
  hooks_.service = this;
  soap->user = &hooks_;
  // gSOAP asks this hook for a fault's code and text before it sends one,
  // also for the faults it sends on its own while reading the envelope.
  soap->fseterror = &RepositoryService::explainFault;
  // Before sending a fault gSOAP peeks at the socket and sends nothing when
  // the peer has closed its sending side, though a peer that half-closed
  // after its request still reads the answer. A peer that is really gone
  // costs one failed send.
  savedPoll_ = soap->fpoll;
  soap->fpoll = [](struct soap*) { return static_cast<int>(SOAP_OK); };
  attachments_.install(soap);
  // gSOAP's own limit stays as a backstop just above the guard's.
  soap->recv_maxlength = env.options.maxBodyBytes + (1 << 20);
  // Each guard wraps the callbacks installed before it: the XML check sees
  // what the body guard lets through, which reads the prefetched bytes first.
  prefetched_.install(soap);
  bodyGuard_.install(soap, env.options.maxBodyBytes, env.options.maxAnonymousBytes,
                     [this] { return env_.sessions.hasLive(callerAddress()); });
  VTX_120::XmlLimits limits;
  limits.maxEnvelopeBytes = env.options.maxEnvelopeBytes;
  limits.maxTextBytes = static_cast<std::uint64_t>(env.options.maxStringBytes);
  limits.maxDepth = env.options.maxXmlDepth;
  limits.maxAttributes = env.options.maxAttributes;
  xmlGuard_.install(soap, limits);
}

RepositoryService::~RepositoryService() {
  // The context outlives this service; its callbacks must not reach the
  // members that die here (soap_free still closes through fclose).
  xmlGuard_.uninstall(soap);
  bodyGuard_.uninstall(soap);
  prefetched_.uninstall(soap);
  soap->fseterror = nullptr;
  soap->fpoll = savedPoll_;
  RequestAttachments::uninstall(soap);
  soap->user = nullptr;
}

int RepositoryService::serve() {
  bodyGuard_.reset(soap);
  xmlGuard_.reset();
  answerBytes_ = 0;
  if (soap_begin_serve(soap) == SOAP_OK) {
    if (dispatch() == SOAP_OK || soap->error == SOAP_OK || soap->error >= SOAP_STOP)
      return soap->error;
  } else if (soap->error >= SOAP_POST) {
    return soap_send_empty_response(soap, 405);
  } else {
    // soap_begin_serve has sent the fault itself (or the peer is gone).
    return soap->error;
  }
  return soap_send_fault(soap);
}

void RepositoryService::explainFault(struct soap* soap, const char** code, const char** text) {
  auto* hooks = static_cast<ContextHooks*>(soap->user);
  if (!hooks || !hooks->service) return;
  RepositoryService& self = *hooks->service;
  std::string why = self.parseFailure();
  if (why.empty()) return;
  // The rest of the body may still be on its way; let the peer finish
  // sending so that the fault is not lost to a reset.
  self.bodyGuard_.drainOnClose();
  *code = "SOAP-ENV:Client";
  *text = soap_strdup(soap, why.c_str());
}

std::string RepositoryService::parseFailure() const {
  const ServerOptions& o = env_.options;
  if (!bodyGuard_.refusal().empty()) return bodyGuard_.refusal();
  if (!xmlGuard_.refusal().empty()) return xmlGuard_.refusal();
  if (soap->error == SOAP_OCCURS)
    return "an element of the request repeats more than " + std::to_string(o.maxRepeat) +
           " times (--max-repeat)";
  if (soap->error == SOAP_LENGTH)
    return "a text value of the request is longer than " + std::to_string(o.maxStringBytes) +
           " bytes (--max-string-bytes)";
  if (soap->error == SOAP_LEVEL)
    return "the request nests elements deeper than " + std::to_string(o.maxXmlDepth) +
           " levels (--max-xml-depth)";
  // gSOAP sends no fault for an end of input (it takes the peer for gone);
  // when the whole announced body did arrive, the message itself was short.
  if (soap->error == SOAP_EOF && bodyGuard_.bodyExhausted())
    return "the message ended before it was complete";
  return "";
}

void RepositoryService::serveConnection(std::string alreadyRead) {
  prefetched_.set(std::move(alreadyRead));
  hooks_.transferDeadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(env_.options.transferTimeoutSeconds);
  serve();
  // The response has been sent (or the request failed): only now may the
  // download's content files and the spooled uploads go.
  attachments_.clear();
  soap_clr_dime(soap);
  destroy();
  if (soap_valid_socket(soap->socket)) soap_force_closesock(soap);
}


int RepositoryService::dispatch(struct soap* soap) {
  if (std::strcmp(soap->path, kServicePath) != 0) {
    // Nothing is served at any other path.
    return soap_send_empty_response(soap, 404);
  }
  if (soap_peek_element(soap) == SOAP_OK) {
    bool known = false;
    for (const char* element : kRequestElements)
      if (!soap_match_tag(soap, soap->tag, element)) {
        known = true;
        break;
      }
    // gSOAP writes a fault's detail as it stands (as XML), so the element's
    // name goes there escaped.
    if (!known) return soap_sender_fault(soap, "unknown operation", xmlEscaped(soap->tag).c_str());
  } else if (soap->error != SOAP_NO_TAG) {
    return soap->error;
  }
  soap->error = SOAP_OK;
  return OstrellBindingService::dispatch(soap);
}

std::string RepositoryService::callerAddress() const { return soap->host; }

RepositoryService::Caller RepositoryService::requireCaller() {
  // The session carries its account: deleting an account ends its sessions.
  std::optional<Session> session = env_.sessions.current(callerAddress());
  if (!session) throw RequestRefused("not logged in: this operation needs a session");
  Account account;
  account.objectId = session->userId;
  account.name = session->userName;
  account.isAdmin = session->isAdmin;
  return Caller{std::move(*session), std::move(account)};
}

void RepositoryService::requireAdministrator(const Caller& caller) {
  if (!caller.account.isAdmin) throw RequestRefused("permission denied: administrator only");
}

bool RepositoryService::mayWrite(const Caller& caller, const ObjectRecord& target) {
  if (caller.account.isAdmin) return true;
  return PermissionStore(db_).holdsAtOrAbove(target.id, caller.account.objectId, kFullControl);
}

void RepositoryService::requireWrite(const Caller& caller, const ObjectRecord& target,
                                     const char* action) {
  if (!mayWrite(caller, target))
    throw RequestRefused(std::string("permission denied: ") + action + " needs " + kFullControl +
                         " on " + target.path + " or above");
}

ObjectRecord RepositoryService::requireObject(ObjectStore& objects, const std::string& path) {
  if (!splitPath(path)) throw RequestRefused("invalid path \"" + path + "\"");
  std::optional<ObjectRecord> found = objects.find(path);
  if (!found) throw RequestRefused("no object at " + path);
  return *found;
}

ObjectRecord RepositoryService::requireTargetFolder(ObjectStore& objects, const std::string& path) {
  ObjectRecord folder = requireObject(objects, path);
  if (!folder.isFolder()) throw RequestRefused(path + " is not a folder");
  if (folder.path == kUsersFolder)
    throw RequestRefused(std::string(kUsersFolder) + " holds only user accounts (see createUser)");
  auto depth = splitPath(folder.path)->size();
  if (depth >= kMaxPathDepth) throw RequestRefused(path + " is too deep to hold more objects");
  return folder;
}

void RepositoryService::fillObject(ns2__SoapModelObject& out, ObjectStore& objects,
                                   const ObjectRecord& object, const Caller& caller) {
  out.soap_default(soap);
  out.name = object.name;
  out.archiveId = soap_new_std__string(soap);
  if (!out.archiveId) throw std::bad_alloc();
  *out.archiveId = std::to_string(object.id);
  if (object.isRoot()) {
    out.parent = "";
  } else {
    std::size_t slash = object.path.rfind('/');
    out.parent = slash == 0 ? "/" : object.path.substr(0, slash);
  }
  out.path = object.path;
  out.typeName = object.typeName;
  std::vector<std::string> childNames = objects.childNames(object);
  ObjectProperties maps = objects.allProperties(object.id);
  std::vector<PropertyEntry>& values = maps.values;
  std::vector<PropertyEntry>& declarations = maps.declarations;
  // Counted before anything is copied into the answer.
  std::uint64_t bytes = kWireBytesPerValue * 8 + 2 * object.path.size() + object.name.size() +
                        object.typeName.size() + wireTextBytes(values) + wireTextBytes(declarations);
  for (const std::string& name : childNames) bytes += name.size() + kWireBytesPerValue;
  answerBytes_ += bytes;
  if (answerBytes_ > env_.options.maxAnswerBytes)
    throw RequestRefused("the answer would be larger than " + std::to_string(env_.options.maxAnswerBytes) +
                         " bytes (--max-answer-bytes)");
  out.childNames = std::move(childNames);
  out.properties = toSoapMap(soap, values);
  out.dynProperties = toSoapMap(soap, declarations);
  out.folder = object.kind == ObjectKind::Folder;
  out.file = object.kind == ObjectKind::File;
  out.allowedActions.push_back("read");
  if (mayWrite(caller, object)) out.allowedActions.push_back(kFullControl);
}

void RepositoryService::requireStorable(const std::vector<PropertyEntry>& values,
                                        const std::vector<PropertyEntry>& declarations) {
  if (wireTextBytes(values) + wireTextBytes(declarations) > env_.options.maxObjectBytes)
    throw RequestRefused("the properties of one object may hold at most " +
                         std::to_string(env_.options.maxObjectBytes) + " bytes (--max-object-bytes)");
}

int RepositoryService::notSupported(const char* what) {
  return guarded([&] {
    Transaction tx(db_, Transaction::Mode::Read);
    requireCaller();
    throw RequestRefused(std::string(what) + " is not supported by this repository");
  });
}

}  // namespace vtxserver
