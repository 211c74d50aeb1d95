// Storing model records: the folders, the properties with their order and
// values for each kind of parameter, and the result codes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/CVTXDatabase.h>

#include "FacadeServiceTest.h"
#include "RepositorySideClient.h"
#include "SampleModel.h"

namespace {

using Names = std::vector<std::string>;

// The folder where the sample model lands: the repository root, then category, type and model
// name.
const std::string kModelPath = "/Repository/queltdb/Separators/Flash/flash-drum";

class ModelUpload : public vtxtest::FacadeServiceTest {
 protected:
  // The base setup runs first because databaseFacade() and server_ come from it.
  void SetUp() override {
    FacadeServiceTest::SetUp();
    database_ = databaseFacade();
  }
  std::unique_ptr<VTX_120::CVTXDatabase> database_;
};

TEST_F(ModelUpload, CreatesCategoryTypeAndModelFolders) {
  auto model = vtxtest::sampleModel();
  // The category does not exist before the upload; the upload creates both it and the type.
  ASSERT_FALSE(database_->checkCategory("Separators"));
  EXPECT_EQ(database_->uploadModel("Separators", "Flash", model.get()), VTX_120::result::kDone);
  EXPECT_TRUE(database_->checkCategory("Separators"));
  EXPECT_TRUE(database_->checkType("Flash", "Separators"));

  vtxtest::RepositorySideClient inspector(server_->url());
  auto folder = inspector.find(kModelPath);
  ASSERT_NE(folder, nullptr);
  // The order of child folders and properties is compared, not just which ones are present.
  EXPECT_EQ(folder->getChildNames(), (Names{"Ports", "Parameters", "Solvers"}));
  EXPECT_EQ(folder->getPropertyNames(), (Names{"m_szName", "m_szDescription", "m_iNrPorts", "m_iNrParameters",
                                               "m_iNrComponents", "m_aszComponents", "m_iNrSolvers"}));
  EXPECT_EQ(folder->getStringProperty("m_szName"), "flash-drum");
  EXPECT_EQ(folder->getStringProperty("m_szDescription"), "Adiabatic flash, 2 phases");
  EXPECT_EQ(folder->getStringProperty("m_iNrPorts"), "2");
  // The sample has seven parameters, one for each case in the next test.
  EXPECT_EQ(folder->getStringProperty("m_iNrParameters"), "7");
  EXPECT_EQ(folder->getStringProperty("m_iNrComponents"), "3");
  // The solver count of the record is kept although no solver is written.
  EXPECT_EQ(folder->getStringProperty("m_iNrSolvers"), "2");
  EXPECT_EQ(folder->getStringArrayProperty("m_aszComponents"), (Names{"water", "methanol", "ethanol"}));

  auto solvers = inspector.find(kModelPath + "/Solvers");
  ASSERT_NE(solvers, nullptr);
  // The Solvers folder is created but stays empty.
  EXPECT_TRUE(solvers->getChildNames().empty());

  auto ports = inspector.find(kModelPath + "/Ports");
  ASSERT_NE(ports, nullptr);
  // Each port folder is named after its port and appears in record order.
  EXPECT_EQ(ports->getChildNames(), (Names{"feed", "vapour"}));
  auto vapour = inspector.find(kModelPath + "/Ports/vapour");
  ASSERT_NE(vapour, nullptr);
  EXPECT_EQ(vapour->getPropertyNames(), (Names{"m_szName", "m_szDescription", "m_szType", "m_szDirection"}));
  EXPECT_EQ(vapour->getStringProperty("m_szDescription"), "top product");
  EXPECT_EQ(vapour->getStringProperty("m_szDirection"), "out");
}

// Which extra properties a parameter folder gets depends on its exact type text, not on the values
// it holds.
TEST_F(ModelUpload, ParameterPropertiesDependOnTheExactTypeText) {
  auto model = vtxtest::sampleModel();
  ASSERT_EQ(database_->uploadModel("Separators", "Flash", model.get()), VTX_120::result::kDone);
  // Every parameter folder has these six properties first, in this order.
  const Names common = {"m_szName", "m_szDescription", "m_szType", "m_szMode", "m_szDefaultValue",
                        "m_szDimensionality"};
  // Appends a case's extra properties after the common six.
  auto with = [&](Names extra) {
    Names all = common;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  };
  struct Case {
    const char* parameter;
    Names properties;
  };
  // The cases are listed in upload order, which is also the expected order of the Parameters
  // children. empty-choice has a count but no option list, lower-case-real gets no bounds because
  // of its type text, and no-bounds-real still gets bound properties, stored empty.
  const std::vector<Case> cases = {
      {"temperature", with({"m_szLowerBound", "m_szUpperBound"})},
      {"stages", with({"m_szLowerBound", "m_szUpperBound"})},
      {"scheme", with({"m_iNrOptions", "m_aszOptions"})},
      {"empty-choice", with({"m_iNrOptions"})},
      {"lower-case-real", common},
      {"no-bounds-real", with({"m_szLowerBound", "m_szUpperBound"})},
      {"label", common},
  };
  vtxtest::RepositorySideClient inspector(server_->url());
  auto parameters = inspector.find(kModelPath + "/Parameters");
  ASSERT_NE(parameters, nullptr);
  Names expectedChildren;
  for (const Case& c : cases) expectedChildren.push_back(c.parameter);
  EXPECT_EQ(parameters->getChildNames(), expectedChildren);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    auto folder = inspector.find(kModelPath + "/Parameters/" + c.parameter);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->getPropertyNames(), c.properties);
    EXPECT_EQ(folder->getStringProperty("m_szDefaultValue"), "42");
    EXPECT_EQ(folder->getStringProperty("m_szDimensionality"), "0,0,0,1");
  }

  auto temperature = inspector.find(kModelPath + "/Parameters/temperature");
  EXPECT_EQ(temperature->getStringProperty("m_szLowerBound"), "250.5");
  EXPECT_EQ(temperature->getStringProperty("m_szUpperBound"), "900");
  auto scheme = inspector.find(kModelPath + "/Parameters/scheme");
  EXPECT_EQ(scheme->getStringProperty("m_iNrOptions"), "3");
  // Option text containing "/" and "=" is stored verbatim.
  EXPECT_EQ(scheme->getStringArrayProperty("m_aszOptions"), (Names{"upwind", "central", "mixed/case=2"}));
  auto emptyChoice = inspector.find(kModelPath + "/Parameters/empty-choice");
  EXPECT_EQ(emptyChoice->getStringProperty("m_iNrOptions"), "0");
  auto noBounds = inspector.find(kModelPath + "/Parameters/no-bounds-real");
  EXPECT_EQ(noBounds->getStringProperty("m_szLowerBound"), "");
}

