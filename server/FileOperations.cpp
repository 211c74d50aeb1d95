// RepositoryService: uploading and downloading file contents (DIME
// attachments).
#include <cerrno>
#include <cstring>
#include <set>

#include "ContentFolder.h"

#include "FileContentStore.h"
#include "RepositoryPath.h"
#include "ServiceGuard.h"
#include "SoapObjectCodec.h"

namespace vtxserver {

using namespace VTX_120;

namespace {
// An upload may leave typeName empty; any other value must equal this.
constexpr const char kFileType[] = "File";
constexpr const char kOctetStream[] = "application/octet-stream";
}  // namespace

namespace {

// Contents moved into the content folder for one request: removed again
// unless the request commits, in which case the contents they replaced go.
class ContentChange {
 public:
  explicit ContentChange(ContentFolder& folder) : folder_(folder) {}
  // Runs on every exit, exceptions included: after committed() only the replaced contents are
  // removed, otherwise only the newly added ones, so the folder ends up holding exactly the
  // contents the database names.
  ~ContentChange() {
    for (const std::string& name : committed_ ? dropped_ : added_) folder_.remove(name);
  }
  ContentChange(const ContentChange&) = delete;
  ContentChange& operator=(const ContentChange&) = delete;
  void added(std::string name) { added_.push_back(std::move(name)); }
  void dropped(std::string name) { dropped_.push_back(std::move(name)); }
  void committed() { committed_ = true; }

