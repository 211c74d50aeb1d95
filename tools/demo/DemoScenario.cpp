// The scenario talks to the server through the generated proxy: log in as
// administrator, create a folder with typed properties, upload a file, read
// both back and print them.
#include "DemoScenario.h"

#include <cstdio>
#include <string>
#include <vector>

#include "OstrellBinding.h"

namespace vtx {

namespace {

using namespace VTX_120;

// Each step prints one line; a failed step prints the runtime's report.
bool Step(OstrellBinding& proxy, int status, const char* what) {
  if (status == SOAP_OK) {
    std::printf("ok    %s\n", what);
    return true;
  }
  std::printf("FAIL  %s\n", what);
  proxy.soap_print_fault(stdout);
  return false;
}

// Plain heap objects for the request, freed at the end of the scenario.
struct Property {
  std::string key;
  ns2__SoapVariant value;
};

void AddText(ns2__SoapVariantMap& map, ns2__SoapVariant& storage, const std::string& key,
             std::vector<std::string> items, bool list) {
  storage.itemType = 5;
  storage.itemList = list;
  storage.item = std::move(items);
  ns2__SoapVariantMapItem entry;
  entry.key = key;
  entry.item = &storage;
  map.item.push_back(entry);
}

void PrintObject(const ns2__SoapModelObject& obj) {
  std::printf("      %s  (type %s, in %s)\n", obj.path.c_str(), obj.typeName.c_str(), obj.parent.c_str());
  if (obj.properties) {
    for (const auto& entry : obj.properties->item) {
      std::printf("        %-18s", entry.key.c_str());
      if (entry.item) {
        if (entry.item->itemList) std::printf("[");
        for (size_t i = 0; i < entry.item->item.size(); ++i)
          std::printf("%s%s", i ? ", " : "", entry.item->item[i].c_str());
        if (entry.item->itemList) std::printf("]");
      }
      std::printf("\n");
    }
  }
  for (const auto& child : obj.childNames) std::printf("        child: %s\n", child.c_str());
}

}  // namespace

int RunDemoScenario(const ServerLauncher& server) {
  OstrellBinding proxy;
  proxy.soap_endpoint = server.url().c_str();

  ns1__LoginRequestStruct login;
  login.username = "root";
  login.password = "tern509";
  login.domain = "Default";
  _ns1__LoginResponseElement login_answer;
  if (!Step(proxy, proxy.login(&login, login_answer), "log in as administrator \"root\"")) return 1;

  ns2__SoapVariant name, ports, components, declared;
  ns2__SoapVariantMap children, properties, declarations;
  AddText(properties, name, "m_szName", {"Demo reactor"}, false);
  AddText(properties, ports, "m_iNrPorts", {"2"}, false);
  AddText(properties, components, "m_aszComponents", {"H2O", "CO2", "N2"}, true);
  AddText(declarations, declared, "m_szName", {"User Specified Properties"}, false);
  declarations.item.push_back(declarations.item[0]);
  declarations.item.back().key = "m_iNrPorts";
  declarations.item.push_back(declarations.item[0]);
  declarations.item.back().key = "m_aszComponents";

  ns2__SoapModelObject folder;
  folder.name = "demo";
  folder.parent = "/Repository";
  folder.typeName = "Folder";
  folder.children = &children;
  folder.properties = &properties;
  folder.dynProperties = &declarations;
  std::string created;
  if (!Step(proxy, proxy.createModelObject(&folder, created), "create folder \"/Repository/demo\" with properties"))
    return 1;
  std::printf("      created %s\n", created.c_str());

  static const char kContent[] = "Demo input file\nline 2 with a NUL byte here: \0 (kept)\n";
  const std::string content(kContent, sizeof kContent - 1);
  ns2__UploadFilesRequestStruct upload;
  upload.parent = created;
  upload.uploadFiles.resize(1);
  upload.uploadFiles[0].name = "input.dat";
  upload.uploadFiles[0].size = static_cast<LONG64>(content.size());
  upload.uploadFiles[0].typeName = "File";
  soap_set_dime(proxy.soap);
  soap_set_dime_attachment(proxy.soap, const_cast<char*>(content.data()), content.size(), "application/octet-stream",
                           "input.dat", 0, nullptr);
  ns2__UploadFilesResponseStruct uploaded;
  int status = proxy.uploadFiles(&upload, uploaded);
  soap_clr_dime(proxy.soap);
  const std::string what = "upload \"input.dat\" (" + std::to_string(content.size()) + " bytes) as a DIME attachment";
  if (!Step(proxy, status, what.c_str())) return 1;
  for (const auto& item : uploaded.item) std::printf("      stored %s\n", item.c_str());

  ns2__SoapModelObject read_back;
  if (!Step(proxy, proxy.findByPath(created, read_back), "read the folder back")) return 1;
  PrintObject(read_back);

  ns1__DownloadFilesRequestStruct download;
  download.PathElement.push_back(created + "/input.dat");
  ns2__DownloadFilesResponseStruct downloaded;
  if (!Step(proxy, proxy.downloadFiles(&download, downloaded), "download \"input.dat\"")) return 1;
  const soap_multipart* attachment = proxy.soap->dime.list;
  if (!attachment) {
    std::printf("FAIL  the download carried no attachment\n");
    return 1;
  }
  std::string got(attachment->ptr ? attachment->ptr : "", attachment->size);
  std::printf("      %zu bytes, %s the upload\n", got.size(), got == content ? "identical to" : "DIFFERENT from");
  if (got != content) return 1;

  bool out = false;
  if (!Step(proxy, proxy.logout(0, out), "log out")) return 1;
  return 0;
}

}  // namespace vtx
