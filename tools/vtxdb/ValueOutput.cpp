/*
 * Prints arrays of doubles to standard output in three forms: one value per line, one
 * blank-separated line, or a JSON array built by ValuesJson. The text forms go through Shortest,
 * which calls std::to_chars without a format and so writes the shortest text that parses back to
 * the same double.
 */
#include "ValueOutput.h"

#include <charconv>
#include <iostream>
#include <string>

#include "Output.h"

namespace vtx::cli {

namespace {
// The shortest text that reads back as the same double.
std::string Shortest(double value) {
  // Thirty-two characters cover the longest shortest form of any double, so to_chars does not run
  // out of room here.
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}
}  // namespace

Json ValuesJson(const double* values, int count) {
  Json array = Json::array();
  for (int i = 0; i < count; ++i) array.push_back(values[i]);
  return array;
}

void PrintValues(const double* values, int count, bool json) {
  if (json) {
    PrintJson(ValuesJson(values, count));
    return;
  }
  for (int i = 0; i < count; ++i) std::cout << Shortest(values[i]) << "\n";
  std::cout.flush();
}

void PrintValueLine(const double* values, int count) {
  for (int i = 0; i < count; ++i) std::cout << (i ? " " : "") << Shortest(values[i]);
  std::cout << "\n";
  std::cout.flush();
}

}  // namespace vtx::cli
