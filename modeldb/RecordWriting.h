// Writing records as folders with properties, shared by the model upload and
// the solver import: the text lists of a record and the port folder, which
// both store alike.
//
// Each writer makes a new folder object through the client, declares and
// sets its properties, creates it and answers the service's answer: the new
// folder's path, or empty when nothing was created. Stateless; not
// thread-safe.
#ifndef VTX_MODELDB_RECORDWRITING_H
#define VTX_MODELDB_RECORDWRITING_H

#include <string>
#include <vector>

class CVTXModel;
class CVTXParameter;
class CVTXPort;

namespace VTX_120 {

class RepositoryClient;

// The count is asked again before each item, as a record may answer
// differently once its list is read.
std::vector<std::string> componentsOf(const CVTXModel& model);
std::vector<std::string> sortedModelComponentsOf(const CVTXModel& model);
std::vector<std::string> optionsOf(const CVTXParameter& parameter);
std::vector<std::string> surfaceNamesOf(const CVTXModel& model);

// m_szName, m_szDescription, m_szType, m_szDirection, declared then set.
std::string writePort(RepositoryClient& client, const std::string& parent, const CVTXPort& port);

}  // namespace VTX_120

#endif
