/*
 * Asks before a destructive step: --yes skips the question, no terminal refuses with status 2, and
 * any answer but y, Y, yes or YES ends with status 1.
 */
#include "Confirmation.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <iostream>

#include "Failure.h"

namespace vtx::cli {

void Confirm(const std::string& action, bool yes) {
  if (yes) return;
  if (!isatty(STDIN_FILENO) || !isatty(STDERR_FILENO)) {
    FailUsage("refusing to " + action + " without --yes (standard input is not a terminal)");
  }
  // Capitalises the action for the question: "delete model A" prints "Delete model A? [y/N] ";
  // action must not be empty.
  std::fprintf(stderr, "%c%s? [y/N] ", static_cast<char>(std::toupper(static_cast<unsigned char>(action[0]))),
               action.c_str() + 1);
  std::fflush(stderr);
  std::string answer;
  std::getline(std::cin, answer);
  if (answer != "y" && answer != "Y" && answer != "yes" && answer != "YES") Fail(kFalseAnswer, "not confirmed: nothing done");
}

}  // namespace vtx::cli
