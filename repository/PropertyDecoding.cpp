#include "repository/PropertyDecoding.h"

namespace VTX_120 {

namespace {

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The codes a scalar value may carry escaped: TAB, LF, CR and the
// punctuation around the digits. Everything else escaped is noise.
bool isDecodedValueCode(int code) {
  return code == 0x09 || code == 0x0A || code == 0x0D || (code >= 0x20 && code <= 0x2F) ||
         (code >= 0x3A && code <= 0x3F);
}

}  // namespace

std::string decodePropertyValue(const std::string& raw) {
  std::string out;
  out.reserve(raw.size());
  const size_t n = raw.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = raw[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      if (i + 2 >= n) break;  // a cut-off escape ends the value
      const int high = hexDigitValue(raw[i + 1]);
      const int low = hexDigitValue(raw[i + 2]);
      if (high >= 0 && low >= 0 && isDecodedValueCode(high * 16 + low))
        out.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string decodePropertyListItem(const std::string& raw) {
  std::string out;
  out.reserve(raw.size());
  const size_t n = raw.size();
  size_t i = 0;
  while (i < n) {
    const char c = raw[i];
    if (c == '+') {
      out.push_back(' ');
      ++i;
      continue;
    }
    if (c != '%') {
      out.push_back(c);
      ++i;
      continue;
    }
    // A "%" sequence consumes up to three characters; one cut short by the
    // end of the text is dropped.
    if (i + 2 >= n) break;
    const char first = raw[i + 1];
    const char second = raw[i + 2];
    if (first == '2') {
      if (second == '2') out.push_back('"');
      else if (second == 'F') out.push_back('/');
    } else if (first == '3') {
      if (second == 'D' || second == 'd') out.push_back('=');
    } else {
      out.push_back(second);  // kept verbatim, not decoded again
    }
    i += 3;
  }
  return out;
}

}  // namespace VTX_120
