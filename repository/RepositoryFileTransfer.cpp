// File transfer of RepositoryClient: contents travel as DIME attachments
// next to the uploadFiles / downloadFiles messages, one file per request.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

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

// Asks for one file; the first attachment of a successful answer with
// exactly one item, or nothing. The attachment lives in the proxy's context
// until the caller's release guard runs.
struct Download {
  bool ok = false;
  std::string item;
  const soap_multipart* attachment = nullptr;
};

Download requestDownload(OstrellBinding* proxy, const std::string& repositoryPath) {
  Download result;
  ns1__DownloadFilesRequestStruct request;
  request.PathElement.push_back(repositoryPath);
  ns2__DownloadFilesResponseStruct response;
  if (proxy->downloadFiles(&request, response) != SOAP_OK || response.item.size() != 1)
    return result;
  result.ok = true;
  result.item = response.item.front();
  result.attachment = proxy->soap->dime.list;
  return result;
}

bool writeWhole(const std::string& localPath, const char* bytes, size_t size) {
  File out(std::fopen(localPath.c_str(), "wb"));
  if (!out) return false;
  const bool written = size == 0 || std::fwrite(bytes, 1, size, out.get()) == size;
  const bool closed = std::fclose(out.release()) == 0;
  if (written && closed) return true;
  std::remove(localPath.c_str());
  return false;
}

}  // namespace

std::string RepositoryClient::uploadFileData(const std::string& repositoryPath, const char* data,
                                             long size) {
  if (!data || size < 0) return std::string();
  const std::vector<std::string> components = pathComponents(repositoryPath);
  if (components.empty()) return std::string();
  const std::string& fileName = components.back();

  // Missing folders are made top down; one that cannot be made shows up as
  // a failed upload below.
  std::string parent;
  for (size_t i = 0; i + 1 < components.size(); ++i) {
    const std::string candidate = parent + "/" + components[i];
    if (!std::unique_ptr<RepositoryObject>(findObject(candidate)))
      createFolderWithoutLookup(parent, components[i]);
    parent = candidate;
  }

  const size_t length = size == 0 ? std::strlen(data) : static_cast<size_t>(size);

  ns2__UploadFilesRequestStruct request;
  request.parent = parent;
  request.uploadFiles.emplace_back();
  ns2__UploadFile& file = request.uploadFiles.back();
  file.name = fileName;
  file.size = static_cast<LONG64>(length);
  file.typeName = "File";
  ns2__UploadFilesResponseStruct response;

  ReleaseAfterCall release(proxy_);
  int status;
  {
    DimeOutput dime(proxy_->soap);
    // The runtime only reads the attachment, so the caller's bytes go out
    // as they are, without a copy.
    status = soap_set_dime_attachment(proxy_->soap, data, length, kAttachmentType,
                                      fileName.c_str(), 0, nullptr);
    if (status == SOAP_OK) status = proxy_->uploadFiles(&request, response);
  }
  if (status != SOAP_OK || response.item.size() != 1) return std::string();
  return response.item.front();
}

std::string RepositoryClient::uploadLocalFile(const std::string& repositoryFolder,
                                              const std::string& localPath) {
  if (localPath.empty()) return std::string();
  File in(std::fopen(localPath.c_str(), "rb"));
  if (!in) return std::string();
  // A directory opens for reading too, and seeking to its end gives no size.
  struct stat info;
  if (fstat(fileno(in.get()), &info) != 0 || !S_ISREG(info.st_mode)) return std::string();
  if (std::fseek(in.get(), 0, SEEK_END) != 0) return std::string();
  const long length = std::ftell(in.get());
  if (length < 0 || std::fseek(in.get(), 0, SEEK_SET) != 0) return std::string();
  // One byte more for a NUL, so that an empty file is an empty text.
  std::unique_ptr<char[]> bytes(new char[static_cast<size_t>(length) + 1]);
  if (std::fread(bytes.get(), 1, static_cast<size_t>(length), in.get()) !=
      static_cast<size_t>(length))
    return std::string();
  bytes[length] = '\0';
  in.reset();
  return uploadFileData(repositoryFolder + "/" + localFileName(localPath), bytes.get(), length);
}

std::string RepositoryClient::downloadFileToDisk(const std::string& repositoryPath,
                                                 const std::string& localPath) {
  if (repositoryPath.empty() || localPath.empty()) return std::string();
  ReleaseAfterCall release(proxy_);
  const Download download = requestDownload(proxy_, repositoryPath);
  // A file always travels as an attachment, an empty one for an empty file:
  // a response without one has lost the content, and writing an empty local
  // file would report that loss as a successful download.
  if (!download.ok || !download.attachment) return std::string();
  const char* bytes = download.attachment->ptr;
  const size_t size = bytes ? download.attachment->size : 0;
  if (!writeWhole(localPath, bytes, size)) return std::string();
  return download.item;
}

std::string RepositoryClient::downloadFileToMemory(const std::string& repositoryPath,
                                                   char*& buffer, long& size) {
  if (repositoryPath.empty()) return std::string();
  ReleaseAfterCall release(proxy_);
  const Download download = requestDownload(proxy_, repositoryPath);
  if (!download.ok || !download.attachment) return std::string();
  const size_t length = download.attachment->ptr ? download.attachment->size : 0;
  char* block = new char[length + 1];
  if (length) std::memcpy(block, download.attachment->ptr, length);
  block[length] = '\0';
  buffer = block;
  size = static_cast<long>(length);
  return download.item;
}

}  // namespace VTX_120
