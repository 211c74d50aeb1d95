// File transfer of RepositoryClient: contents travel as DIME attachments
// next to the uploadFiles / downloadFiles messages, one file per request.
// Uploads stream from the caller's bytes; downloads stream into a sink (one
// memory block, or a local file) as the attachment arrives.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "repository/AttachmentSink.h"
#include "repository/ReleaseAfterCall.h"
#include "repository/RepositoryClient.h"

namespace VTX_120 {

namespace {

constexpr char kAttachmentType[] = "application/octet-stream";

// The non-empty components of a "/"-separated path.
std::vector<std::string> pathComponents(const std::string& path) {
  std::vector<std::string> components;
  size_t at = 0;
  while (at < path.size()) {
    const size_t end = path.find('/', at);
    const size_t stop = end == std::string::npos ? path.size() : end;
    if (stop > at) components.push_back(path.substr(at, stop - at));
    at = stop + 1;
  }
  return components;
}

std::string localFileName(const std::string& localPath) {
  const size_t cut = localPath.find_last_of("/\\");
  return cut == std::string::npos ? localPath : localPath.substr(cut + 1);
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// DIME output stays on for exactly one upload call. The outgoing attachment
// list is dropped with it: its nodes live in the context's memory, which the
// call's release guard frees right after.
class DimeOutput {
 public:
  explicit DimeOutput(soap* context) : context_(context) { soap_set_dime(context_); }
  ~DimeOutput() {
    soap_clr_dime(context_);
    context_->dime.first = nullptr;
    context_->dime.last = nullptr;
  }
  DimeOutput(const DimeOutput&) = delete;
  DimeOutput& operator=(const DimeOutput&) = delete;

 private:
  soap* context_;
};

// For the length of one download call, the runtime hands every received
// attachment to these callbacks instead of collecting it in its own growing
// buffer. The first attachment goes to the sink; any further one is read and
// dropped, as only the first is the file's content.
class StreamedAttachments {
 public:
  StreamedAttachments(soap* context, AttachmentSink& sink) : context_(context), sink_(sink) {
    savedUser_ = context_->user;
    context_->user = this;
    context_->fdimewriteopen = &StreamedAttachments::open;
    context_->fdimewrite = &StreamedAttachments::write;
    context_->fdimewriteclose = &StreamedAttachments::close;
  }
  ~StreamedAttachments() {
    context_->fdimewriteopen = nullptr;
    context_->fdimewrite = nullptr;
    context_->fdimewriteclose = nullptr;
    context_->user = savedUser_;
  }
  StreamedAttachments(const StreamedAttachments&) = delete;
  StreamedAttachments& operator=(const StreamedAttachments&) = delete;

  // True when the first attachment arrived whole in the sink.
  bool received() const { return received_ && !failed_; }

 private:
  static StreamedAttachments& of(soap* context) { return *static_cast<StreamedAttachments*>(context->user); }

  static void* open(soap* context, const char*, const char*, const char*) {
    StreamedAttachments& self = of(context);
    if (self.opened_++ > 0) return &self.dropped_;
    if (!self.sink_.begin(context->dime.size)) {
      self.failed_ = true;
      context->error = SOAP_EOM;
      return nullptr;
    }
    return &self.sink_;
  }

  static int write(soap* context, void* handle, const char* bytes, size_t count) {
    StreamedAttachments& self = of(context);
    if (handle != &self.sink_) return SOAP_OK;
    if (self.sink_.append(bytes, count)) return SOAP_OK;
    self.failed_ = true;
    return context->error = SOAP_EOM;
  }

  static void close(soap* context, void* handle) {
    StreamedAttachments& self = of(context);
    if (handle == &self.sink_) self.received_ = true;
  }

  soap* context_;
  AttachmentSink& sink_;
  void* savedUser_;
  int opened_ = 0;
  char dropped_ = 0;
  bool received_ = false;
  bool failed_ = false;
};

// Asks for one file, its content streamed into sink; the item of a
// successful answer with exactly one item and the content, or nothing.
std::optional<std::string> requestDownload(OstrellBinding* proxy, const std::string& repositoryPath,
                                           AttachmentSink& sink) {
  ns1__DownloadFilesRequestStruct request;
  request.PathElement.push_back(repositoryPath);
  ns2__DownloadFilesResponseStruct response;
  ReleaseAfterCall release(proxy);
  StreamedAttachments attachments(proxy->soap, sink);
  if (proxy->downloadFiles(&request, response) != SOAP_OK || response.item.size() != 1) return std::nullopt;
  // A file always travels as an attachment, an empty one for an empty file:
  // an answer without one has lost the content.
  if (!attachments.received()) return std::nullopt;
  return response.item.front();
}

// One uploadFiles request storing the bytes as parent + "/" + fileName;
// size 0 means data is a NUL-terminated text.
std::string sendUpload(OstrellBinding* proxy, const std::string& parent, const std::string& fileName,
                       const char* data, long size) {
  const size_t length = size == 0 ? std::strlen(data) : static_cast<size_t>(size);

  ns2__UploadFilesRequestStruct request;
  request.parent = parent;
  request.uploadFiles.emplace_back();
  ns2__UploadFile& file = request.uploadFiles.back();
  file.name = fileName;
  file.size = static_cast<LONG64>(length);
  file.typeName = "File";
  ns2__UploadFilesResponseStruct response;

  ReleaseAfterCall release(proxy);
  int status;
  {
    DimeOutput dime(proxy->soap);
    // The runtime only reads the attachment, so the caller's bytes go out
    // as they are, without a copy.
    status = soap_set_dime_attachment(proxy->soap, data, length, kAttachmentType, fileName.c_str(), 0, nullptr);
    if (status == SOAP_OK) status = proxy->uploadFiles(&request, response);
  }
  if (status != SOAP_OK || response.item.size() != 1) return std::string();
  return response.item.front();
}

// A local regular file's whole content, followed by one NUL byte so that an
// empty file is an empty text.
struct LocalContent {
  std::unique_ptr<char[]> bytes;
  long size;
};

std::optional<LocalContent> readLocalFile(const std::string& localPath) {
  if (localPath.empty()) return std::nullopt;
  File in(std::fopen(localPath.c_str(), "rb"));
  if (!in) return std::nullopt;
  // A directory opens for reading too, and seeking to its end gives no size.
  struct stat info;
  if (fstat(fileno(in.get()), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (std::fseek(in.get(), 0, SEEK_END) != 0) return std::nullopt;
  const long length = std::ftell(in.get());
  if (length < 0 || std::fseek(in.get(), 0, SEEK_SET) != 0) return std::nullopt;
  LocalContent content{std::unique_ptr<char[]>(new char[static_cast<size_t>(length) + 1]), length};
  if (std::fread(content.bytes.get(), 1, static_cast<size_t>(length), in.get()) != static_cast<size_t>(length))
    return std::nullopt;
  content.bytes[length] = '\0';
  return content;
}

}  // namespace

std::string RepositoryClient::uploadFileData(const std::string& repositoryPath, const char* data,
                                             long size) {
  if (!data || size < 0) return std::string();
  const std::vector<std::string> components = pathComponents(repositoryPath);
  if (components.empty()) return std::string();

  // Missing folders are made top down; one that cannot be made shows up as
  // a failed upload below.
  std::string parent;
  for (size_t i = 0; i + 1 < components.size(); ++i) {
    const std::string candidate = parent + "/" + components[i];
    if (!std::unique_ptr<RepositoryObject>(findObject(candidate)))
      createFolderWithoutLookup(parent, components[i]);
    parent = candidate;
  }
  return sendUpload(proxy_, parent, components.back(), data, size);
}

std::string RepositoryClient::uploadFileDataInto(const std::string& folderPath, const std::string& fileName,
                                                 const char* data, long size) {
  if (!data || size < 0 || folderPath.empty() || fileName.empty()) return std::string();
  return sendUpload(proxy_, folderPath, fileName, data, size);
}

std::string RepositoryClient::uploadLocalFile(const std::string& repositoryFolder,
                                              const std::string& localPath) {
  const std::optional<LocalContent> content = readLocalFile(localPath);
  if (!content) return std::string();
  return uploadFileData(repositoryFolder + "/" + localFileName(localPath), content->bytes.get(), content->size);
}

std::string RepositoryClient::uploadLocalFileInto(const std::string& folderPath, const std::string& localPath) {
  const std::optional<LocalContent> content = readLocalFile(localPath);
  if (!content) return std::string();
  return uploadFileDataInto(folderPath, localFileName(localPath), content->bytes.get(), content->size);
}

std::string RepositoryClient::downloadFileToDisk(const std::string& repositoryPath,
                                                 const std::string& localPath) {
  if (repositoryPath.empty() || localPath.empty()) return std::string();
  LocalFileSink sink(localPath);
  const std::optional<std::string> item = requestDownload(proxy_, repositoryPath, sink);
  if (!item || !sink.commit()) return std::string();
  return *item;
}

std::string RepositoryClient::downloadFileToMemory(const std::string& repositoryPath,
                                                   char*& buffer, long& size) {
  if (repositoryPath.empty()) return std::string();
  MemorySink sink;
  const std::optional<std::string> item = requestDownload(proxy_, repositoryPath, sink);
  if (!item) return std::string();
  buffer = sink.release(size);
  return *item;
}

}  // namespace VTX_120
