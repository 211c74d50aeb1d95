/*
 * Implements the header's checks as gtest AssertionResults, so a failed EXPECT prints what was
 * actually seen. Raw answers are searched as plain text for the client fault code and the wanted
 * text. Client calls are judged by their status and the proxy's fault code and string. Text
 * cleanliness is checked by one walk over the bytes.
 */
#include "FaultChecks.h"

#include <cstring>

namespace vtxtest {

::testing::AssertionResult isClientFault(const std::string& answer, const std::string& text) {
  // Plain substring search, so the fault code must appear in exactly this prefixed form. The
  // failure message shows at most the first 1200 characters.
  if (answer.find("<faultcode>SOAP-ENV:Client</faultcode>") == std::string::npos ||
      answer.find(text) == std::string::npos)
    return ::testing::AssertionFailure() << "expected a client fault with \"" << text
                                         << "\", got: " << answer.substr(0, 1200);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult refusedWith(const RepositoryTestClient& client, int status,
                                       const std::string& text) {
  // A successful status fails at once, whatever fault text is left over.
  if (status == SOAP_OK) return ::testing::AssertionFailure() << "the call succeeded";
  if (client.faultCode() != "SOAP-ENV:Client" || client.fault().find(text) == std::string::npos)
    return ::testing::AssertionFailure() << "expected a client fault with \"" << text << "\", got "
                                         << client.faultCode() << ": " << client.fault();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult isCleanXmlText(const std::string& answer) {
  static const char* const kEntities[] = {"&lt;", "&gt;", "&amp;", "&quot;", "&apos;", "&#"};
  for (std::size_t i = 0; i < answer.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(answer[i]);
    if (c == '&') {
      bool known = false;
      // "&#" accepts any character reference without looking at its digits.
      for (const char* entity : kEntities) known = known || answer.compare(i, std::strlen(entity), entity) == 0;
      if (!known) return ::testing::AssertionFailure() << "bare & at " << i << ": " << answer.substr(i, 40);
    }
    if (c < 0x80) continue;
    // The lead byte sets how many continuation bytes follow: 0xC0–0xDF gives 1, 0xE0–0xEF gives 2,
    // 0xF0–0xF7 gives 3, and anything else (a stray continuation byte, or 0xF8 and above) gives
    // -1. Only the shape of a sequence is checked, not the value it encodes.
    int more = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0 || i + more >= answer.size())
      return ::testing::AssertionFailure() << "byte " << int(c) << " at " << i << " is not UTF-8";
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(answer[i + k]) & 0xC0) != 0x80)
        return ::testing::AssertionFailure() << "broken UTF-8 sequence at " << i;
    i += static_cast<std::size_t>(more);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vtxtest
