// Words for the facade's result codes, for the tool's failure messages.
#ifndef VTX_TOOLS_VTXDB_RESULTTEXT_H
#define VTX_TOOLS_VTXDB_RESULTTEXT_H

#include <string>

namespace vtx::cli {

// "the model exists already (result 24)"; a code without words reads
// "result N".
std::string DescribeResult(int result);

// Ends the command with Failure(result, what + " failed: " + words) unless
// result is kDone.
void CheckResult(int result, const std::string& what);

}  // namespace vtx::cli

#endif
