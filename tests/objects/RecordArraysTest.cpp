// Arrays of parameters, ports and solvers handed to a model record: the record
// takes them over, reports the count it was given and copies them deeply.
// Ownership faults (double release, leaks) show under the sanitizer build.
#include <string>

#include <gtest/gtest.h>

#include <vtxdb/VTXObjects.h>

namespace {

CVTXModel* modelWithOneOfEach() {
  CVTXModel* model = CVTXModel::newObject();
  model->setName("reactor");
  CVTXParameter* parameters = CVTXParameter::newArray(2);
  parameters[0].setName("T");
  parameters[1].setName("mode");
  parameters[1].setNrOptions(1);
  parameters[1].setOption(0, "fast");
  model->setParameters(2, parameters);
  CVTXPort* ports = CVTXPort::newArray(1);
  ports[0].setName("feed");
  model->setPorts(1, ports);
  CVTXModel* solvers = CVTXModel::newArray(1);
  solvers[0].setName("fluent");
  CVTXParameter* solverParameters = CVTXParameter::newArray(1);
  solverParameters[0].setName("file-system");
  solvers[0].setParameters(1, solverParameters);
  model->setSolvers(1, solvers);
  return model;
}

TEST(RecordArrays, EmptyRecordHasNoArrays) {
  CVTXModel model;
  EXPECT_EQ(model.getNrParameters(), 0);
  EXPECT_EQ(model.getParameters(), nullptr);
  EXPECT_EQ(model.getNrPorts(), 0);
  EXPECT_EQ(model.getPorts(), nullptr);
  EXPECT_EQ(model.getNrSolvers(), 0);
  EXPECT_EQ(model.getSolvers(), nullptr);
  EXPECT_EQ(CVTXParameter::newArray(0), nullptr);
  EXPECT_EQ(CVTXModel::newArray(-1), nullptr);
}

TEST(RecordArrays, HandedOverArraysAreReadInPlaceAndReplaced) {
  CVTXModel* model = modelWithOneOfEach();
  const CVTXModel& view = *model;
  ASSERT_EQ(view.getNrParameters(), 2);
  EXPECT_STREQ(view.getParameters()[1].getOption(0), "fast");
  ASSERT_EQ(view.getNrSolvers(), 1);
  EXPECT_STREQ(view.getSolvers()[0].getParameters()[0].getName(), "file-system");

  // Replacing an array releases the old one; the new count is what is read.
  CVTXPort* ports = CVTXPort::newArray(3);
  ports[2].setName("product");
  model->setPorts(3, ports);
  ASSERT_EQ(model->getNrPorts(), 3);
  EXPECT_EQ(model->getPorts(), ports);
  EXPECT_STREQ(model->getPorts()[2].getName(), "product");

  // Handing back the array already held only corrects the count.
  model->setPorts(2, ports);
  EXPECT_EQ(model->getNrPorts(), 2);
  EXPECT_STREQ(model->getPorts()[0].getName(), "");

  // A null array means no elements whatever count comes with it.
  model->setParameters(5, nullptr);
  EXPECT_EQ(model->getNrParameters(), 0);
  EXPECT_EQ(model->getParameters(), nullptr);
  CVTXModel::releaseObject(model);
}

TEST(RecordArrays, CopyIsDeepAndIndependent) {
  CVTXModel* original = modelWithOneOfEach();
  CVTXModel copy(*original);
  copy.getParameters()[1].setOption(0, "slow");
  copy.getSolvers()[0].getParameters()[0].setName("changed");
  EXPECT_NE(copy.getParameters(), original->getParameters());
  EXPECT_STREQ(original->getParameters()[1].getOption(0), "fast");
  EXPECT_STREQ(original->getSolvers()[0].getParameters()[0].getName(), "file-system");

  CVTXModel assigned;
  assigned.setPorts(1, CVTXPort::newArray(1));
  assigned = copy;
  // The original dies first: what was copied out must not depend on it.
  CVTXModel::releaseObject(original);
  EXPECT_STREQ(assigned.getName(), "reactor");
  ASSERT_EQ(assigned.getNrSolvers(), 1);
  EXPECT_STREQ(assigned.getSolvers()[0].getParameters()[0].getName(), "changed");
  ASSERT_EQ(assigned.getNrPorts(), 1);
  EXPECT_STREQ(assigned.getPorts()[0].getName(), "feed");
}

}  // namespace
