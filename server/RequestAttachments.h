// The DIME attachments of the request being served.
//
// install() points the soap context's DIME streaming callbacks at this object
// (found again through the context's ContextHooks),
// so that received attachments are written to spool files instead of memory,
// and attachments sent back are read from content files in large reads.
// clear() ends the request: spool files that were not kept vanish, readers
// close.
//
// One per worker (per soap context); not thread-safe.
#ifndef VTX_SERVER_REQUESTATTACHMENTS_H
#define VTX_SERVER_REQUESTATTACHMENTS_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FileContentStore.h"

struct soap;

namespace vtxserver {

// One received attachment, spooled to a file; the file is removed with this
// object unless it was moved away (spoolFile cleared).
struct SpooledAttachment {
  SpooledAttachment(int fd, std::string spoolFile, std::string id)
      : fd(fd), spoolFile(std::move(spoolFile)), id(std::move(id)) {}
  ~SpooledAttachment();
  SpooledAttachment(const SpooledAttachment&) = delete;
  SpooledAttachment& operator=(const SpooledAttachment&) = delete;
  int fd;
  std::string spoolFile;
  std::string id;
  std::uint64_t size = 0;
};

class RequestAttachments {
 public:
  // Most attachments one request may carry (each holds an open file).
  static constexpr std::size_t kMaxReceived = 256;

  // An attachment is spooled only when mayReceive() says so at its start (a
  // caller without a session gets a fault before any of it is stored).
  RequestAttachments(std::string spoolDir, std::function<bool()> mayReceive)
      : spoolDir_(std::move(spoolDir)), mayReceive_(std::move(mayReceive)) {}
  void install(struct soap* soap);
  // Clears the callbacks again (before this object goes away).
  static void uninstall(struct soap* soap);

  const std::vector<std::unique_ptr<SpooledAttachment>>& received() const { return received_; }
  // Keeps the reader until the end of the request and answers the handle to
  // give soap_set_dime_attachment.
  void* keepOutgoing(std::unique_ptr<FileContentReader> reader);
  void clear();

 private:
  static RequestAttachments& of(struct soap* soap);
  static void* openWrite(struct soap* soap, const char* id, const char* type, const char* options);
  static int write(struct soap* soap, void* handle, const char* buf, std::size_t len);
  static void closeWrite(struct soap* soap, void* handle);
  static void* openRead(struct soap* soap, void* handle, const char* id, const char* type,
                        const char* options);
  static std::size_t read(struct soap* soap, void* handle, char* buf, std::size_t len);
  static void closeRead(struct soap* soap, void* handle);

  std::string spoolDir_;
  std::function<bool()> mayReceive_;
  std::vector<std::unique_ptr<SpooledAttachment>> received_;
  std::vector<std::unique_ptr<FileContentReader>> outgoing_;
};

}  // namespace vtxserver

#endif
