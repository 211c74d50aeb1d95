/*
 * Renders a CVTXModel record as indented plain text. The first line holds the kind and the name.
 * Below it come the text fields, the component lists, one line per parameter and per port, and the
 * surfaces. Each solver is then printed by a recursive call two spaces deeper. Field drops empty
 * values, and Joined builds the lists those fields receive, so an empty list prints no line at
 * all.
 */
#include "RecordText.h"

#include <string>

namespace vtx::cli {

namespace {

template <typename Get>
std::string Joined(int count, Get get, const char* separator) {
  std::string text;
  // The separator goes before every item but the first: three items a, b, c with ", " give "a, b,
  // c", and count 0 gives the empty text.
  for (int i = 0; i < count; ++i) text += std::string(i ? separator : "") + get(i);
  return text;
}

void Field(std::ostream& out, const std::string& pad, const char* label, const std::string& value) {
  if (!value.empty()) out << pad << label << ": " << value << "\n";
}

void PrintParameter(const CVTXParameter& p, std::ostream& out, const std::string& pad) {
  out << pad << p.getName() << " (" << p.getType();
  if (*p.getMode()) out << ", " << p.getMode();
  out << ")";
  if (*p.getDefaultValue()) out << " default " << p.getDefaultValue();
  // Bounds print when either one is set, and the unset one shows as empty text: lower "0" with no
  // upper prints " in [0, ]".
  if (*p.getLowerBound() || *p.getUpperBound()) out << " in [" << p.getLowerBound() << ", " << p.getUpperBound() << "]";
  if (p.getNrOptions() > 0) out << " options " << Joined(p.getNrOptions(), [&](int i) { return p.getOption(i); }, " | ");
  if (*p.getDescription()) out << ": " << p.getDescription();
  out << "\n";
}

}  // namespace

void PrintRecord(const CVTXModel& r, const char* kind, std::ostream& out, int indent) {
  const std::string pad(static_cast<size_t>(indent), ' ');
  const std::string inner = pad + "  ";
  out << pad << kind << " " << r.getName() << "\n";
  Field(out, inner, "description", r.getDescription());
  Field(out, inner, "command", r.getCommand());
  Field(out, inner, "local directory", r.getLocalDir());
  Field(out, inner, "components", Joined(r.getNrComponents(), [&](int i) { return r.getComponent(i); }, ", "));
  Field(out, inner, "model components in solver order",
        Joined(r.getNrSortedModelComponents(), [&](int i) { return r.getSortedModelComponent(i); }, ", "));
  if (r.getNrParameters() > 0) {
    out << inner << "parameters:\n";
    // Parameters and ports sit two spaces deeper than the field lines, under their own heading
    // line.
    for (int i = 0; i < r.getNrParameters(); ++i) PrintParameter(r.getParameters()[i], out, inner + "  ");
  }
  if (r.getNrPorts() > 0) {
    out << inner << "ports:\n";
    for (int i = 0; i < r.getNrPorts(); ++i) {
      const CVTXPort& port = r.getPorts()[i];
      out << inner << "  " << port.getName() << " (" << port.getType() << ", " << port.getDirection() << ")";
      if (*port.getDescription()) out << ": " << port.getDescription();
      out << "\n";
    }
  }
  Field(out, inner, "surfaces", Joined(r.getNrSurfaces(), [&](int i) { return r.getSurfaceName(i); }, ", "));
  // The recursion passes indent + 2, so a solver's heading lines up with the fields above it and
  // its own fields sit two spaces further in.
  for (int i = 0; i < r.getNrSolvers(); ++i) PrintRecord(r.getSolvers()[i], "solver", out, indent + 2);
}

}  // namespace vtx::cli
