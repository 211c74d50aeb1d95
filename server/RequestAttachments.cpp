/*
 * Implements the gSOAP DIME streaming callbacks so that attachment data never sits in memory: each
 * received attachment is written to its own temporary file in the spool directory, and each
 * outgoing attachment is read from a FileContentReader kept until the request ends. The callbacks
 * are static and find their object through soap->user, so the context's ContextHooks must point at
 * this object before a request is parsed, and uninstall() must run before it goes away. clear()
 * drops both lists; destroying a SpooledAttachment closes its descriptor and removes its file
 * unless the file was moved away.
 */
#include "RequestAttachments.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ContextHooks.h"
#include "stdsoap2.h"

namespace vtxserver {

// A negative fd or an empty spoolFile means that part has nothing left to release; otherwise the
// descriptor is closed before the file is unlinked.
SpooledAttachment::~SpooledAttachment() {
  if (fd >= 0) close(fd);
  if (!spoolFile.empty()) unlink(spoolFile.c_str());
}

// Precondition: soap->user holds a ContextHooks whose attachments member is set; every callback
// below depends on this.
RequestAttachments& RequestAttachments::of(struct soap* soap) {
  return *static_cast<ContextHooks*>(soap->user)->attachments;
}

void RequestAttachments::install(struct soap* soap) {
  soap->fdimewriteopen = &RequestAttachments::openWrite;
  soap->fdimewrite = &RequestAttachments::write;
  soap->fdimewriteclose = &RequestAttachments::closeWrite;
  soap->fdimereadopen = &RequestAttachments::openRead;
  soap->fdimeread = &RequestAttachments::read;
  soap->fdimereadclose = &RequestAttachments::closeRead;
}

void RequestAttachments::uninstall(struct soap* soap) {
  soap->fdimewriteopen = nullptr;
  soap->fdimewrite = nullptr;
  soap->fdimewriteclose = nullptr;
  soap->fdimereadopen = nullptr;
  soap->fdimeread = nullptr;
  soap->fdimereadclose = nullptr;
}

void* RequestAttachments::keepOutgoing(std::unique_ptr<FileContentReader> reader) {
  outgoing_.push_back(std::move(reader));
  return outgoing_.back().get();
}

void RequestAttachments::clear() {
  received_.clear();
  outgoing_.clear();
}

// Returning null with the fault already set stops gSOAP from storing the attachment. The session
// check runs before the count check, so a caller without a session gets that reason even on a
// request with too many attachments.
void* RequestAttachments::openWrite(struct soap* soap, const char* id, const char*, const char*) {
  RequestAttachments* self = &of(soap);
  if (self->mayReceive_ && !self->mayReceive_()) {
    soap_sender_fault(soap, "not logged in: this operation needs a session", nullptr);
    return nullptr;
  }
  // With kMaxReceived at 256, the 257th attachment of one request is refused, because each spooled
  // attachment keeps its descriptor open until clear().
  if (self->received_.size() >= kMaxReceived) {
    soap_sender_fault(soap, "too many attachments in one request", nullptr);
    return nullptr;
  }
  // mkostemp replaces the trailing XXXXXX in place, so it needs a writable, NUL-terminated copy of
  // the pattern; O_CLOEXEC keeps the descriptor out of any child process.
  std::string pattern = self->spoolDir_ + "/upload-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    soap_receiver_fault(soap, "cannot store the attachment", std::strerror(errno));
    return nullptr;
  }
  // A file left behind by a process that died is removed at the next start.
  self->received_.push_back(std::make_unique<SpooledAttachment>(fd, name.data(), id ? id : ""));
  // The handle gSOAP passes to write() is this SpooledAttachment. It stays at the same address
  // while received_ grows, because the vector holds unique_ptrs.
  return self->received_.back().get();
}

// Loops until all len bytes are written and retries on EINTR. For example, 10000 bytes written as
// 8192 and then 1808 leave size at 10000.
int RequestAttachments::write(struct soap* soap, void* handle, const char* buf, std::size_t len) {
  auto* spool = static_cast<SpooledAttachment*>(handle);
  while (len > 0) {
    ssize_t n = ::write(spool->fd, buf, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return soap_receiver_fault(soap, "cannot store the attachment", std::strerror(errno));
    buf += n;
    len -= static_cast<std::size_t>(n);
    spool->size += static_cast<std::uint64_t>(n);
  }
  return SOAP_OK;
}

// Nothing to do here: the descriptor stays open in the SpooledAttachment until clear() destroys
// it.
void RequestAttachments::closeWrite(struct soap*, void*) {}

// The handle is the FileContentReader pointer that keepOutgoing() returned and that was given to
// soap_set_dime_attachment.
void* RequestAttachments::openRead(struct soap*, void* handle, const char*, const char*, const char*) {
  return handle;
}

// Zero bytes ends the attachment and is reported as SOAP_EOF. An exception must not cross this C
// callback, so it is logged and also ends the attachment with 0 bytes.
std::size_t RequestAttachments::read(struct soap* soap, void* handle, char* buf, std::size_t len) {
  try {
    std::size_t n = static_cast<FileContentReader*>(handle)->read(buf, len);
    if (n == 0) soap->error = SOAP_EOF;
    return n;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repository-server: %s\n", e.what());
    soap->error = SOAP_EOF;
    return 0;
  }
}

// The reader stays in outgoing_ until clear(), so closing needs no work.
void RequestAttachments::closeRead(struct soap*, void*) {}

}  // namespace vtxserver
