// Where the password comes from: never the command line. In this order:
// the first line of standard input (--password-stdin), the environment
// variable VTX_PASSWORD, or a prompt on standard error with echo off when
// standard input is a terminal. None of them: a bad command line.
#ifndef VTX_TOOLS_VTXDB_PASSWORDINPUT_H
#define VTX_TOOLS_VTXDB_PASSWORDINPUT_H

#include <string>

namespace vtx::cli {

std::string ReadPassword(const std::string& user, bool fromStandardInput);

}  // namespace vtx::cli

#endif
