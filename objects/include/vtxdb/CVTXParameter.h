// CVTXParameter: one parameter of a model or solver record: its texts (name,
// description, value type such as "CAPE_REAL", mode, dimensionality, default
// value, bounds, restriction list) and, for option parameters, the list of
// option texts.
//
// Ownership: getters return text owned by the record (never null; an unset
// text or an index outside the list reads as empty), valid until the field is
// next changed or the record dies. Setters copy; a null argument is read as an
// empty text. Arrays from newArray() are released with releaseArray() unless
// they were handed to a CVTXModel, which then owns them.
//
// Not thread-safe: one thread at a time per record.
#ifndef VTXDB_CVTXPARAMETER_H
#define VTXDB_CVTXPARAMETER_H

#include <string>
#include <vector>

#include "VTXObjectsExport.h"

class VTX_OBJECTS_API CVTXParameter {
 public:
  CVTXParameter();
  ~CVTXParameter();
  CVTXParameter(const CVTXParameter&);
  CVTXParameter& operator=(const CVTXParameter&);

  // n empty parameters in one contiguous block; n <= 0 gives null.
  static CVTXParameter* newArray(int n);
  // Releases a block made by newArray(); null is allowed.
  static void releaseArray(CVTXParameter* array);

  const char* getName() const;
  void setName(const char* text);
  const char* getDescription() const;
  void setDescription(const char* text);
  const char* getType() const;
  void setType(const char* text);
  const char* getMode() const;
  void setMode(const char* text);
  const char* getDimensionality() const;
  void setDimensionality(const char* text);
  const char* getDefaultValue() const;
  void setDefaultValue(const char* text);
  const char* getLowerBound() const;
  void setLowerBound(const char* text);
  const char* getUpperBound() const;
  void setUpperBound(const char* text);
  const char* getRestrictedToList() const;
  void setRestrictedToList(const char* text);

  int getNrOptions() const;
  // Resizes the option list to n (negative counts as 0); kept options stay,
  // new ones are empty.
  void setNrOptions(int n);
  const char* getOption(int index) const;
  // Ignored when index is outside the list.
  void setOption(int index, const char* text);

 private:
  std::string m_szName;
  std::string m_szDescription;
  std::string m_szType;
  std::string m_szMode;
  std::string m_szDimensionality;
  std::string m_szDefaultValue;
  std::string m_szLowerBound;
  std::string m_szUpperBound;
  std::string m_szRestrictedToList;
  std::vector<std::string> m_aszOptions;
};

#endif
