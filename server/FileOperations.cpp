// RepositoryService: uploading and downloading file contents (DIME
// attachments).
#include <set>

#include "FileContentStore.h"
#include "RepositoryPath.h"
#include "ServiceGuard.h"
#include "SoapObjectCodec.h"

namespace vtxserver {

using namespace VTX_120;

namespace {
constexpr const char kFileType[] = "File";
constexpr const char kOctetStream[] = "application/octet-stream";
}  // namespace

int RepositoryService::uploadFiles(ns2__UploadFilesRequestStruct* request,
                                   ns2__UploadFilesResponseStruct& response) {
  return guarded([&] {
    if (!request) throw RequestRefused("uploadFiles needs a parent folder and files");
    Transaction tx(db_, Transaction::Mode::Write);
    Caller caller = requireCaller();
    ObjectStore objects(db_);
    ObjectRecord parent = requireTargetFolder(objects, request->parent);
    requireWrite(caller, parent, "uploading");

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
    for (const auto& attachment : attachments_.received()) {
      if (!names.count(attachment->id))
        throw RequestRefused("attachment \"" + attachment->id + "\" belongs to no file");
      if (!ids.insert(attachment->id).second)
        throw RequestRefused("two attachments have the id \"" + attachment->id + "\"");
    }

    FileContentStore contents(db_);
    response.soap_default(soap);
    for (const ns2__UploadFile& file : request->uploadFiles) {
      const SpooledAttachment* content = nullptr;
      for (const auto& attachment : attachments_.received())
        if (attachment->id == file.name) content = attachment.get();
      if (!content) throw RequestRefused("no attachment with the id \"" + file.name + "\"");
      if (file.size < 0 || static_cast<std::uint64_t>(file.size) != content->size)
        throw RequestRefused("file \"" + file.name + "\" declares " + std::to_string(file.size) +
                             " bytes but its attachment holds " + std::to_string(content->size));
      std::string path = childPath(parent.path, file.name);
      std::optional<ObjectRecord> existing = objects.find(path);
      ObjectRecord stored;
      if (existing) {
        // The newest upload wins; the file keeps its place among the children.
        if (existing->kind != ObjectKind::File)
          throw RequestRefused(path + " exists and is not a file");
        stored = *existing;
      } else {
        stored = objects.create(parent, file.name, kFileType, ObjectKind::File);
      }
      std::vector<PropertyEntry> values = fromSoapItems(file.properties);
      requireStorable(values, objects.properties(stored.id, PropertyMap::Declarations));
      objects.setProperties(stored.id, PropertyMap::Values, values);
      contents.replace(stored.id, content->fd, content->size);
      response.item.push_back(stored.path);
    }
    tx.commit();
  });
}

int RepositoryService::downloadFiles(ns1__DownloadFilesRequestStruct* request,
                                     ns2__DownloadFilesResponseStruct& response) {
  return guarded([&] {
    // The attachments are read from the database while the response is sent,
    // so this read transaction lives until then (see serveConnection).
    auto tx = std::make_unique<Transaction>(db_, Transaction::Mode::Read);
    requireCaller();
    ObjectStore objects(db_);
    response.soap_default(soap);
    std::vector<std::pair<ObjectRecord, std::unique_ptr<FileContentReader>>> files;
    if (request) {
      for (const std::string& path : request->PathElement) {
        ObjectRecord file = requireObject(objects, path);
        if (file.kind != ObjectKind::File) throw RequestRefused(path + " is not a file");
        files.emplace_back(file, std::make_unique<FileContentReader>(db_, file.id));
      }
    }
    if (!files.empty()) soap_set_dime(soap);
    for (auto& [file, reader] : files) {
      std::size_t size = static_cast<std::size_t>(reader->size());
      void* handle = attachments_.keepOutgoing(std::move(reader));
      if (soap_set_dime_attachment(soap, static_cast<char*>(handle), size, kOctetStream,
                                   file.name.c_str(), 0, nullptr) != SOAP_OK)
        throw std::bad_alloc();
      response.item.push_back(file.path);
    }
    responseTransaction_ = std::move(tx);
  });
}

}  // namespace vtxserver
