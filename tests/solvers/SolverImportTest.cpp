// What importSolver stores: the solver folder's properties in their order,
// the parameter and port folders, the grid files (all node positions before
// any connectivity), the input file tree below "FileSystem", and the result
// codes of the file-tree upload with what stays stored after a failure.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SolverFixture.h"

namespace {

using namespace vtxtest;
namespace result = VTX_120::result;

using SolverImport = SolverTest;

// The fixture's matching solver has no surfaces and an empty file list, so the import writes only
// five solver properties, one grid pair for the whole solver and an empty "FileSystem" folder.
TEST_F(SolverImport, SolverWithoutSurfacesStoresItsPropertiesAndOneGridForTheWholeSolver) {
  ASSERT_EQ(import(matchingSolver("cfd")), result::kDone);
  auto folder = inspector_->find(solverPath("cfd"));
  ASSERT_NE(folder, nullptr);
  // Property names come back in the order they were stored, so this checks the write order as well
  // as the set.
  EXPECT_EQ(folder->getPropertyNames(),
            (Names{"m_szName", "m_szDescription", "m_szCommand", "m_aszComponents", "m_aszSortedModelComponents"}));
  EXPECT_EQ(folder->getStringProperty("m_szName"), "cfd");
  EXPECT_EQ(folder->getStringProperty("m_szDescription"), "solver cfd");
  EXPECT_EQ(folder->getStringProperty("m_szCommand"), "run.sh --steady");
  EXPECT_EQ(folder->getStringArrayProperty("m_aszComponents"), (Names{"H2O", "CO2"}));
  EXPECT_EQ(folder->getStringArrayProperty("m_aszSortedModelComponents"), (Names{"CO2", "H2O"}));
  // Children are listed in the order they were made: ports first, then parameters, the file tree
  // and last the grid.
  EXPECT_EQ(folder->getChildNames(), (Names{"Ports", "Parameters", "FileSystem", "Grid"}));

  // Without surfaces, the grid files carry no surface suffix and hold the whole-solver texts that
  // solverRecord sets.
  EXPECT_EQ(children(solverPath("cfd") + "/Grid"), (Names{"NodePositions.txt", "GridConnectivity.txt"}));
  EXPECT_EQ(storedText(solverPath("cfd") + "/Grid/NodePositions.txt"), "nodes of the whole grid");
  EXPECT_EQ(storedText(solverPath("cfd") + "/Grid/GridConnectivity.txt"), "cells of the whole grid");
  EXPECT_TRUE(children(solverPath("cfd") + "/FileSystem").empty());

  EXPECT_EQ(children(solverPath("cfd") + "/Ports"), (Names{"feed", "product"}));
  auto product = inspector_->find(solverPath("cfd") + "/Ports/product");
  ASSERT_NE(product, nullptr);
  // A port folder holds four properties, and the port's type is stored under m_szType.
  EXPECT_EQ(product->getPropertyNames(), (Names{"m_szName", "m_szDescription", "m_szType", "m_szDirection"}));
  EXPECT_EQ(product->getStringProperty("m_szDescription"), "port product");
  EXPECT_EQ(product->getStringProperty("m_szDirection"), "out");
}

// With surfaces, the surface count and names join the solver properties, and each grid file takes
// its surface name as a suffix.
TEST_F(SolverImport, TwoSurfacesStoreBothNodePositionFilesBeforeEitherConnectivityFile) {
  SolverData data = matchingSolver("cfd");
  data.surfaces = {{"wall", "wall nodes", "wall cells"}, {"inlet", "inlet nodes", "inlet cells"}};
  ASSERT_EQ(import(data), result::kDone);

  auto folder = inspector_->find(solverPath("cfd"));
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->getPropertyNames(),
            (Names{"m_szName", "m_szDescription", "m_szCommand", "m_aszComponents", "m_aszSortedModelComponents",
                   "m_iNrPCASurfaces", "m_aszPCASurfaceNames"}));
  // The count is stored as text, so it reads back as "2".
  EXPECT_EQ(folder->getStringProperty("m_iNrPCASurfaces"), "2");
  EXPECT_EQ(folder->getStringArrayProperty("m_aszPCASurfaceNames"), (Names{"wall", "inlet"}));

  // The service lists a folder's children in the order they were made.
  const std::string grid = solverPath("cfd") + "/Grid";
  // Both NodePositions files come before either GridConnectivity file. All node positions are
  // written in one pass over the surfaces, and connectivity follows in a second pass.
  EXPECT_EQ(children(grid), (Names{"NodePositions_wall.txt", "NodePositions_inlet.txt", "GridConnectivity_wall.txt",
                                   "GridConnectivity_inlet.txt"}));
  EXPECT_EQ(storedText(grid + "/NodePositions_inlet.txt"), "inlet nodes");
  EXPECT_EQ(storedText(grid + "/GridConnectivity_wall.txt"), "wall cells");
}