 private:
  ContentFolder& folder_;
  std::vector<std::string> added_;
  std::vector<std::string> dropped_;
  bool committed_ = false;
};

}  // namespace

int RepositoryService::uploadFiles(ns2__UploadFilesRequestStruct* request,
                                   ns2__UploadFilesResponseStruct& response) {
  return guarded([&] {
    if (!request) throw RequestRefused("uploadFiles needs a parent folder and files");
    // Every file needs exactly one attachment whose id is its name, and every
    // attachment must belong to a file.
    std::set<std::string> names;
    for (const ns2__UploadFile& file : request->uploadFiles) {
      if (!isValidName(file.name)) throw RequestRefused("invalid file name \"" + file.name + "\"");
      if (!file.typeName.empty() && file.typeName != kFileType)
        throw RequestRefused("uploadFiles stores objects of type File only, not \"" +
                             file.typeName + "\"");
      if (!names.insert(file.name).second)
        throw RequestRefused("file \"" + file.name + "\" appears twice in one request");
    }
    std::set<std::string> ids;
    // Together with the name checks above, this gives each file exactly one attachment and leaves
    // no attachment unclaimed.
    for (const auto& attachment : attachments_.received()) {
      if (!names.count(attachment->id))
        throw RequestRefused("attachment \"" + attachment->id + "\" belongs to no file");
      if (!ids.insert(attachment->id).second)
        throw RequestRefused("two attachments have the id \"" + attachment->id + "\"");
    }
    std::vector<SpooledAttachment*> contents;
    for (const ns2__UploadFile& file : request->uploadFiles) {
      SpooledAttachment* content = nullptr;
      // Ids are known to be unique here, so at most one attachment matches.
      for (const auto& attachment : attachments_.received())
        if (attachment->id == file.name) content = attachment.get();
      if (!content) throw RequestRefused("no attachment with the id \"" + file.name + "\"");
      // A negative size is refused before the cast, which would otherwise turn it into a huge
      // unsigned number.
      if (file.size < 0 || static_cast<std::uint64_t>(file.size) != content->size)
        throw RequestRefused("file \"" + file.name + "\" declares " + std::to_string(file.size) +
                             " bytes but its attachment holds " + std::to_string(content->size));
      contents.push_back(content);
    }

    // The contents go to disk and into the content folder before the write
    // transaction starts, so that other writers do not wait for the disk.
    ContentChange change(env_.contents);
    std::vector<std::string> kept;
    for (SpooledAttachment* content : contents) {
      // Once kept, the content lives in the content folder under the returned name, no longer in
      // the spool file.
      kept.push_back(env_.contents.keep(content->spoolFile, content->fd));
      content->spoolFile.clear();
      // Recorded right away, so a failure in a later keep or sync still removes this content.
      change.added(kept.back());
    }
    // One sync covers every kept content and is skipped when the request has none.
    if (!kept.empty()) env_.contents.sync();

    // Only now is the write lock taken, after all slow disk work is done.
    Transaction tx(db_, Transaction::Mode::Write);
    Caller caller = requireCaller();
    ObjectStore objects(db_);
    ObjectRecord parent = requireTargetFolder(objects, request->parent);
    requireWrite(caller, parent, "uploading");
    FileContentStore stored(db_);
    response.soap_default(soap);
    for (std::size_t i = 0; i < request->uploadFiles.size(); ++i) {
      const ns2__UploadFile& file = request->uploadFiles[i];
      std::string path = childPath(parent.path, file.name);
      std::optional<ObjectRecord> existing = objects.find(path);
      ObjectRecord target;
      if (existing) {
        // The newest upload wins; the file keeps its place among the children.
        if (existing->kind != ObjectKind::File)
          throw RequestRefused(path + " exists and is not a file");
        target = *existing;
      } else {
        target = objects.create(parent, file.name, kFileType, ObjectKind::File);
      }
      std::vector<PropertyEntry> values = fromSoapItems(file.properties);
      // New values are checked against the declarations the target already has; a freshly created
      // file gets whatever create gave it.
      requireStorable(values, objects.properties(target.id, PropertyMap::Declarations));
      objects.setProperties(target.id, PropertyMap::Values, values);
      // kept[i] and contents[i] line up with uploadFiles[i] because both vectors were built in
      // request order.
      std::optional<StoredContent> before = stored.replace(target.id, {kept[i], contents[i]->size});
      // The old content is only queued here; it is removed after the commit, never before.
      if (before) change.dropped(before->name);
      response.item.push_back(target.path);
    }
    tx.commit();
    // Marked only after commit returns: if the commit throws, the new contents are removed and the
    // old ones stay.
    change.committed();
  });
}

int RepositoryService::downloadFiles(ns1__DownloadFilesRequestStruct* request,
                                     ns2__DownloadFilesResponseStruct& response) {
  return guarded([&] {
    std::vector<std::pair<ObjectRecord, std::unique_ptr<FileContentReader>>> files;
    // A writer that replaced a content removes the old one after its
    // commit; a content that vanished between lookup and opening was
    // replaced just then, and a new transaction finds its successor.
    constexpr int kAttempts = 5;
    // Each attempt opens a fresh read transaction; on the last attempt a missing content becomes
    // an error instead of another retry.
    for (int attempt = 1;; ++attempt) {
      // Drops the readers of a failed attempt, closing their descriptors.
      files.clear();
      bool vanished = false;
      // Never committed; it ends at the end of each iteration, while the opened readers stay
      // usable.
      Transaction tx(db_, Transaction::Mode::Read);
      requireCaller();
      ObjectStore objects(db_);
      FileContentStore stored(db_);
      // A null request yields an empty response.
      if (request) {
        for (const std::string& path : request->PathElement) {
          ObjectRecord file = requireObject(objects, path);
          if (file.kind != ObjectKind::File) throw RequestRefused(path + " is not a file");
          std::optional<StoredContent> content = stored.find(file.id);
          // A file without a content row points at inconsistent storage, so it is a StorageError
          // rather than a refusal.
          if (!content) throw StorageError(path + " has no content");
          int fd = env_.contents.open(content->name);
          if (fd < 0) {
            if (errno != ENOENT || attempt == kAttempts)
              throw StorageError("cannot open the content of " + path + ": " + std::strerror(errno));
            vanished = true;
            // Leaves the path loop; the outer loop then retries with a new transaction.
            break;
          }
          files.emplace_back(file, std::make_unique<FileContentReader>(fd, content->size));
        }
      }
      if (!vanished) break;
    }
    response.soap_default(soap);
    // The response switches to DIME only when there is at least one attachment.
    if (!files.empty()) soap_set_dime(soap);
    for (auto& [file, reader] : files) {
      std::size_t size = static_cast<std::size_t>(reader->size());
      // The reader passes to attachments_, which answers the handle that gSOAP receives in place
      // of the attachment's bytes.
      void* handle = attachments_.keepOutgoing(std::move(reader));
      if (soap_set_dime_attachment(soap, static_cast<char*>(handle), size, kOctetStream,
                                   file.name.c_str(), 0, nullptr) != SOAP_OK)
        throw std::bad_alloc();
      // Paths follow the same order as the attachments.
      response.item.push_back(file.path);
    }
  });
}

}  // namespace vtxserver
