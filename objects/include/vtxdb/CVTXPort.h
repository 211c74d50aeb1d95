// CVTXPort: one port of a model or solver record (name, description, port
// type text and direction text).
//
// Ownership: getters return text owned by the record (never null; an unset
// text reads as empty), valid until the next setter on the same field or the
// record's destruction. Setters copy their argument; a null argument is read
// as an empty text. Arrays from newArray() are released with releaseArray()
// unless they were handed to a CVTXModel, which then owns them.
//
// Not thread-safe: one thread at a time per record.
#ifndef VTXDB_CVTXPORT_H
#define VTXDB_CVTXPORT_H

#include <string>

#include "VTXObjectsExport.h"

class VTX_OBJECTS_API CVTXPort {
 public:
  CVTXPort();
  ~CVTXPort();
  CVTXPort(const CVTXPort&);
  CVTXPort& operator=(const CVTXPort&);

  // n empty ports in one contiguous block; n <= 0 gives null.
  static CVTXPort* newArray(int n);
  // Releases a block made by newArray(); null is allowed.
  static void releaseArray(CVTXPort* array);

  const char* getName() const;
  void setName(const char* text);
  const char* getDescription() const;
  void setDescription(const char* text);
  const char* getType() const;
  void setType(const char* text);
  const char* getDirection() const;
  void setDirection(const char* text);

 private:
  std::string m_szName;
  std::string m_szDescription;
  std::string m_szType;
  std::string m_szDirection;
};

#endif
