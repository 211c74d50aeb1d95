// Text fields and text lists of the model-object records: getters never hand
// out null, setters copy, lists resize and ignore indexes outside them.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/VTXObjects.h>

namespace {

// One text field of some record: how to write it and how to read it back.
struct TextField {
  // The label names the field in the scoped trace of each failure.
  const char* label;
  std::function<void(const char*)> set;
  std::function<const char*()> get;
};

// The lambdas capture the three records by reference, so the returned fields are usable only while
// m, p and o live.
std::vector<TextField> allTextFields(CVTXModel& m, CVTXParameter& p, CVTXPort& o) {
  return {
      {"model name", [&](const char* t) { m.setName(t); }, [&] { return m.getName(); }},
      {"model description", [&](const char* t) { m.setDescription(t); }, [&] { return m.getDescription(); }},
      {"model command", [&](const char* t) { m.setCommand(t); }, [&] { return m.getCommand(); }},
      {"model local dir", [&](const char* t) { m.setLocalDir(t); }, [&] { return m.getLocalDir(); }},
      {"model grid", [&](const char* t) { m.setGridConnectivity(t); }, [&] { return m.getGridConnectivity(); }},
      {"model nodes", [&](const char* t) { m.setNodePositions(t); }, [&] { return m.getNodePositions(); }},
      {"parameter name", [&](const char* t) { p.setName(t); }, [&] { return p.getName(); }},
      {"parameter description", [&](const char* t) { p.setDescription(t); }, [&] { return p.getDescription(); }},
      {"parameter type", [&](const char* t) { p.setType(t); }, [&] { return p.getType(); }},
      {"parameter mode", [&](const char* t) { p.setMode(t); }, [&] { return p.getMode(); }},
      {"parameter dimensionality", [&](const char* t) { p.setDimensionality(t); },
       [&] { return p.getDimensionality(); }},
      {"parameter default", [&](const char* t) { p.setDefaultValue(t); }, [&] { return p.getDefaultValue(); }},
      {"parameter lower", [&](const char* t) { p.setLowerBound(t); }, [&] { return p.getLowerBound(); }},
      {"parameter upper", [&](const char* t) { p.setUpperBound(t); }, [&] { return p.getUpperBound(); }},
      {"parameter restricted", [&](const char* t) { p.setRestrictedToList(t); },
       [&] { return p.getRestrictedToList(); }},
      {"port name", [&](const char* t) { o.setName(t); }, [&] { return o.getName(); }},
      {"port description", [&](const char* t) { o.setDescription(t); }, [&] { return o.getDescription(); }},
      {"port type", [&](const char* t) { o.setType(t); }, [&] { return o.getType(); }},
      {"port direction", [&](const char* t) { o.setDirection(t); }, [&] { return o.getDirection(); }},
  };
}

// Every field is checked for the same three rules: an unset field reads "" and never null, the
// setter keeps its own copy, and setting null reads back as "".
TEST(RecordText, UnsetReadsEmptySettersCopyAndNullClears) {
  CVTXModel model;
  CVTXParameter parameter;
  CVTXPort port;
  for (const TextField& field : allTextFields(model, parameter, port)) {
    SCOPED_TRACE(field.label);
    ASSERT_NE(field.get(), nullptr);
    EXPECT_STREQ(field.get(), "");

    // The caller's buffer dies right after the call: the record must own a copy.
    char buffer[32];
    std::strcpy(buffer, "first value");
    field.set(buffer);
    // Overwriting the caller's buffer after the set must not change the stored value.
    std::strcpy(buffer, "overwritten");
    EXPECT_STREQ(field.get(), "first value");

    field.set(nullptr);
    ASSERT_NE(field.get(), nullptr);
    EXPECT_STREQ(field.get(), "");
  }
}

// One indexed text list: its count, resize, item read and item write.
struct TextList {
  // One entry drives the same checks over components, sorted components and options.
  const char* label;
  std::function<int()> count;
  std::function<void(int)> resize;
  std::function<const char*(int)> get;
  std::function<void(int, const char*)> set;
};

// Resizing to 2 and writing items 0 and 1 sets up the checks for index bounds and for growing and
// shrinking.
TEST(RecordText, ListsResizeKeepItemsAndIgnoreOutsideIndexes) {
  CVTXModel model;
  CVTXParameter parameter;
  std::vector<TextList> lists = {
      {"components", [&] { return model.getNrComponents(); }, [&](int n) { model.setNrComponents(n); },
       [&](int i) { return model.getComponent(i); }, [&](int i, const char* t) { model.setComponent(i, t); }},
      {"sorted components", [&] { return model.getNrSortedModelComponents(); },
       [&](int n) { model.setNrSortedModelComponents(n); },
       [&](int i) { return model.getSortedModelComponent(i); },
       [&](int i, const char* t) { model.setSortedModelComponent(i, t); }},
      {"options", [&] { return parameter.getNrOptions(); }, [&](int n) { parameter.setNrOptions(n); },
       [&](int i) { return parameter.getOption(i); }, [&](int i, const char* t) { parameter.setOption(i, t); }},
  };
  for (const TextList& list : lists) {
    SCOPED_TRACE(list.label);
    EXPECT_EQ(list.count(), 0);
    // New items read as "" until they are written.
    list.resize(2);
    ASSERT_EQ(list.count(), 2);
    EXPECT_STREQ(list.get(1), "");
    char buffer[16];
    std::strcpy(buffer, "water");
    list.set(0, buffer);
    // The buffer is overwritten before item 0 is read back, so the list must hold its own copy.
    std::strcpy(buffer, "xxxxx");
    list.set(1, "ethanol");
    EXPECT_STREQ(list.get(0), "water");

    // Writes outside the list change nothing; reads outside it give "".
    list.set(2, "beyond");
    list.set(-1, "before");
    EXPECT_EQ(list.count(), 2);
    // -1 is before the list, 2 is just past its end and 1000 is far past it; each reads "" and
    // never null.
    for (int outside : {-1, 2, 1000}) {
      ASSERT_NE(list.get(outside), nullptr);
      EXPECT_STREQ(list.get(outside), "");
    }

    // Growing keeps what is there; shrinking drops the tail; negative empties.
    list.resize(3);
    EXPECT_STREQ(list.get(0), "water");
    EXPECT_STREQ(list.get(1), "ethanol");
    EXPECT_STREQ(list.get(2), "");
    list.resize(1);
    EXPECT_EQ(list.count(), 1);
    EXPECT_STREQ(list.get(1), "");
    // A negative size empties the list rather than being rejected.
    list.resize(-4);
    EXPECT_EQ(list.count(), 0);
  }
}

// The whole-model grid texts are separate from the per-surface texts that are indexed by surface.
TEST(RecordText, SurfacesKeepTheirOwnGridTexts) {
  CVTXModel solver;
  // Set before any surface exists; it stays apart from surface 0 and surface 1.
  solver.setGridConnectivity("whole grid");
  solver.addSurface("inlet");
  solver.addSurface("outlet");
  // A surface index outside the list neither writes nor reads anything.
  solver.setGridConnectivity(2, "lost");
  solver.setNodePositions(-1, "lost");
  // Only surface 1 gets grid text and only surface 0 gets node positions, so the reads below show
  // that they do not share storage.
  solver.setGridConnectivity(1, "outlet grid");
  solver.setNodePositions(0, "inlet nodes");

  ASSERT_EQ(solver.getNrSurfaces(), 2);
  EXPECT_STREQ(solver.getSurfaceName(0), "inlet");
  EXPECT_STREQ(solver.getSurfaceName(1), "outlet");
  EXPECT_STREQ(solver.getSurfaceName(2), "");
  EXPECT_STREQ(solver.getGridConnectivity(), "whole grid");
  EXPECT_STREQ(solver.getGridConnectivity(0), "");
  EXPECT_STREQ(solver.getGridConnectivity(1), "outlet grid");
  EXPECT_STREQ(solver.getGridConnectivity(2), "");
  // The whole-model node positions were never set, so they read "" even though surface 0 has its
  // own.
  EXPECT_STREQ(solver.getNodePositions(), "");
  EXPECT_STREQ(solver.getNodePositions(0), "inlet nodes");
  EXPECT_STREQ(solver.getNodePositions(-1), "");
}

}  // namespace
