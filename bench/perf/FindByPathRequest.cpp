/*
 * Builds the findByPath HTTP request as one string. The SOAP envelope with the path spliced in is
 * built first, so its length, including the trailing CRLF, can go into Content-Length. The result
 * is the POST line, the headers with Connection: close, and then that envelope.
 */
#include "FindByPathRequest.h"

#include "repository/service/ServicePath.h"

namespace vtxperf {

std::string findByPathRequest(int port, const std::string& path) {
  const std::string envelope =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope "
      "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:ns2=\"http://ostrell.example.com/core/ws/types\" "
      "xmlns:ns1=\"http://ostrell.example.com/ostrell/\"><SOAP-ENV:Body>"
      "<ns1:FindByPathRequestElement>" + path +
      "</ns1:FindByPathRequestElement></SOAP-ENV:Body></SOAP-ENV:Envelope>\r\n";
  // The Host header carries the given port, so the same bytes can be sent to any loopback peer.
  return std::string("POST ") + VTX_120::kServicePath + " HTTP/1.1\r\nHost: 127.0.0.1:" +
         std::to_string(port) +
         "\r\nUser-Agent: gSOAP/2.8\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
         std::to_string(envelope.size()) +
         "\r\nConnection: close\r\nSOAPAction: \"http://ostrell.example.com/ostrell/findByPath\"\r\n\r\n" +
         envelope;
}

}  // namespace vtxperf
