/*
 * Renders a model record as an ASCII tree and diffs two records. PrintRecord writes the
 * description, components, parameters and ports, then recurses into each solver with a deeper
 * indent. CompareModels builds name-keyed maps of one-line parameter and port descriptions for
 * both records and reports entries that are missing, extra or different.
 */
#include "ModelTree.h"

#include <map>

namespace vtx {

namespace {

std::string Join(const std::vector<std::string>& items, const char* separator) {
  std::string joined;
  // The separator goes before every item but the first: {"a", "b"} with ", " gives "a, b", and an
  // empty list gives an empty string.
  for (size_t i = 0; i < items.size(); ++i) joined += (i ? separator : "") + items[i];
  return joined;
}

std::vector<std::string> Components(const CVTXModel& m) {
  std::vector<std::string> items;
  for (int i = 0; i < m.getNrComponents(); ++i) items.emplace_back(m.getComponent(i));
  return items;
}

std::vector<std::string> Options(const CVTXParameter& p) {
  std::vector<std::string> items;
  for (int i = 0; i < p.getNrOptions(); ++i) items.emplace_back(p.getOption(i));
  return items;
}

// Branch and continuation marks for the last and the other children.
const char* Branch(bool last) { return last ? "`-- " : "|-- "; }
const char* Stem(bool last) { return last ? "    " : "|   "; }

std::string DescribeParameter(const CVTXParameter& p) {
  std::string line = std::string(p.getName()) + "  " + p.getType() + "  mode " + p.getMode() + "  default " +
                     p.getDefaultValue();
  // A range is shown when either bound is a non-empty string; when both are empty the parameter
  // prints no range.
  if (*p.getLowerBound() || *p.getUpperBound()) {
    line += "  range [" + std::string(p.getLowerBound()) + ", " + p.getUpperBound() + "]";
  }
  if (p.getNrOptions() > 0) line += "  options {" + Join(Options(p), ", ") + "}";
  return line;
}

std::string DescribeParameterFully(const CVTXParameter& p) {
  // Adds dimensionality and description, which the printed tree leaves out, so a comparison also
  // catches changes to them.
  return DescribeParameter(p) + "  dim " + p.getDimensionality() + "  \"" + p.getDescription() + "\"";
}

std::string DescribePort(const CVTXPort& p) {
  return std::string(p.getName()) + "  " + p.getType() + "  " + p.getDirection() + "  \"" + p.getDescription() +
         "\"";
}

void PrintRecord(const CVTXModel& model, const std::string& indent, std::FILE* out) {
  // Every section except the last uses the non-last branch mark; solvers come last and take the
  // closing mark.
  std::fprintf(out, "%s%s\"%s\"\n", indent.c_str(), Branch(false), model.getDescription());
  std::fprintf(out, "%s%scomponents: %s\n", indent.c_str(), Branch(false), Join(Components(model), ", ").c_str());

  std::fprintf(out, "%s%sparameters (%d)\n", indent.c_str(), Branch(false), model.getNrParameters());
  for (int i = 0; i < model.getNrParameters(); ++i) {
    const bool last = i + 1 == model.getNrParameters();
    std::fprintf(out, "%s%s%s%s\n", indent.c_str(), Stem(false), Branch(last),
                 DescribeParameter(model.getParameters()[i]).c_str());
  }
  std::fprintf(out, "%s%sports (%d)\n", indent.c_str(), Branch(false), model.getNrPorts());
  for (int i = 0; i < model.getNrPorts(); ++i) {
    const bool last = i + 1 == model.getNrPorts();
    std::fprintf(out, "%s%s%s%s\n", indent.c_str(), Stem(false), Branch(last),
                 DescribePort(model.getPorts()[i]).c_str());
  }
  std::fprintf(out, "%s%ssolvers (%d)\n", indent.c_str(), Branch(true), model.getNrSolvers());
  for (int i = 0; i < model.getNrSolvers(); ++i) {
    const bool last = i + 1 == model.getNrSolvers();
    const CVTXModel& solver = model.getSolvers()[i];
    std::fprintf(out, "%s%s%ssolver %s\n", indent.c_str(), Stem(true), Branch(last), solver.getName());
    // A nested solver's lines start with the parent indent, then blanks under the closing solvers
    // branch, then a bar or blanks depending on whether more solvers follow. With two solvers, the
    // first one's lines begin with indent + "    |   ".
    PrintRecord(solver, indent + Stem(true) + Stem(last), out);
  }
}

template <typename Record, typename Describe>
std::map<std::string, std::string> ByName(const Record* records, int count, Describe describe) {
  std::map<std::string, std::string> byName;
  // Duplicate names collapse: a later record overwrites the earlier description under the same
  // name.
  for (int i = 0; i < count; ++i) byName[records[i].getName()] = describe(records[i]);
  return byName;
}

template <typename Map>
void CompareMaps(const char* kind, const Map& expected, const Map& actual, std::vector<std::string>& differences) {
  // Both passes walk a std::map in name order, so differences come out sorted by name within each
  // kind.
  for (const auto& [name, description] : expected) {
    auto found = actual.find(name);
    if (found == actual.end()) {
      differences.push_back(std::string(kind) + " " + name + " is missing");
    } else if (found->second != description) {
      differences.push_back(std::string(kind) + " " + name + ": expected " + description + ", got " + found->second);
    }
  }
  for (const auto& entry : actual) {
    if (!expected.count(entry.first)) differences.push_back(std::string(kind) + " " + entry.first + " is extra");
  }
}

}  // namespace

void PrintModelTree(const CVTXModel& model, std::FILE* out) {
  std::fprintf(out, "      model %s\n", model.getName());
  PrintRecord(model, "      ", out);
}

std::vector<std::string> CompareModels(const CVTXModel& expected, const CVTXModel& actual) {
  std::vector<std::string> differences;
  if (std::string(expected.getName()) != actual.getName()) differences.push_back("the name differs");
  if (std::string(expected.getDescription()) != actual.getDescription()) {
    differences.push_back("the description differs");
  }
  // Components are compared as ordered lists, so the same names in another order count as a
  // difference, unlike parameters and ports. Solvers are not compared at all.
  if (Components(expected) != Components(actual)) differences.push_back("the components differ");
  CompareMaps("parameter",
              ByName(expected.getParameters(), expected.getNrParameters(), DescribeParameterFully),
              ByName(actual.getParameters(), actual.getNrParameters(), DescribeParameterFully), differences);
  CompareMaps("port", ByName(expected.getPorts(), expected.getNrPorts(), DescribePort),
              ByName(actual.getPorts(), actual.getNrPorts(), DescribePort), differences);
  return differences;
}

}  // namespace vtx
