/*
 * Walks a DIME message record by record. Each record is a 12-byte header followed by options, id,
 * type and data, each padded to a multiple of 4 bytes. A chunk-flagged record starts or continues
 * a record whose later parts only add data. The walk ends at the record flagged message-end, which
 * must take up the last bytes of the message.
 */
#include "DimeReader.h"

#include <cstdint>

namespace vtxtest {

namespace {
// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
size_t Padded(size_t n) { return (n + 3) & ~size_t{3}; }
// These are big-endian reads; callers check the bytes are in range first.
uint32_t Be16(const std::string& s, size_t at) {
  return (static_cast<uint8_t>(s[at]) << 8) | static_cast<uint8_t>(s[at + 1]);
}
uint32_t Be32(const std::string& s, size_t at) { return (Be16(s, at) << 16) | Be16(s, at + 2); }
}  // namespace

bool ReadDime(const std::string& m, std::vector<DimeRecord>* records, std::string* error) {
  records->clear();
  size_t at = 0;
  bool in_chunk = false;
  bool saw_end = false;
  while (at < m.size()) {
    if (m.size() - at < 12) {
      *error = "truncated record header";
      return false;
    }
    uint8_t b0 = static_cast<uint8_t>(m[at]);
    uint8_t b1 = static_cast<uint8_t>(m[at + 1]);
    // The top five bits of the first byte hold the version, and the low three are the begin, end
    // and chunk flags.
    if ((b0 >> 3) != 1) {
      *error = "DIME version is not 1";
      return false;
    }
    bool begin = b0 & 0x04, end = b0 & 0x02, chunked = b0 & 0x01;
    if (records->empty() && !in_chunk && !begin) {
      *error = "first record lacks the message-begin flag";
      return false;
    }
    size_t options_len = Be16(m, at + 2), id_len = Be16(m, at + 4), type_len = Be16(m, at + 6);
    size_t data_len = Be32(m, at + 8);
    size_t need = 12 + Padded(options_len) + Padded(id_len) + Padded(type_len) + Padded(data_len);
    if (m.size() - at < need) {
      *error = "truncated record body";
      return false;
    }
    size_t p = at + 12;
    std::string options = m.substr(p, options_len);
    p += Padded(options_len);
    std::string id = m.substr(p, id_len);
    p += Padded(id_len);
    std::string type = m.substr(p, type_len);
    p += Padded(type_len);
    std::string data = m.substr(p, data_len);
    // A continuation keeps the first chunk's id and type and only appends its data.
    if (in_chunk) {
      records->back().data += data;
    } else {
      DimeRecord r;
      r.type_format = b1 >> 4;
      r.id = id;
      r.type = type;
      r.options = options;
      r.data = data;
      records->push_back(std::move(r));
    }
    in_chunk = chunked;
    at += need;
    if (end) {
      saw_end = true;
      break;
    }
  }
  // An empty message fails here, since no record was read.
  if (!saw_end) {
    *error = "no record carries the message-end flag";
    return false;
  }
  if (at != m.size()) {
    *error = "bytes after the last record";
    return false;
  }
  return true;
}

}  // namespace vtxtest