// The description and ports are changed before the second upload, yet kModelExists is returned and
// the stored folder still shows the first upload.
TEST_F(ModelUpload, ASecondUploadOfTheSameNameChangesNothing) {
  auto model = vtxtest::sampleModel();
  ASSERT_EQ(database_->uploadModel("Separators", "Flash", model.get()), VTX_120::result::kDone);
  model->setDescription("changed");
  model->setPorts(1, CVTXPort::newArray(1));
  EXPECT_EQ(database_->uploadModel("Separators", "Flash", model.get()), VTX_120::result::kModelExists);

  vtxtest::RepositorySideClient inspector(server_->url());
  EXPECT_EQ(inspector.find(kModelPath)->getStringProperty("m_szDescription"), "Adiabatic flash, 2 phases");
  EXPECT_EQ(inspector.find(kModelPath + "/Ports")->getChildNames(), (Names{"feed", "vapour"}));
  // The same name in another type is another model.
  EXPECT_EQ(database_->uploadModel("Separators", "Decanter", model.get()), VTX_120::result::kDone);
}

TEST_F(ModelUpload, AnEmptyModelGetsEmptyFolders) {
  vtxtest::ModelRecord model(CVTXModel::newObject());
  model->setName("bare");
  // Only the category exists beforehand; the upload creates the type "Any" under it.
  ASSERT_EQ(database_->addCategory("Misc"), VTX_120::result::kDone);
  EXPECT_EQ(database_->uploadModel("Misc", "Any", model.get()), VTX_120::result::kDone);

  vtxtest::RepositorySideClient inspector(server_->url());
  const std::string path = "/Repository/queltdb/Misc/Any/bare";
  // A model with nothing but a name still gets all three subfolders, each with no children, and a
  // port count of "0".
  for (const char* folder : {"Ports", "Parameters", "Solvers"}) {
    SCOPED_TRACE(folder);
    auto found = inspector.find(path + "/" + folder);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->getChildNames().empty());
  }
  EXPECT_EQ(inspector.find(path)->getStringProperty("m_iNrPorts"), "0");
}

TEST_F(ModelUpload, FailureCodes) {
  auto model = vtxtest::sampleModel();
  // A null category or a null type both give kCategoryNotCreated; a null model gives
  // kModelNotCreated.
  EXPECT_EQ(database_->uploadModel(nullptr, "Flash", model.get()), VTX_120::result::kCategoryNotCreated);
  EXPECT_EQ(database_->uploadModel("Separators", nullptr, model.get()), VTX_120::result::kCategoryNotCreated);
  EXPECT_EQ(database_->uploadModel("Separators", "Flash", nullptr), VTX_120::result::kModelNotCreated);

  // A category that the service cannot create ends the upload with 2.
  vtxtest::RepositorySideClient inspector(server_->url());
  // Deleting the root needs administrator rights; with the root gone, creating the category fails.
  ASSERT_TRUE(inspector.loginAsAdministrator());
  ASSERT_TRUE(inspector.client().deleteObject("/Repository/queltdb"));
  EXPECT_EQ(database_->uploadModel("Separators", "Flash", model.get()), VTX_120::result::kCategoryNotCreated);
  // The failed upload does not recreate the root.
  EXPECT_FALSE(inspector.exists("/Repository/queltdb"));
}

}  // namespace
