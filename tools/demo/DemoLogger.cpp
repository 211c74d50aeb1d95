/*
 * Gives the logger servant a callback that prints each line tagged with its log type's name, or
 * "?" for a type beyond LOG_DEBUG.
 */
#include "DemoLogger.h"

#include <cstdio>

namespace vtx {

DemoLogger::DemoLogger()
    : servant_([](QUELT::LogType type, const std::string& line) {
        static const char* const kTypeNames[] = {"ALWAYS", "QUELT", "3DPARTY", "DEBUG"};
        const char* typeName = type <= QUELT::LOG_DEBUG ? kTypeNames[type] : "?";
        std::printf("      [log %-7s] %s\n", typeName, line.c_str());
      }) {}

}  // namespace vtx
