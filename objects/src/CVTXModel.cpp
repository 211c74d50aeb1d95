/*
 * Implements the model and solver record. Texts are std::string members filled through copyText,
 * so a null argument stores an empty text, and the component lists go through the TextList
 * helpers. The parameter, port and solver arrays each live in a unique_ptr<T[]> slot paired with a
 * count. The setters pass them to adoptArray, after which the record owns them. Copying duplicates
 * each owned array element by element through copyArray, and copy assignment builds the whole copy
 * before moving it in. Each surface keeps its own pair of grid texts, addressed by index.
 */
#include "vtxdb/CVTXModel.h"

#include "TextList.h"

using vtxobjects::copyText;

namespace {

// Copies the first n elements of an owned array into a new array of n.
template <typename T>
std::unique_ptr<T[]> copyArray(const std::unique_ptr<T[]>& from, int n) {
  // A null source or a count of zero or less gives null, which the copy constructor pairs with a
  // count of 0. Only the first n elements are read, so n must not exceed the source's length: a
  // source of 3 ports with n = 2 copies the first two.
  if (!from || n <= 0) return nullptr;
  std::unique_ptr<T[]> to(new T[static_cast<size_t>(n)]);
  for (int i = 0; i < n; ++i) to[i] = from[i];
  return to;
}

// Takes an array over; handing back the array already held only changes the
// count, so the host may correct a count without losing the array.
template <typename T>
void adoptArray(std::unique_ptr<T[]>& slot, int& count, int n, T* array) {
  // Resetting the slot with the pointer it already holds would delete[] that array while still
  // keeping it. Handing the same array back therefore only changes the count: after setPorts(5,
  // a), setPorts(2, getPorts()) keeps a and reports 2.
  if (array != slot.get()) slot.reset(array);
  // A null array or n <= 0 gives count 0, even when a non-null array stays owned. For example,
  // setPorts(0, a) keeps a, but getPorts() then returns null because the getters check the count.
  count = (array != nullptr && n > 0) ? n : 0;
}

}  // namespace

CVTXModel::CVTXModel() = default;
CVTXModel::~CVTXModel() = default;
CVTXModel::CVTXModel(CVTXModel&&) noexcept = default;
CVTXModel& CVTXModel::operator=(CVTXModel&&) noexcept = default;

CVTXModel::CVTXModel(const CVTXModel& other)
    : m_szName(other.m_szName),
      m_szDescription(other.m_szDescription),
      m_szCommand(other.m_szCommand),
      m_szLocalDir(other.m_szLocalDir),
      m_szGridConnectivity(other.m_szGridConnectivity),
      m_szNodePositions(other.m_szNodePositions),
      m_aszComponents(other.m_aszComponents),
      m_aszSortedModelComponents(other.m_aszSortedModelComponents),
      m_surfaces(other.m_surfaces),
      m_iNrParameters(other.m_parameters ? other.m_iNrParameters : 0),
      m_parameters(copyArray(other.m_parameters, other.m_iNrParameters)),
      m_iNrPorts(other.m_ports ? other.m_iNrPorts : 0),
      m_ports(copyArray(other.m_ports, other.m_iNrPorts)),
      m_iNrSolvers(other.m_solvers ? other.m_iNrSolvers : 0),
      m_solvers(copyArray(other.m_solvers, other.m_iNrSolvers)) {}

CVTXModel& CVTXModel::operator=(const CVTXModel& other) {
  if (this != &other) {
    // The full copy is made first and then moved in by the noexcept move assignment. If copying
    // throws, this record is left exactly as it was.
    CVTXModel copy(other);
    *this = std::move(copy);
  }
  return *this;
}

CVTXModel* CVTXModel::newObject() { return new CVTXModel(); }
// Blocks from newArray must go back through releaseArray (delete[]). Single records from newObject
// go back through releaseObject (delete).
CVTXModel* CVTXModel::newArray(int n) { return n > 0 ? new CVTXModel[static_cast<size_t>(n)] : nullptr; }
void CVTXModel::releaseObject(CVTXModel* model) { delete model; }
void CVTXModel::releaseArray(CVTXModel* array) { delete[] array; }

const char* CVTXModel::getName() const { return m_szName.c_str(); }
void CVTXModel::setName(const char* text) { m_szName = copyText(text); }
const char* CVTXModel::getDescription() const { return m_szDescription.c_str(); }
void CVTXModel::setDescription(const char* text) { m_szDescription = copyText(text); }
const char* CVTXModel::getCommand() const { return m_szCommand.c_str(); }
void CVTXModel::setCommand(const char* text) { m_szCommand = copyText(text); }
const char* CVTXModel::getLocalDir() const { return m_szLocalDir.c_str(); }
void CVTXModel::setLocalDir(const char* text) { m_szLocalDir = copyText(text); }

