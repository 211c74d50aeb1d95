/*
 * Checks a body as it arrives, in pieces of any size, without building a tree. feed() either
 * passes the bytes straight to feedXml or first walks the DIME record framing and passes on only
 * the envelope's data. feedXml counts the XML bytes and sends each byte through checkUtf8, which
 * decodes and checks code points, and then lex(). lex() is a small state machine over text, tags,
 * attribute values, comments, CDATA and processing instructions that tracks depth, attributes,
 * text length and numeric character references. Runs of plain ASCII bypass both per-byte steps
 * through plainRun and takeRun.
 */
#include "XmlBodyScanner.h"

#include <algorithm>
#include <cstdio>

namespace VTX_120 {

namespace {

// The characters XML 1.0 can carry, raw or as a character reference.
bool isXmlChar(std::uint32_t c) {
  // Tab, line feed, carriage return and the Unicode ranges without the surrogates, U+FFFE and
  // U+FFFF.
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

std::string codePointName(std::uint32_t c) {
  char text[16];
  // At least four hex digits: 0 gives U+0000 and 0x10FFFF gives U+10FFFF.
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int hexDigit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// ASCII bytes that XML 1.0 carries raw: tab, line feed, carriage return and
// 0x20-0x7F.
constexpr struct AsciiXmlChars {
  bool table[256];
  constexpr AsciiXmlChars() : table() {
    // Control bytes below 0x20 other than the three whitespace ones stay false, as does every byte
    // from 0x80 up, so checkUtf8 sees those bytes.
    for (int c = 0x20; c < 0x80; ++c) table[c] = true;
    table['\t'] = table['\n'] = table['\r'] = true;
  }
  bool operator[](unsigned char c) const { return table[c]; }
} kAsciiXmlChar;

// Reference values are capped here so that long digit strings cannot overflow; the cap itself
// already fails isXmlChar.
constexpr std::uint32_t kBeyondUnicode = 0x110000;

// Rounds up to a multiple of four: 5 gives 8, 8 stays 8 and 0 stays 0.
std::uint64_t padded(std::uint64_t n) { return (n + 3) & ~std::uint64_t(3); }

}  // namespace

XmlBodyScanner::XmlBodyScanner(const XmlLimits& limits, Framing framing, std::string subject)
    : limits_(limits), framing_(framing), subject_(std::move(subject)) {}

bool XmlBodyScanner::refuse(std::string reason, Limit limit) {
  // Only the first reason and limit are kept, so the fault names the first limit crossed.
  if (refusal_.empty()) {
    refusal_ = std::move(reason);
    limit_ = limit;
  }
  return false;
}

bool XmlBodyScanner::feed(const char* data, std::size_t size) {
  // Once a body is refused, no later bytes are scanned.
  if (!refusal_.empty()) return false;
  if (framing_ == Framing::Xml) return feedXml(data, size);
  // DIME: 12-byte record headers, then options, id and type (each padded to
  // four bytes), then the data (padded). The envelope is the data of the
  // first record and of the records its chunk flag chains to it.
  std::size_t at = 0;
  while (at < size && dime_ != Dime::Done) {
    if (dime_ == Dime::Header) {
      // The 12-byte header may arrive split across feeds; headerFill_ carries the count from one
      // feed to the next.
      header_[headerFill_++] = static_cast<unsigned char>(data[at++]);
      if (headerFill_ < sizeof header_) continue;
      headerFill_ = 0;
      auto half = [&](int i) { return std::uint64_t(header_[i]) << 8 | header_[i + 1]; };
      // Bytes 8 to 11 hold the data length, big-endian. Bytes 2-3, 4-5 and 6-7 hold the options,
      // id and type lengths: options 0, id 5 and type 10 skip 0 + 8 + 12 = 20 bytes before the
      // data.
      dataLength_ = std::uint64_t(header_[8]) << 24 | std::uint64_t(header_[9]) << 16 |
                    std::uint64_t(header_[10]) << 8 | header_[11];
      // Bit 0 of the first byte is the chunk flag; when set, the next record continues the
      // envelope.
      chunkedRecord_ = (header_[0] & 0x01) != 0;
      dime_ = Dime::Skip;
      left_ = padded(half(2)) + padded(half(4)) + padded(half(6));
    } else {
      std::uint64_t n = std::min<std::uint64_t>(left_, size - at);
      // Only Data bytes reach feedXml; Skip and Padding bytes are only counted down.
      if (dime_ == Dime::Data && !feedXml(data + at, static_cast<std::size_t>(n))) return false;
      at += static_cast<std::size_t>(n);
      left_ -= n;
    }
    // Step over finished parts (some may be empty).
    while (left_ == 0 && dime_ != Dime::Header && dime_ != Dime::Done) {
      if (dime_ == Dime::Skip) {
        dime_ = Dime::Data;
        left_ = dataLength_;
      } else if (dime_ == Dime::Data) {
        dime_ = Dime::Padding;
        left_ = padded(dataLength_) - dataLength_;
      } else {
        // After the padding of an unchunked record the envelope is complete, and the records after
        // it are not scanned.
        dime_ = chunkedRecord_ ? Dime::Header : Dime::Done;
      }
    }
  }
  return true;
}

bool XmlBodyScanner::feedXml(const char* data, std::size_t size) {
  xmlBytes_ += size;
  // Counted before scanning, so a piece that crosses the limit is refused whole.
  if (xmlBytes_ > limits_.maxEnvelopeBytes)
    return refuse("the XML of the " + subject_ + " is larger than " + std::to_string(limits_.maxEnvelopeBytes) +
                  " bytes", Limit::Envelope);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
  std::size_t i = 0;
  while (i < size) {
    // Most of a body is plain ASCII inside text, attribute values and tags;
    // a run of it changes no state but counters, so it goes in one step.
    if (pendingContinuation_ == 0) {
      // Runs are taken only between UTF-8 sequences, since continuation bytes must go through
      // checkUtf8 one at a time.
      const std::size_t run = plainRun(bytes + i, size - i);
      if (run > 0) {
        if (!takeRun(bytes + i, run)) return false;
        i += run;
        continue;
      }
    }
    // lex() sees the bytes of a multi-byte character one by one and treats them as ordinary text
    // or tag bytes.
    if (!checkUtf8(bytes[i]) || !lex(bytes[i])) return false;
    ++i;
  }
  return true;
}

std::size_t XmlBodyScanner::plainRun(const unsigned char* bytes, std::size_t size) const {
  // Bytes that pass checkUtf8 unchanged and that lex() would treat as nothing
  // but one more byte of the current text, value or tag. A run in text or in
  // a value must not start a character reference: only '&' does that when
  // none is open, and an open one is left to lex().
  unsigned char stop1, stop2, stop3, stop4;
  switch (lex_) {
    case Lex::Text:
      if (ref_ != Ref::None) return 0;
      // Unused stops repeat a real one, so the same comparison loop serves every state.
      stop1 = stop2 = stop3 = '<';
      stop4 = '&';
      break;
    case Lex::AttrValue:
      if (ref_ != Ref::None) return 0;
      stop1 = stop2 = stop3 = quote_;
      stop4 = '&';
      break;
    // Quotes, '=' and '>' change a tag's state or counters, so they end a run; spaces and name
    // bytes do not.
    case Lex::StartTag:
      stop1 = '"';
      stop2 = '\'';
      stop3 = '=';
      stop4 = '>';
      break;
    case Lex::EndTag:
      stop1 = stop2 = stop3 = stop4 = '>';
      break;
    // Lt, Bang, BangDash, BangBracket and Skip give bytes a meaning one at a time, so they take no
    // runs.
    default:
      return 0;
  }
  std::size_t n = 0;
  while (n < size) {
    const unsigned char c = bytes[n];
    if (!kAsciiXmlChar[c] || c == stop1 || c == stop2 || c == stop3 || c == stop4) break;
    ++n;
  }
  return n;
}

bool XmlBodyScanner::takeRun(const unsigned char* bytes, std::size_t n) {
  switch (lex_) {
    case Lex::Text:
    case Lex::AttrValue:
      textBytes_ += n;
      if (textBytes_ > limits_.maxTextBytes) {
        // Byte by byte the count would trip inside this run, before any
        // later byte is looked at.
        textBytes_ = limits_.maxTextBytes;
        return countText();
      }
      return true;
    case Lex::StartTag:
      // Only the run's last non-space byte matters, for the '/' test when the tag closes; a run of
      // spaces alone leaves lastTagByte_ as it was.
      for (std::size_t k = n; k > 0; --k) {
        if (!isSpace(bytes[k - 1])) {
          lastTagByte_ = bytes[k - 1];
          break;
        }
      }
      return true;
    default:
      return true;
  }
}

bool XmlBodyScanner::checkUtf8(unsigned char c) {
  if (pendingContinuation_ > 0) {
    if ((c & 0xC0) != 0x80) return refuse("the " + subject_ + " is not valid UTF-8");
    codePoint_ = codePoint_ << 6 | (c & 0x3F);
    if (--pendingContinuation_ > 0) return true;
    // minCodePoint_ refuses overlong forms: C0 80 decodes to 0, which is below 0x80. Surrogates
    // and values above 0x10FFFF are refused as well.
    if (codePoint_ < minCodePoint_ || (codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF) ||
        codePoint_ > 0x10FFFF)
      return refuse("the " + subject_ + " is not valid UTF-8");
    if (!isXmlChar(codePoint_))
      return refuse("the " + subject_ + " holds the character " + codePointName(codePoint_) +
                    ", which XML 1.0 cannot carry");
    return true;
  }
  if (c < 0x80) {
    if (!isXmlChar(c))
      return refuse("the " + subject_ + " holds the character " + codePointName(c) +
                    ", which XML 1.0 cannot carry");
    return true;
  }
  // A lead byte 110xxxxx starts two bytes, 1110xxxx three and 11110xxx four: E2 82 AC builds 2,
  // then 0x82, then 0x20AC. A stray continuation byte, or a byte from 0xF8 up, is refused at once.
  if ((c & 0xE0) == 0xC0) {
    pendingContinuation_ = 1;
    codePoint_ = c & 0x1F;
    minCodePoint_ = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    pendingContinuation_ = 2;
    codePoint_ = c & 0x0F;
    minCodePoint_ = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    pendingContinuation_ = 3;
    codePoint_ = c & 0x07;
    minCodePoint_ = 0x10000;
  } else {
    return refuse("the " + subject_ + " is not valid UTF-8");
  }
  return true;
}

bool XmlBodyScanner::countText() {
  // Counts one byte of the current text, value or CDATA section; textBytes_ restarts at each tag,
  // value or section boundary.
  if (++textBytes_ > limits_.maxTextBytes)
    return refuse("a text value of the " + subject_ + " is longer than " +
                  std::to_string(limits_.maxTextBytes) + " bytes", Limit::Text);
  return true;
}

bool XmlBodyScanner::reference(unsigned char c) {
  // Follows "&#" and decimal digits, or "&#x" and hex digits, up to ';'. A named entity such as
  // "&amp;" falls back to None at the letter after '&'.
  switch (ref_) {
    case Ref::None:
      if (c == '&') ref_ = Ref::Amp;
      return true;
    case Ref::Amp:
      ref_ = c == '#' ? Ref::Hash : Ref::None;
      return true;
    case Ref::Hash:
      if (c == 'x') {
        ref_ = Ref::HexMark;
      } else if (c >= '0' && c <= '9') {
        ref_ = Ref::Dec;
        refValue_ = c - '0';
      } else {
        ref_ = Ref::None;
      }
      return true;
    case Ref::Dec:
    case Ref::HexMark:
    case Ref::Hex: {
      bool hex = ref_ != Ref::Dec;
      int digit = hex ? hexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
      if (digit >= 0) {
        // HexMark means no digit has come yet, so the value starts from zero. "&#x1F;" builds 1,
        // then 31, and is refused at ';'.
        refValue_ = ref_ == Ref::HexMark ? 0 : refValue_;
        refValue_ = refValue_ * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        if (refValue_ > kBeyondUnicode) refValue_ = kBeyondUnicode;
        if (hex) ref_ = Ref::Hex;
        return true;
      }
      // "&#x;" completes nothing. A reference ended by any byte other than ';' is not checked, and
      // a new '&' starts the next reference at once.
      bool complete = c == ';' && ref_ != Ref::HexMark;
      ref_ = c == '&' ? Ref::Amp : Ref::None;
      if (complete && !isXmlChar(refValue_))
        return refuse("the " + subject_ + " holds a reference to the character " +
                      codePointName(refValue_) + ", which XML 1.0 cannot carry");
      return true;
    }
  }
  return true;
}

bool XmlBodyScanner::lex(unsigned char c) {
  switch (lex_) {
    case Lex::Text:
      if (c == '<') {
        lex_ = Lex::Lt;
        ref_ = Ref::None;
        return true;
      }
      return countText() && reference(c);
    case Lex::Lt:
      // Whatever follows '<' ends the current text, so its length count restarts.
      textBytes_ = 0;
      if (c == '/') {
        lex_ = Lex::EndTag;
      } else if (c == '!') {
        lex_ = Lex::Bang;
      } else if (c == '?') {
        lex_ = Lex::Skip;
        skipUntil_ = "?>";
        skipMatched_ = 0;
        skipIsText_ = false;
      } else {
        // Depth rises at each start tag and falls at its end tag or at a self-closing "/>".
        if (++depth_ > limits_.maxDepth)
          return refuse("the " + subject_ + " nests elements deeper than " +
                        std::to_string(limits_.maxDepth) + " levels",
                        Limit::Depth);
        lex_ = Lex::StartTag;
        attributes_ = 0;
        lastTagByte_ = c;
      }
      return true;
    case Lex::Bang:
      if (c == '-') {
        lex_ = Lex::BangDash;
      } else if (c == '[') {
        lex_ = Lex::BangBracket;
      } else {
        // A declaration such as DOCTYPE: left to the parser to refuse.
        lex_ = Lex::Skip;
        skipUntil_ = ">";
        skipMatched_ = 0;
        skipIsText_ = false;
      }
      return true;
    case Lex::BangDash:
      lex_ = Lex::Skip;
      skipUntil_ = "-->";
      skipMatched_ = 0;
      skipIsText_ = false;
      return true;
    case Lex::BangBracket:
      // "<![CDATA[": the rest of the opener is skipped with the section.
      lex_ = Lex::Skip;
      skipUntil_ = "]]>";
      skipMatched_ = 0;
      skipIsText_ = true;
      return true;
    case Lex::Skip:
      if (skipIsText_ && !countText()) return false;
      if (c == static_cast<unsigned char>(skipUntil_[skipMatched_])) {
        // skipUntil_ ends in a NUL, so a full match shows as the terminator being the next byte
        // expected.
        if (skipUntil_[++skipMatched_] == '\0') {
          lex_ = Lex::Text;
          textBytes_ = 0;
        }
      } else if (c == static_cast<unsigned char>(skipUntil_[0])) {
        // "--->" and "]]]>" still end the section.
        skipMatched_ = skipMatched_ >= 2 && skipUntil_[0] == skipUntil_[1] ? 2 : 1;
      } else {
        skipMatched_ = 0;
      }
      return true;
    case Lex::StartTag:
      if (c == '"' || c == '\'') {
        lex_ = Lex::AttrValue;
        quote_ = c;
        textBytes_ = 0;
        ref_ = Ref::None;
      } else if (c == '=') {
        // Each '=' in a tag counts as one attribute or namespace declaration.
        if (++attributes_ > limits_.maxAttributes)
          return refuse("an element of the " + subject_ + " has more than " +
                        std::to_string(limits_.maxAttributes) + " attributes and namespace declarations",
                        Limit::Attributes);
      } else if (c == '>') {
        // A '/' just before '>' marks an empty element, which opens no level.
        if (lastTagByte_ == '/') --depth_;
        lex_ = Lex::Text;
        textBytes_ = 0;
        ref_ = Ref::None;
      }
      // Spaces are not recorded, so "<a />" still sees '/' as the last byte.
      if (!isSpace(c)) lastTagByte_ = c;
      return true;
    case Lex::AttrValue:
      // Only the opening quote's kind ends the value; the other quote is plain text inside it.
      if (c == quote_) {
        lex_ = Lex::StartTag;
        lastTagByte_ = c;
        return true;
      }
      return countText() && reference(c);
    case Lex::EndTag:
      if (c == '>') {
        // Guarded so that a stray end tag cannot push the depth below zero.
        if (depth_ > 0) --depth_;
        lex_ = Lex::Text;
        textBytes_ = 0;
        ref_ = Ref::None;
      }
      return true;
  }
  return true;
}

}  // namespace VTX_120
