// A model record for the tests and benchmarks: three components, two
// ports, and one parameter of each kind the database treats differently.
#ifndef VTX_TESTS_SUPPORT_SAMPLEMODEL_H
#define VTX_TESTS_SUPPORT_SAMPLEMODEL_H

#include <memory>
#include <string>
#include <vector>

#include <vtxdb/VTXObjects.h>

namespace vtxtest {

// Values for one sample parameter. The bounds are kept as text and may be empty.
struct ParameterSample {
  std::string name, type, lower, upper;
  std::vector<std::string> options;
};

// Built on the first call; every caller then shares the same vector through the returned
// reference.
inline const std::vector<ParameterSample>& sampleParameters() {
  // Covers an option type with options (one holding "/" and "="), one without options, a
  // lower-case type name, a real without bounds, and a type that is not one of the CAPE names.
  static const std::vector<ParameterSample> samples = {
      {"temperature", "CAPE_REAL", "250.5", "900", {}},
      {"stages", "CAPE_INT", "1", "40", {}},
      {"scheme", "CAPE_OPTION", "ignored-lower", "ignored-upper", {"upwind", "central", "mixed/case=2"}},
      {"empty-choice", "CAPE_OPTION", "", "", {}},
      {"lower-case-real", "cape_real", "0", "1", {}},
      {"no-bounds-real", "CAPE_REAL", "", "", {}},
      {"label", "TEXT", "x", "y", {}},
  };
  return samples;
}

// The deleter makes ModelRecord return the record through CVTXModel::releaseObject instead of
// delete.
struct ReleaseRecord {
  void operator()(CVTXModel* model) const { CVTXModel::releaseObject(model); }
};
using ModelRecord = std::unique_ptr<CVTXModel, ReleaseRecord>;

// Every parameter gets default "42", mode "input" and dimensionality "0,0,0,1"; only name, type,
// bounds and options differ between them.
inline ModelRecord sampleModel(const std::string& name = "flash-drum") {
  ModelRecord model(CVTXModel::newObject());
  model->setName(name.c_str());
  model->setDescription("Adiabatic flash, 2 phases");
  model->setNrComponents(3);
  model->setComponent(0, "water");
  model->setComponent(1, "methanol");
  model->setComponent(2, "ethanol");

  const auto& samples = sampleParameters();
  CVTXParameter* parameters = CVTXParameter::newArray(static_cast<int>(samples.size()));
  for (size_t i = 0; i < samples.size(); ++i) {
    CVTXParameter& p = parameters[i];
    p.setName(samples[i].name.c_str());
    p.setDescription(("about " + samples[i].name).c_str());
    p.setType(samples[i].type.c_str());
    p.setMode("input");
    p.setDimensionality("0,0,0,1");
    p.setDefaultValue("42");
    p.setLowerBound(samples[i].lower.c_str());
    p.setUpperBound(samples[i].upper.c_str());
    p.setNrOptions(static_cast<int>(samples[i].options.size()));
    // Option k is written at index k, after the count has been set.
    for (size_t k = 0; k < samples[i].options.size(); ++k) p.setOption(static_cast<int>(k), samples[i].options[k].c_str());
  }
  model->setParameters(static_cast<int>(samples.size()), parameters);

  // The two ports differ in direction: feed is "in", vapour is "out".
  CVTXPort* ports = CVTXPort::newArray(2);
  ports[0].setName("feed");
  ports[0].setDescription("liquid feed");
  ports[0].setType("material");
  ports[0].setDirection("in");
  ports[1].setName("vapour");
  ports[1].setDescription("top product");
  ports[1].setType("material");
  ports[1].setDirection("out");
  model->setPorts(2, ports);

  // Two solver records: the upload counts them but writes none.
  model->setSolvers(2, CVTXModel::newArray(2));
  return model;
}

}  // namespace vtxtest

#endif
