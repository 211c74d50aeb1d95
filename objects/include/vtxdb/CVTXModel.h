// CVTXModel: a model record or a solver record. It holds the texts of the
// model (name, description, command, local directory, grid texts), its
// component lists, its named surfaces with their own grid texts, and the
// arrays of its parameters, ports and solvers.
//
// Ownership:
// - Getters return text owned by the record, never null: an unset text or an
//   index outside a list reads as empty. The text stays valid until that
//   field is next changed or the record dies.
// - Setters copy their text; a null argument is read as an empty text.
// - setParameters/setPorts/setSolvers take over an array made by newArray()
//   of the element class: the record releases it when it is replaced or the
//   record dies, and the caller never releases it. The count handed over is
//   what getNr...() reports; it must not exceed the array's length.
// - newObject() and newArray() records are released with releaseObject() and
//   releaseArray() (or plain delete / delete[]); records that were handed to
//   another record belong to that record.
// - Copying a record copies everything it holds, arrays included.
//
// Not thread-safe: one thread at a time per record.
#ifndef VTXDB_CVTXMODEL_H
#define VTXDB_CVTXMODEL_H

#include <memory>
#include <string>
#include <vector>

#include "CVTXParameter.h"
#include "CVTXPort.h"
#include "VTXObjectsExport.h"

class VTX_OBJECTS_API CVTXModel {
 public:
  CVTXModel();
  ~CVTXModel();
  CVTXModel(const CVTXModel&);
  CVTXModel& operator=(const CVTXModel&);
  CVTXModel(CVTXModel&&) noexcept;
  CVTXModel& operator=(CVTXModel&&) noexcept;

  // One empty record.
  static CVTXModel* newObject();
  // n empty records in one contiguous block; n <= 0 gives null.
  static CVTXModel* newArray(int n);
  // Release what newObject() / newArray() made; null is allowed.
  static void releaseObject(CVTXModel* model);
  static void releaseArray(CVTXModel* array);

  const char* getName() const;
  void setName(const char* text);
  const char* getDescription() const;
  void setDescription(const char* text);
  const char* getCommand() const;
  void setCommand(const char* text);
  // Local directory holding a solver's input files.
  const char* getLocalDir() const;
  void setLocalDir(const char* text);

  // Component list (the model's species). setNr... resizes the list to n
  // (negative counts as 0): kept items stay, new items are empty.
  int getNrComponents() const;
  void setNrComponents(int n);
  const char* getComponent(int index) const;
  void setComponent(int index, const char* text);  // ignored outside the list

  // A solver's ordering of the model's components.
  int getNrSortedModelComponents() const;
  void setNrSortedModelComponents(int n);
  const char* getSortedModelComponent(int index) const;
  void setSortedModelComponent(int index, const char* text);  // ignored outside

  // Parameters, ports, solvers: first element of a contiguous array of
  // getNr...() records, or null when there are none.
  int getNrParameters() const;
  CVTXParameter* getParameters();
  const CVTXParameter* getParameters() const;
  void setParameters(int n, CVTXParameter* array);

  int getNrPorts() const;
  CVTXPort* getPorts();
  const CVTXPort* getPorts() const;
  void setPorts(int n, CVTXPort* array);

  int getNrSolvers() const;
  CVTXModel* getSolvers();
  const CVTXModel* getSolvers() const;
  void setSolvers(int n, CVTXModel* array);

  // Named surfaces of a solver's grid, in the order they were added.
  int getNrSurfaces() const;
  const char* getSurfaceName(int index) const;
  void addSurface(const char* name);

  // Grid texts of the whole grid (no index) and of one surface (by index;
  // setters ignore an index outside the surface list).
  const char* getGridConnectivity() const;
  const char* getGridConnectivity(int surface) const;
  void setGridConnectivity(const char* text);
  void setGridConnectivity(int surface, const char* text);
  const char* getNodePositions() const;
  const char* getNodePositions(int surface) const;
  void setNodePositions(const char* text);
  void setNodePositions(int surface, const char* text);

 private:
  struct Surface {
    std::string name;
    std::string gridConnectivity;
    std::string nodePositions;
  };

  std::string m_szName;
  std::string m_szDescription;
  std::string m_szCommand;
  std::string m_szLocalDir;
  std::string m_szGridConnectivity;
  std::string m_szNodePositions;
  std::vector<std::string> m_aszComponents;
  std::vector<std::string> m_aszSortedModelComponents;
  std::vector<Surface> m_surfaces;
  int m_iNrParameters = 0;
  std::unique_ptr<CVTXParameter[]> m_parameters;
  int m_iNrPorts = 0;
  std::unique_ptr<CVTXPort[]> m_ports;
  int m_iNrSolvers = 0;
  std::unique_ptr<CVTXModel[]> m_solvers;
};

#endif
