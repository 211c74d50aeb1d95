// Checks the XML of a message body (a request the server reads, an answer the
// client reads) byte by byte as it arrives, before the SOAP parser sees it.
//
// gSOAP turns character references into C strings (so "&#0;" silently ends a
// value), keeps characters that XML 1.0 cannot carry, looks up attributes in
// time that grows with the square of their number, and does not count the
// depth of elements it skips (an unknown SOAP header). The scanner refuses,
// on the raw text: bytes that are not UTF-8, characters and character
// references that XML 1.0 cannot carry (NUL, most C0 controls, U+FFFE,
// U+FFFF, surrogates), nesting deeper than the depth limit, more attributes
// (namespace declarations included) on one element than the attribute limit,
// a text or attribute value longer than the string limit, and more XML than
// the envelope limit.
//
// It is a lexer, not a parser: well-formedness is left to gSOAP. In DIME mode
// it reads the DIME record framing and checks only the first record chain
// (the SOAP envelope); the attachments that follow are binary and not its
// business.
//
// Plain data plus a state machine; one per request; not thread-safe.
#ifndef VTX_REPOSITORY_SERVICE_XMLBODYSCANNER_H
#define VTX_REPOSITORY_SERVICE_XMLBODYSCANNER_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace VTX_120 {

struct XmlLimits {
  std::uint64_t maxEnvelopeBytes = 0;
  std::uint64_t maxTextBytes = 0;
  unsigned maxDepth = 0;
  unsigned maxAttributes = 0;
};

class XmlBodyScanner {
 public:
  enum class Framing { Xml, Dime };
  // Which limit a refusal broke; None for text that is refused whatever the
  // limits (not UTF-8, characters XML cannot carry).
  enum class Limit { None, Envelope, Text, Depth, Attributes };

  XmlBodyScanner() = default;
  // subject names the body in refusals: "request", "answer".
  XmlBodyScanner(const XmlLimits& limits, Framing framing, std::string subject);

  // Checks the next bytes of the body; answers false (and keeps the reason in
  // refusal()) as soon as the body breaks a rule. Once refused, it stays so.
  bool feed(const char* data, std::size_t size);
  const std::string& refusal() const { return refusal_; }
  Limit brokenLimit() const { return limit_; }

 private:
  enum class Lex { Text, Lt, Bang, BangDash, BangBracket, Skip, StartTag, AttrValue, EndTag };
  enum class Ref { None, Amp, Hash, Dec, HexMark, Hex };
  enum class Dime { Header, Skip, Data, Padding, Done };

  bool refuse(std::string reason, Limit limit = Limit::None);
  bool feedXml(const char* data, std::size_t size);
  std::size_t plainRun(const unsigned char* bytes, std::size_t size) const;
  bool takeRun(const unsigned char* bytes, std::size_t n);
  bool checkUtf8(unsigned char c);
  bool lex(unsigned char c);
  bool reference(unsigned char c);
  bool countText();

  XmlLimits limits_{};
  Framing framing_ = Framing::Xml;
  std::string subject_;
  std::string refusal_;
  Limit limit_ = Limit::None;

  // UTF-8 decoding.
  unsigned pendingContinuation_ = 0;
  std::uint32_t codePoint_ = 0;
  std::uint32_t minCodePoint_ = 0;

  // XML lexing.
  Lex lex_ = Lex::Text;
  Ref ref_ = Ref::None;
  std::uint32_t refValue_ = 0;
  const char* skipUntil_ = nullptr;  // terminator of a comment, CDATA or PI
  std::size_t skipMatched_ = 0;
  bool skipIsText_ = false;
  unsigned char quote_ = 0;
  unsigned char lastTagByte_ = 0;
  unsigned depth_ = 0;
  unsigned attributes_ = 0;
  std::uint64_t textBytes_ = 0;
  std::uint64_t xmlBytes_ = 0;

  // DIME framing.
  Dime dime_ = Dime::Header;
  unsigned char header_[12] = {};
  std::size_t headerFill_ = 0;
  std::uint64_t left_ = 0;  // bytes left in the current part of a record
  std::uint64_t dataLength_ = 0;
  bool chunkedRecord_ = false;
};

}  // namespace VTX_120

#endif
