// Checks of the server's answers for the tests: faults by code and text, and
// answer text that a strict XML parser accepts.
#ifndef VTX_TESTS_SERVER_FAULTCHECKS_H
#define VTX_TESTS_SERVER_FAULTCHECKS_H

#include <gtest/gtest.h>

#include <string>

#include "RepositoryTestClient.h"

namespace vtxtest {

// Whether a raw answer is a client fault whose text holds `text`; the
// failure message shows the answer.
::testing::AssertionResult isClientFault(const std::string& answer, const std::string& text);
// Whether a client's last call ended in a client fault whose text holds text.
::testing::AssertionResult refusedWith(const RepositoryTestClient& client, int status,
                                       const std::string& text);
// Whether every byte is UTF-8 and every "&" starts an entity or a character
// reference, as a strict XML parser needs.
::testing::AssertionResult isCleanXmlText(const std::string& answer);

}  // namespace vtxtest

#endif
