// What the generated proxy puts on the wire, byte for byte where it matters:
// HTTP headers, envelope, element qualification, optional and empty fields,
// and the DIME layout of an upload. The transport is captured, so each test
// runs the real proxy call path without a server.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DimeReader.h"
#include "OstrellBinding.h"
#include "WireCapture.h"

namespace {

using namespace VTX_120;
using vtxtest::WireCapture;

// The endpoint fixes what the headers must show: the request line carries its path, and the Host
// header its host and port.
constexpr char kEndpoint[] = "http://repo.example:8080/vtx/services/OstrellBinding";

// These namespace declarations have exactly the order and prefixes the expected bodies assume;
// changing the declared namespaces or their order breaks every session case.
constexpr char kEnvelopeOpen[] =
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:ns2=\"http://ostrell.example.com/core/ws/types\" "
    "xmlns:ns1=\"http://ostrell.example.com/ostrell/\"><SOAP-ENV:Body>";
constexpr char kEnvelopeClose[] = "</SOAP-ENV:Body></SOAP-ENV:Envelope>";

// The body element of a captured request, between <SOAP-ENV:Body> and its end.
std::string BodyContent(const std::string& xml) {
  auto open = xml.find("<SOAP-ENV:Body>");
  auto close = xml.find("</SOAP-ENV:Body>");
  // Returns "<no body>" when either tag is missing, so a failed extraction shows up as a readable
  // mismatch.
  if (open == std::string::npos || close == std::string::npos) return "<no body>";
  // Skips past the opening tag; the first closing tag bounds the content, which suffices for
  // messages with one Body.
  open += strlen("<SOAP-ENV:Body>");
  return xml.substr(open, close - open);
}

// proxy_ is declared before capture_, so it is built first and capture_ can hook its context. The
// capture is destroyed first, giving the context its transport back before the proxy goes away.
class WireTest : public ::testing::Test {
 protected:
  // Setting soap_endpoint sends every call to the fixed endpoint.
  WireTest() : capture_(proxy_.soap) { proxy_.soap_endpoint = kEndpoint; }
  OstrellBinding proxy_;
  WireCapture capture_;
};

// Each case holds one operation: a call on the proxy, the operation name expected in SOAPAction,
// and the exact content expected between the Body tags.
struct SessionCase {
  const char* label;
  std::function<int(OstrellBinding&)> call;
  const char* operation;
  const char* body;
};

TEST_F(WireTest, SessionMessagesAreDocumentLiteralWithQualifiedFields) {
  const SessionCase cases[] = {
      {"login",
       [](OstrellBinding& p) {
         ns1__LoginRequestStruct req;
         req.username = "alice";
         req.password = "secret";
         req.domain = "Default";
         _ns1__LoginResponseElement resp;
         return p.login(&req, resp);
       },
       "login",
       "<ns1:LoginRequestElement><ns1:username>alice</ns1:username><ns1:password>secret</ns1:password>"
       "<ns1:domain>Default</ns1:domain></ns1:LoginRequestElement>"},
      {"isLoggedIn",
       [](OstrellBinding& p) {
         _ns1__IsLoggedInRequestElement req;
         req.username = "cfduser_007";
         req.workspace = "Default";
         // An empty string is still sent, as the self-closing <ns1:sessionId/>.
         req.sessionId = "";
         bool answer = false;
         return p.isLoggedIn(&req, answer);
       },
       "isLoggedIn",
       "<ns1:IsLoggedInRequestElement><ns1:username>cfduser_007</ns1:username>"
       "<ns1:workspace>Default</ns1:workspace><ns1:sessionId/>"
       "</ns1:IsLoggedInRequestElement>"},
      {"logout sends 0",
       [](OstrellBinding& p) {
         bool answer = false;
         // The argument is sent as the element's text, here 0.
         return p.logout(0, answer);
       },
       "logout", "<ns1:LogoutRequestElement>0</ns1:LogoutRequestElement>"},
      {"getSessionId sends an empty literal element",
       [](OstrellBinding& p) {
         std::string id;
         // An empty writable char array; unlike the empty sessionId field, it is written as an
         // open and a close tag.
         char empty[] = "";
         return p.getSessionId(empty, id);
       },
       "getSessionId", "<ns1:GetSessionIdRequestElement></ns1:GetSessionIdRequestElement>"},
      {"createUser",
       [](OstrellBinding& p) {
         _ns1__CreateUserRequestElement req;
         req.username = "cfduser_000";
         req.password = "cfduser_000";
         std::string answer;
         return p.createUser(&req, answer);
       },
       "createUser",
       "<ns1:CreateUserRequestElement><ns1:username>cfduser_000</ns1:username>"
       "<ns1:password>cfduser_000</ns1:password></ns1:CreateUserRequestElement>"},
      {"getWorkspaces has no request element",
       [](OstrellBinding& p) {
         _ns1__GetWorkspacesResponseElement resp;
         // The operation takes no input, so the Body is expected to be empty.
         return p.getWorkspaces(resp);
       },
       "getWorkspaces", ""},
      {"findByPath",
       [](OstrellBinding& p) {
         ns2__SoapModelObject obj;
         return p.findByPath("/Repository/queltdb", obj);
       },
       "findByPath", "<ns1:FindByPathRequestElement>/Repository/queltdb</ns1:FindByPathRequestElement>"},
      {"deleteModelObject is an ns2 element",
       [](OstrellBinding& p) {
         bool answer = false;
         // This request element is in the ns2 namespace, not ns1.
         return p.deleteModelObject("/Repository/x", answer);
       },
       "deleteModelObject", "<ns2:DeleteModelObjectElement>/Repository/x</ns2:DeleteModelObjectElement>"},
      {"hasPermission carries unqualified PermissionRequest fields",
       [](OstrellBinding& p) {
         // The request element is qualified, but its fields go out without a prefix.
         ns2__PermissionRequest req;
         req.path = "/Repository";
         req.permission = "fullControl";
         req.member = "bob";
         bool answer = false;
         return p.hasPermission(&req, answer);
       },
       "hasPermission",
       "<ns2:HasPermissionRequestElement><path>/Repository</path><permission>fullControl</permission>"
       "<member>bob</member></ns2:HasPermissionRequestElement>"},
      {"downloadFiles repeats PathElement",
       [](OstrellBinding& p) {
         ns1__DownloadFilesRequestStruct req;
         // Each path becomes its own PathElement, in vector order.
         req.PathElement = {"/a/f1", "/a/f2"};
         ns2__DownloadFilesResponseStruct resp;
         return p.downloadFiles(&req, resp);
       },
       "downloadFiles",
       "<ns1:DownloadFilesRequestElement><ns1:PathElement>/a/f1</ns1:PathElement>"
       "<ns1:PathElement>/a/f2</ns1:PathElement></ns1:DownloadFilesRequestElement>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Clearing drops the previous request and rewinds the canned response for this call.
    capture_.clear();
    // The canned answer is a fault: the call fails, but the request was sent.
    EXPECT_NE(SOAP_OK, c.call(proxy_));
    const std::string headers = capture_.sentHeaders();
    // The request line must open the message, with the endpoint's path and HTTP/1.1.
    EXPECT_EQ(0u, headers.find("POST /vtx/services/OstrellBinding HTTP/1.1\r\n")) << headers;
    EXPECT_NE(std::string::npos, headers.find("Host: repo.example:8080\r\n")) << headers;
    EXPECT_NE(std::string::npos, headers.find("Content-Type: text/xml; charset=utf-8\r\n")) << headers;
    // SOAPAction is the quoted operation namespace followed by the operation name.
    EXPECT_NE(std::string::npos,
              headers.find(std::string("SOAPAction: \"http://ostrell.example.com/ostrell/") + c.operation +
                           "\"\r\n"))
        << headers;
    const std::string body = capture_.sentBody();
    // The body must match exactly: the XML declaration on its own line, the envelope, the case's
    // element and a closing CRLF.
    EXPECT_EQ(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + kEnvelopeOpen + c.body +
                  kEnvelopeClose + "\r\n",
              body);
  }
}

// Builds a string-valued variant; itemType is 5 for every variant made here, and itemList marks a
// list as opposed to a single value.
ns2__SoapVariant Variant(bool list, std::vector<std::string> items) {
  ns2__SoapVariant v;
  v.itemType = 5;
  v.itemList = list;
  v.item = std::move(items);
  return v;
}

TEST_F(WireTest, CreateModelObjectCarriesPropertiesAndDeclarationsInOrder) {
  // The variants live on the stack and the maps point at them, so they must outlive the call.
  ns2__SoapVariant name = Variant(false, {"Reactor"});
  ns2__SoapVariant ports = Variant(false, {"2"});
  ns2__SoapVariant comps = Variant(true, {"H2O", "CO2"});
  ns2__SoapVariant declared = Variant(false, {"User Specified Properties"});
  ns2__SoapVariantMap children, properties, dyn;
  // Three default entries are filled in place; their order is the order expected on the wire.
  properties.item = {{}, {}, {}};
  properties.item[0].key = "m_szName";
  properties.item[0].item = &name;
  properties.item[1].key = "m_iNrPorts";
  properties.item[1].item = &ports;
  properties.item[2].key = "m_aszComponents";
  properties.item[2].item = &comps;
  dyn.item = {{}, {}};
  dyn.item[0].key = "m_szName";
  dyn.item[0].item = &declared;
  dyn.item[1].key = "m_iNrPorts";
  // Both declarations point at the same variant, and the expected body writes it out in full
  // twice, with no reference between them.
  dyn.item[1].item = &declared;

  // path, folder and file are left unset; they still go out as <path/> and false.
  ns2__SoapModelObject obj;
  obj.name = "Reactor";
  obj.parent = "/Repository/queltdb/Cat/Type";
  obj.typeName = "Folder";
  // children is an empty map and is sent as an empty element pair.
  obj.children = &children;
  obj.properties = &properties;
  obj.dynProperties = &dyn;
  std::string answer;
  // The canned fault makes the call fail; only the sent request is checked.
  EXPECT_NE(SOAP_OK, proxy_.createModelObject(&obj, answer));

  EXPECT_NE(std::string::npos,
            capture_.sentHeaders().find("SOAPAction: \"http://ostrell.example.com/ostrell/createModelObject\""));
  // Properties and declarations appear in vector order, each entry being a key and a nested item
  // holding the variant.
  EXPECT_EQ(
      "<ns2:CreateModelObjectElement><name>Reactor</name><parent>/Repository/queltdb/Cat/Type</parent>"
      "<path/><typeName>Folder</typeName><children></children>"
      "<properties>"
      "<item><key>m_szName</key><item><itemType>5</itemType><itemList>false</itemList><item>Reactor</item></item></item>"
      "<item><key>m_iNrPorts</key><item><itemType>5</itemType><itemList>false</itemList><item>2</item></item></item>"
      "<item><key>m_aszComponents</key><item><itemType>5</itemType><itemList>true</itemList>"
      "<item>H2O</item><item>CO2</item></item></item>"
      "</properties>"
      "<dynProperties>"
      "<item><key>m_szName</key><item><itemType>5</itemType><itemList>false</itemList>"
      "<item>User Specified Properties</item></item></item>"
      "<item><key>m_iNrPorts</key><item><itemType>5</itemType><itemList>false</itemList>"
      "<item>User Specified Properties</item></item></item>"
      "</dynProperties>"
      "<folder>false</folder><file>false</file></ns2:CreateModelObjectElement>",
      BodyContent(capture_.sentBody()));
}

TEST_F(WireTest, PropertyEdgeCases) {
  struct Case {
    const char* label;
    // fill adjusts the object, its properties map or the single variant before the call;
    // expected_properties is the text expected between typeName and folder.
    std::function<void(ns2__SoapModelObject&, ns2__SoapVariantMap&, ns2__SoapVariant&)> fill;
    const char* expected_properties;
  };
  const Case cases[] = {
      {"object without properties still sends the three empty maps",
       [](ns2__SoapModelObject&, ns2__SoapVariantMap&, ns2__SoapVariant&) {},
       "<children></children><properties></properties><dynProperties></dynProperties>"},
      {"an empty list is a list variant with no item element",
       [](ns2__SoapModelObject&, ns2__SoapVariantMap& props, ns2__SoapVariant& v) {
         // An empty list keeps itemList true but writes no item element.
         v = Variant(true, {});
         props.item.resize(1);
         props.item[0].key = "m_aszOptions";
         props.item[0].item = &v;
       },
       "<children></children><properties><item><key>m_aszOptions</key><item><itemType>5</itemType>"
       "<itemList>true</itemList></item></item></properties><dynProperties></dynProperties>"},
      {"a negative integer is sent as its decimal text",
       [](ns2__SoapModelObject&, ns2__SoapVariantMap& props, ns2__SoapVariant& v) {
         // The value travels as text, so a negative number is just its characters.
         v = Variant(false, {"-7"});
         props.item.resize(1);
         props.item[0].key = "m_iOffset";
         props.item[0].item = &v;
       },
       "<children></children><properties><item><key>m_iOffset</key><item><itemType>5</itemType>"
       "<itemList>false</itemList><item>-7</item></item></item></properties><dynProperties></dynProperties>"},
      {"absent maps send no element at all",
       [](ns2__SoapModelObject& obj, ns2__SoapVariantMap&, ns2__SoapVariant&) {
         // Null maps are left out entirely, unlike empty maps, which still send an element pair.
         obj.children = nullptr;
         obj.properties = nullptr;
         obj.dynProperties = nullptr;
       },
       ""},
      {"text is escaped as XML, not URL-encoded",
       [](ns2__SoapModelObject&, ns2__SoapVariantMap& props, ns2__SoapVariant& v) {
         // Only < and & are escaped; + and %41 pass through unchanged.
         v = Variant(false, {"a<b&c+d%41"});
         props.item.resize(1);
         props.item[0].key = "m_szDescription";
         props.item[0].item = &v;
       },
       "<children></children><properties><item><key>m_szDescription</key><item><itemType>5</itemType>"
       "<itemList>false</itemList><item>a&lt;b&amp;c+d%41</item></item></item></properties>"
       "<dynProperties></dynProperties>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    capture_.clear();
    // Each case gets fresh maps and a fresh variant, so nothing carries over between cases.
    ns2__SoapVariantMap children, props, dyn;
    ns2__SoapVariant v;
    ns2__SoapModelObject obj;
    obj.name = "x";
    obj.parent = "/Repository";
    obj.typeName = "Folder";
    obj.children = &children;
    obj.properties = &props;
    obj.dynProperties = &dyn;
    c.fill(obj, props, v);
    std::string answer;
    // The result is not checked, since the canned fault makes the call fail either way.
    proxy_.createModelObject(&obj, answer);
    EXPECT_EQ(std::string("<ns2:CreateModelObjectElement><name>x</name><parent>/Repository</parent><path/>"
                          "<typeName>Folder</typeName>") +
                  c.expected_properties + "<folder>false</folder><file>false</file></ns2:CreateModelObjectElement>",
              BodyContent(capture_.sentBody()));
  }
}

TEST_F(WireTest, UploadGoesAsDimeWithTheFileNameAsAttachmentId) {
  // Seven bytes including a NUL and a 0xff byte; the explicit length keeps the bytes after the
  // NUL.
  const std::string content("ab\0cd\xff\n", 7);
  ns2__UploadFilesRequestStruct req;
  req.parent = "/Repository/queltdb/a";
  req.uploadFiles.resize(1);
  req.uploadFiles[0].name = "f.dat";
  req.uploadFiles[0].size = static_cast<LONG64>(content.size());
  req.uploadFiles[0].typeName = "File";
  // soap_set_dime switches DIME output on; without it the attachment is not sent, as the next test
  // shows.
  soap_set_dime(proxy_.soap);
  // The attachment id is the file name, f.dat, which the second record must carry.
  ASSERT_EQ(SOAP_OK, soap_set_dime_attachment(proxy_.soap, const_cast<char*>(content.data()), content.size(),
                                              "application/octet-stream", "f.dat", 0, nullptr));
  ns2__UploadFilesResponseStruct resp;
  proxy_.uploadFiles(&req, resp);
  // soap_clr_dime switches DIME output off again for later calls on this context.
  soap_clr_dime(proxy_.soap);

  const std::string headers = capture_.sentHeaders();
  EXPECT_NE(std::string::npos, headers.find("Content-Type: application/dime\r\n")) << headers;
  EXPECT_NE(std::string::npos, headers.find("SOAPAction: \"http://ostrell.example.com/ostrell/uploadFiles\""));

  std::vector<vtxtest::DimeRecord> records;
  std::string error;
  // The whole body after the HTTP headers must parse as one DIME message.
  ASSERT_TRUE(vtxtest::ReadDime(capture_.sentBody(), &records, &error)) << error;
  // There must be exactly two records: the SOAP envelope first, then the attachment.
  ASSERT_EQ(2u, records.size());
  EXPECT_EQ(2, records[0].type_format);  // absolute URI
  // The envelope record is typed by the SOAP envelope namespace, given as an absolute URI.
  EXPECT_EQ("http://schemas.xmlsoap.org/soap/envelope/", records[0].type);
  EXPECT_EQ("<ns2:UploadFilesRequestElement><parent>/Repository/queltdb/a</parent>"
            "<uploadFiles><name>f.dat</name><size>7</size><typeName>File</typeName></uploadFiles>"
            "</ns2:UploadFilesRequestElement>",
            BodyContent(records[0].data));
  EXPECT_EQ(1, records[1].type_format);  // media type
  EXPECT_EQ("f.dat", records[1].id);
  EXPECT_EQ("application/octet-stream", records[1].type);
  // The attachment has no options, and its data must come back byte for byte.
  EXPECT_EQ("", records[1].options);
  EXPECT_EQ(content, records[1].data);
}

TEST_F(WireTest, UploadWithoutDimeOutputDoesNotCarryTheAttachment) {
  // Guards against the quiet fallback: without DIME output switched on, the
  // runtime sends a plain XML message and the attachment never leaves.
  ns2__UploadFilesRequestStruct req;
  req.parent = "/x";
  req.uploadFiles.resize(1);
  req.uploadFiles[0].name = "f";
  req.uploadFiles[0].size = 1;
  req.uploadFiles[0].typeName = "File";
  ns2__UploadFilesResponseStruct resp;
  proxy_.uploadFiles(&req, resp);
  // Without DIME output, the runtime sends a plain XML content type.
  EXPECT_NE(std::string::npos, capture_.sentHeaders().find("Content-Type: text/xml"));
  std::vector<vtxtest::DimeRecord> records;
  std::string error;
  // A plain XML body starts with '<', 0x3C, whose top five bits read as version 7, so ReadDime
  // rejects it at the version check.
  EXPECT_FALSE(vtxtest::ReadDime(capture_.sentBody(), &records, &error));
}

// Responses: what the proxy accepts and what it makes of them.
std::string Envelope(const std::string& env_ns, const std::string& body) {
  // Only the envelope namespace varies; ns1 and ns2 are bound to the same namespaces as in the
  // requests.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"" + env_ns +
         "\" xmlns:ns1=\"http://ostrell.example.com/ostrell/\" xmlns:ns2=\"http://ostrell.example.com/core/ws/types\">"
         "<SOAP-ENV:Body>" +
         body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

TEST_F(WireTest, ReadsAnObjectWithTypedPropertiesFromTheResponse) {
  // The response carries three childNames, two typed properties and no dynProperties element.
  capture_.setResponse(WireCapture::httpOk(Envelope(
      "http://schemas.xmlsoap.org/soap/envelope/",
      "<ns2:ReadModelObjectElement><name>Reactor</name><parent>/Repository/queltdb/C/T</parent>"
      "<path>/Repository/queltdb/C/T/Reactor</path><typeName>Folder</typeName>"
      "<childNames>Ports</childNames><childNames>Parameters</childNames><childNames>Solvers</childNames>"
      "<properties><item><key>m_aszComponents</key><item><itemType>5</itemType><itemList>true</itemList>"
      "<item>H2O</item><item>CO2</item></item></item>"
      "<item><key>m_iNrPorts</key><item><itemType>5</itemType><itemList>false</itemList><item>2</item></item></item>"
      "</properties><folder>true</folder><file>false</file></ns2:ReadModelObjectElement>")));
  ns2__SoapModelObject obj;
  // findByPath reads the ReadModelObjectElement answer into obj.
  ASSERT_EQ(SOAP_OK, proxy_.findByPath("/Repository/queltdb/C/T/Reactor", obj));
  EXPECT_EQ("Reactor", obj.name);
  EXPECT_EQ("Folder", obj.typeName);
  EXPECT_EQ((std::vector<std::string>{"Ports", "Parameters", "Solvers"}), obj.childNames);
  ASSERT_NE(nullptr, obj.properties);
  ASSERT_EQ(2u, obj.properties->item.size());
  EXPECT_EQ("m_aszComponents", obj.properties->item[0].key);
  ASSERT_NE(nullptr, obj.properties->item[0].item);
  EXPECT_TRUE(obj.properties->item[0].item->itemList);
  EXPECT_EQ((std::vector<std::string>{"H2O", "CO2"}), obj.properties->item[0].item->item);
  // An absent element leaves its pointer null.
  EXPECT_EQ(nullptr, obj.dynProperties);
  EXPECT_TRUE(obj.folder);
}

// Both the SOAP 1.1 and the SOAP 1.2 envelope namespaces must be accepted on input.
TEST_F(WireTest, AcceptsLaterW3cEnvelopeNamespacesOnInput) {
  const char* namespaces[] = {"http://schemas.xmlsoap.org/soap/envelope/",
                              "http://www.w3.org/2003/05/soap-envelope"};
  for (const char* ns : namespaces) {
    SCOPED_TRACE(ns);
    capture_.clear();
    // Each namespace gets a fresh response, and clear rewinds the read position.
    capture_.setResponse(WireCapture::httpOk(
        Envelope(ns, "<ns1:IsLoggedInResponseElement>true</ns1:IsLoggedInResponseElement>")));
    _ns1__IsLoggedInRequestElement req;
    bool answer = false;
    // The element text true is read into answer.
    EXPECT_EQ(SOAP_OK, proxy_.isLoggedIn(&req, answer));
    EXPECT_TRUE(answer);
  }
}

TEST_F(WireTest, FailuresComeBackAsNonZeroStatus) {
  struct Case {
    const char* label;
    std::string response;
  };
  // A fault, an HTTP error with an empty body, a logout response element where findByPath's answer
  // is due, and XML cut off mid-attribute must each give a non-zero status.
  const Case cases[] = {
      {"SOAP fault", WireCapture::soapFault("no such object")},
      {"HTTP error status without a body",
       "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
      {"unexpected response element",
       WireCapture::httpOk(Envelope("http://schemas.xmlsoap.org/soap/envelope/",
                                    "<ns1:LogoutResponseElement>true</ns1:LogoutResponseElement>"))},
      {"truncated XML", WireCapture::httpOk("<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    capture_.clear();
    // setResponse replaces the default fault for this case.
    capture_.setResponse(c.response);
    ns2__SoapModelObject obj;
    EXPECT_NE(SOAP_OK, proxy_.findByPath("/Repository", obj));
  }
}

}  // namespace
