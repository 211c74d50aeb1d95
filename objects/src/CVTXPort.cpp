/*
 * Implements the port record as four std::string fields with member-wise copying. Setters copy
 * through copyText, storing an empty text for null, and getters return c_str(), valid until that
 * field is next set.
 */
#include "vtxdb/CVTXPort.h"

#include "TextList.h"

using vtxobjects::copyText;

CVTXPort::CVTXPort() = default;
CVTXPort::~CVTXPort() = default;
CVTXPort::CVTXPort(const CVTXPort&) = default;
CVTXPort& CVTXPort::operator=(const CVTXPort&) = default;

// Returns null for n <= 0. The block is released with delete[] through releaseArray unless a
// CVTXModel took it over.
CVTXPort* CVTXPort::newArray(int n) { return n > 0 ? new CVTXPort[static_cast<size_t>(n)] : nullptr; }
void CVTXPort::releaseArray(CVTXPort* array) { delete[] array; }

const char* CVTXPort::getName() const { return m_szName.c_str(); }
void CVTXPort::setName(const char* text) { m_szName = copyText(text); }
const char* CVTXPort::getDescription() const { return m_szDescription.c_str(); }
void CVTXPort::setDescription(const char* text) { m_szDescription = copyText(text); }
const char* CVTXPort::getType() const { return m_szType.c_str(); }
void CVTXPort::setType(const char* text) { m_szType = copyText(text); }
const char* CVTXPort::getDirection() const { return m_szDirection.c_str(); }
void CVTXPort::setDirection(const char* text) { m_szDirection = copyText(text); }