// A parameter folder's extra properties follow its type text. CAPE_OPTION always adds the option
// count, and adds the option list and restriction flag only when there is an option. CAPE_REAL and
// CAPE_INT add the bounds. Any other type, such as TEXT, gets the common six only, even when
// options are set.
TEST_F(SolverImport, ParameterPropertiesDependOnTheExactTypeText) {
  SolverData data = matchingSolver("cfd");
  data.parameters.push_back({"empty-choice", "CAPE_OPTION", {}});
  data.parameters.push_back({"stages", "CAPE_INT", {}});
  data.parameters.push_back({"label", "TEXT", {"ignored"}});
  ASSERT_EQ(import(data), result::kDone);

  // The six properties that every parameter folder carries, in stored order.
  const Names common = {"m_szName", "m_szDescription", "m_szType", "m_szDefaultValue", "m_szMode",
                        "m_szDimensionality"};
  // Appends the type-specific names after the common ones, because they are stored after them.
  auto with = [&](const Names& extra) {
    Names all = common;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  };
  struct Case {
    const char* parameter;
    Names properties;
  };
  const Case cases[] = {
      {"scheme", with({"m_iNrOptions", "m_aszOptions", "m_szRestrictedToList"})},
      {"temperature", with({"m_szLowerBound", "m_szUpperBound"})},
      {"empty-choice", with({"m_iNrOptions"})},
      {"stages", with({"m_szLowerBound", "m_szUpperBound"})},
      {"label", common},
  };
  const std::string parameters = solverPath("cfd") + "/Parameters";
  // Parameter folders follow the record's order: the four fixture parameters, then the three
  // pushed above.
  EXPECT_EQ(children(parameters), (Names{"scheme", "temperature", "public-species", "file-system", "empty-choice",
                                         "stages", "label"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    auto folder = inspector_->find(parameters + "/" + c.parameter);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->getPropertyNames(), c.properties);
    // makeRecord gives every parameter default "7" and mode "input", whatever its type.
    EXPECT_EQ(folder->getStringProperty("m_szDefaultValue"), "7");
    EXPECT_EQ(folder->getStringProperty("m_szMode"), "input");
  }
  auto scheme = inspector_->find(parameters + "/scheme");
  EXPECT_EQ(scheme->getStringProperty("m_iNrOptions"), "2");
  EXPECT_EQ(scheme->getStringArrayProperty("m_aszOptions"), (Names{"a", "b"}));
  EXPECT_EQ(scheme->getStringProperty("m_szRestrictedToList"), "true");
  // An option parameter without options still records its count, as "0".
  EXPECT_EQ(inspector_->find(parameters + "/empty-choice")->getStringProperty("m_iNrOptions"), "0");
  // makeRecord sets upper bound "100" on every parameter; only the numeric types keep it.
  EXPECT_EQ(inspector_->find(parameters + "/stages")->getStringProperty("m_szUpperBound"), "100");
}

// Backslashes in the file list split a path just as slashes do, so "data\\mesh\\grid.msh" is
// stored as data/mesh/grid.msh with a folder for each directory part. Contents are copied byte for
// byte.
TEST_F(SolverImport, InputFilesAreStoredAsTheirRelativePathsSay) {
  InputFiles inputs({{"data/mesh/grid.msh", "grid bytes"},
                     {"run.cfg", "steps=3"},
                     {"a/x.dat", "x"},
                     {"a/y.dat", std::string("y\0y", 3)}});
  SolverData data = matchingSolver("cfd");
  // The local file was written with "/" separators, and the import still finds it from the
  // backslash form.
  data.parameter("file-system").options = {"data\\mesh\\grid.msh", "run.cfg", "a/x.dat", "a/y.dat"};
  data.localDir = inputs.path();
  ASSERT_EQ(import(data), result::kDone);

  const std::string files = solverPath("cfd") + "/FileSystem";
  // "a" is made once: the service refuses a second folder of one name.
  EXPECT_EQ(children(files), (Names{"data", "run.cfg", "a"}));
  EXPECT_EQ(children(files + "/data"), (Names{"mesh"}));
  EXPECT_EQ(children(files + "/data/mesh"), (Names{"grid.msh"}));
  EXPECT_EQ(children(files + "/a"), (Names{"x.dat", "y.dat"}));
  EXPECT_EQ(storedText(files + "/data/mesh/grid.msh"), "grid bytes");
  EXPECT_EQ(storedText(files + "/run.cfg"), "steps=3");
  // The three-byte string keeps its embedded NUL, and the stored file must hold all three bytes.
  EXPECT_EQ(storedText(files + "/a/y.dat"), std::string("y\0y", 3));
  // The list is also kept as the parameter's options.
  EXPECT_EQ(inspector_->find(solverPath("cfd") + "/Parameters/file-system")->getStringArrayProperty("m_aszOptions"),
            (Names{"data\\mesh\\grid.msh", "run.cfg", "a/x.dat", "a/y.dat"}));
}

// The upload stops at the first input file it cannot read and returns kInputFileNotStored. The
// earlier files, the folders made for the failing path, and the ports, parameters and grid all
// stay stored.
TEST_F(SolverImport, AMissingInputFileEndsTheUploadWhileWhatCameBeforeStays) {
  InputFiles inputs({{"a/x.dat", "x"}, {"b.dat", "b"}});
  SolverData data = matchingSolver("cfd");
  // "gone/missing.dat" has no local file, since InputFiles wrote only a/x.dat and b.dat.
  data.parameter("file-system").options = {"a/x.dat", "gone/missing.dat", "b.dat"};
  data.localDir = inputs.path();
  EXPECT_EQ(import(data), result::kInputFileNotStored);

  const std::string files = solverPath("cfd") + "/FileSystem";
  // The folder of the missing file was made before the file was tried; the
  // file after it was not tried.
  EXPECT_EQ(children(files), (Names{"a", "gone"}));
  EXPECT_EQ(storedText(files + "/a/x.dat"), "x");
  // The folder "gone" exists but is empty, because it was made before reading its file failed.
  EXPECT_TRUE(children(files + "/gone").empty());
  EXPECT_EQ(children(solverPath("cfd") + "/Ports"), (Names{"feed", "product"}));
  // Four is the fixture's parameter count, so the parameters were complete before the file upload
  // began.
  EXPECT_EQ(children(solverPath("cfd") + "/Parameters").size(), 4u);
  EXPECT_EQ(children(solverPath("cfd") + "/Grid"), (Names{"NodePositions.txt", "GridConnectivity.txt"}));
  // Stored, so a second attempt is refused as a solver that exists.
  EXPECT_EQ(import(data), result::kSolverExists);
}

// A path with an empty, "." or ".." directory part, under either separator, gives
// kFileSystemSubfolderNotCreated. "ok.dat" before it is stored; "later.dat" after it is not.
TEST_F(SolverImport, APathWithAnEmptyOrDotDirectoryNameIsRefusedBeforeAnythingIsMadeForIt) {
  InputFiles inputs({{"ok.dat", "ok"}, {"later.dat", "later"}, {"a/x.dat", "x"}});
  // The cases are doubled separators (plain, backslash or mixed), a leading separator, a trailing
  // separator, and "." or ".." as a part.
  const char* const refused[] = {"a//x.dat", "a\\\\x.dat", "a/\\x.dat", "/x.dat", "\\a\\x.dat", "a/", "a\\",
                                 "a/../a/x.dat", "./a/x.dat"};
  int index = 0;
  for (const char* path : refused) {
    SCOPED_TRACE(path);
    // Each case uses a new solver name, since importing a name twice returns kSolverExists.
    SolverData data = matchingSolver("s" + std::to_string(index++));
    data.parameter("file-system").options = {"ok.dat", path, "later.dat"};
    data.localDir = inputs.path();
    EXPECT_EQ(import(data), result::kFileSystemSubfolderNotCreated);
    // Only "ok.dat" is present: nothing was made for the refused path or for any path after it.
    EXPECT_EQ(children(solverPath(data.name) + "/FileSystem"), (Names{"ok.dat"}));
  }
}

// Port storing stops at the first port the service refuses, yet parameters and files are still
// stored and the result stays kDone.
TEST_F(SolverImport, APortThatCannotBeStoredDoesNotChangeTheResult) {
  InputFiles inputs({{"run.cfg", "x"}});
  SolverData data = matchingSolver("cfd");
  // The service refuses a name holding "/".
  data.ports.push_back({"bad/name", "material", "out"});
  // "late" follows the refused port and is not stored either.
  data.ports.push_back({"late", "material", "out"});
  data.parameter("file-system").options = {"run.cfg"};
  data.localDir = inputs.path();
  EXPECT_EQ(import(data), result::kDone);
  EXPECT_EQ(children(solverPath("cfd") + "/Ports"), (Names{"feed", "product"}));
  EXPECT_EQ(children(solverPath("cfd") + "/Parameters").size(), 4u);
  // The file tree was still uploaded after the port failure.
  EXPECT_EQ(children(solverPath("cfd") + "/FileSystem"), (Names{"run.cfg"}));
}

}  // namespace