// resizeList treats a negative count as 0. itemAt returns "" for any index outside the list, and
// setItemAt drops such writes.
int CVTXModel::getNrComponents() const { return vtxobjects::countOf(m_aszComponents); }
void CVTXModel::setNrComponents(int n) { vtxobjects::resizeList(m_aszComponents, n); }
const char* CVTXModel::getComponent(int index) const { return vtxobjects::itemAt(m_aszComponents, index); }
void CVTXModel::setComponent(int index, const char* text) {
  vtxobjects::setItemAt(m_aszComponents, index, text);
}

int CVTXModel::getNrSortedModelComponents() const { return vtxobjects::countOf(m_aszSortedModelComponents); }
void CVTXModel::setNrSortedModelComponents(int n) { vtxobjects::resizeList(m_aszSortedModelComponents, n); }
const char* CVTXModel::getSortedModelComponent(int index) const {
  return vtxobjects::itemAt(m_aszSortedModelComponents, index);
}
void CVTXModel::setSortedModelComponent(int index, const char* text) {
  vtxobjects::setItemAt(m_aszSortedModelComponents, index, text);
}

int CVTXModel::getNrParameters() const { return m_iNrParameters; }
// Returns null whenever the count is 0, even if adoptArray left an array owned. Loop on
// getNrParameters() rather than testing the pointer.
CVTXParameter* CVTXModel::getParameters() { return m_iNrParameters > 0 ? m_parameters.get() : nullptr; }
const CVTXParameter* CVTXModel::getParameters() const {
  return m_iNrParameters > 0 ? m_parameters.get() : nullptr;
}
void CVTXModel::setParameters(int n, CVTXParameter* array) { adoptArray(m_parameters, m_iNrParameters, n, array); }

int CVTXModel::getNrPorts() const { return m_iNrPorts; }
CVTXPort* CVTXModel::getPorts() { return m_iNrPorts > 0 ? m_ports.get() : nullptr; }
const CVTXPort* CVTXModel::getPorts() const { return m_iNrPorts > 0 ? m_ports.get() : nullptr; }
void CVTXModel::setPorts(int n, CVTXPort* array) { adoptArray(m_ports, m_iNrPorts, n, array); }

int CVTXModel::getNrSolvers() const { return m_iNrSolvers; }
CVTXModel* CVTXModel::getSolvers() { return m_iNrSolvers > 0 ? m_solvers.get() : nullptr; }
const CVTXModel* CVTXModel::getSolvers() const { return m_iNrSolvers > 0 ? m_solvers.get() : nullptr; }
void CVTXModel::setSolvers(int n, CVTXModel* array) {
  // A record cannot own itself or the array it lives in.
  if (array == this) return;
  // From here the record frees the array when it is replaced or when the record dies. Solver
  // records can hold solvers of their own, so copying a record copies that whole tree through
  // copyArray.
  adoptArray(m_solvers, m_iNrSolvers, n, array);
}

int CVTXModel::getNrSurfaces() const { return static_cast<int>(m_surfaces.size()); }
const char* CVTXModel::getSurfaceName(int index) const {
  // An index outside the surface list reads as the literal "", which stays valid for the whole
  // run.
  return index >= 0 && index < getNrSurfaces() ? m_surfaces[static_cast<size_t>(index)].name.c_str() : "";
}
// addSurface always appends, even for a name already present, so two surfaces may share a name.
// The new surface's grid texts start empty and are set by index.
void CVTXModel::addSurface(const char* name) { m_surfaces.push_back(Surface{copyText(name), {}, {}}); }

const char* CVTXModel::getGridConnectivity() const { return m_szGridConnectivity.c_str(); }
// The indexed overloads address one surface, while the unindexed ones hold the whole grid's text.
// An index outside the list reads as "".
const char* CVTXModel::getGridConnectivity(int surface) const {
  return surface >= 0 && surface < getNrSurfaces()
             ? m_surfaces[static_cast<size_t>(surface)].gridConnectivity.c_str()
             : "";
}
void CVTXModel::setGridConnectivity(const char* text) { m_szGridConnectivity = copyText(text); }
// Writes to an index not yet made by addSurface are dropped without notice, so add the surface
// before setting its grid texts.
void CVTXModel::setGridConnectivity(int surface, const char* text) {
  if (surface >= 0 && surface < getNrSurfaces())
    m_surfaces[static_cast<size_t>(surface)].gridConnectivity = copyText(text);
}

const char* CVTXModel::getNodePositions() const { return m_szNodePositions.c_str(); }
const char* CVTXModel::getNodePositions(int surface) const {
  return surface >= 0 && surface < getNrSurfaces()
             ? m_surfaces[static_cast<size_t>(surface)].nodePositions.c_str()
             : "";
}
void CVTXModel::setNodePositions(const char* text) { m_szNodePositions = copyText(text); }
void CVTXModel::setNodePositions(int surface, const char* text) {
  if (surface >= 0 && surface < getNrSurfaces())
    m_surfaces[static_cast<size_t>(surface)].nodePositions = copyText(text);
}
