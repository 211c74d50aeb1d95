// Splits a DIME message (the attachment format of SOAP with attachments over
// DIME) into its records, for tests that check what went over the wire.
// Chunked records are joined. Answers false on a malformed message.
#ifndef VTX_TESTS_WIRE_DIMEREADER_H
#define VTX_TESTS_WIRE_DIMEREADER_H

#include <string>
#include <vector>

namespace vtxtest {

struct DimeRecord {
  int type_format = 0;  // 1 media type, 2 absolute URI, ...
  std::string id;
  std::string type;
  std::string options;
  std::string data;
};

bool ReadDime(const std::string& message, std::vector<DimeRecord>* records, std::string* error);

}  // namespace vtxtest

#endif
