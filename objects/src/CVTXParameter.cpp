/*
 * Implements the parameter record. Each text field is a std::string member set through copyText,
 * so a null argument stores an empty text. Getters return that member's c_str(), valid until the
 * field is next set. The option list is a vector handled by the TextList helpers: resizing keeps
 * existing options, an index outside the list reads as "", and writes there are dropped. Copying
 * is member-wise, so a copied parameter holds its own options.
 */
#include "vtxdb/CVTXParameter.h"

#include "TextList.h"

using vtxobjects::copyText;

CVTXParameter::CVTXParameter() = default;
CVTXParameter::~CVTXParameter() = default;
CVTXParameter::CVTXParameter(const CVTXParameter&) = default;
CVTXParameter& CVTXParameter::operator=(const CVTXParameter&) = default;

// Returns null for n <= 0. The block is released with releaseArray (delete[]) unless it was handed
// to a CVTXModel through setParameters.
CVTXParameter* CVTXParameter::newArray(int n) {
  return n > 0 ? new CVTXParameter[static_cast<size_t>(n)] : nullptr;
}
void CVTXParameter::releaseArray(CVTXParameter* array) { delete[] array; }

const char* CVTXParameter::getName() const { return m_szName.c_str(); }
void CVTXParameter::setName(const char* text) { m_szName = copyText(text); }
const char* CVTXParameter::getDescription() const { return m_szDescription.c_str(); }
void CVTXParameter::setDescription(const char* text) { m_szDescription = copyText(text); }
const char* CVTXParameter::getType() const { return m_szType.c_str(); }
void CVTXParameter::setType(const char* text) { m_szType = copyText(text); }
const char* CVTXParameter::getMode() const { return m_szMode.c_str(); }
void CVTXParameter::setMode(const char* text) { m_szMode = copyText(text); }
const char* CVTXParameter::getDimensionality() const { return m_szDimensionality.c_str(); }
void CVTXParameter::setDimensionality(const char* text) { m_szDimensionality = copyText(text); }
const char* CVTXParameter::getDefaultValue() const { return m_szDefaultValue.c_str(); }
void CVTXParameter::setDefaultValue(const char* text) { m_szDefaultValue = copyText(text); }
const char* CVTXParameter::getLowerBound() const { return m_szLowerBound.c_str(); }
void CVTXParameter::setLowerBound(const char* text) { m_szLowerBound = copyText(text); }
const char* CVTXParameter::getUpperBound() const { return m_szUpperBound.c_str(); }
void CVTXParameter::setUpperBound(const char* text) { m_szUpperBound = copyText(text); }
const char* CVTXParameter::getRestrictedToList() const { return m_szRestrictedToList.c_str(); }
void CVTXParameter::setRestrictedToList(const char* text) { m_szRestrictedToList = copyText(text); }

int CVTXParameter::getNrOptions() const { return vtxobjects::countOf(m_aszOptions); }
// Call this before setOption, which ignores indices not yet in the list. With 2 options,
// setOption(2, "x") does nothing until setNrOptions(3).
void CVTXParameter::setNrOptions(int n) { vtxobjects::resizeList(m_aszOptions, n); }
const char* CVTXParameter::getOption(int index) const { return vtxobjects::itemAt(m_aszOptions, index); }
void CVTXParameter::setOption(int index, const char* text) {
  vtxobjects::setItemAt(m_aszOptions, index, text);
}
