/*
 * Holds one service model object on the heap, apart from the runtime's per-call memory, so it
 * survives the release guard of the call that produced it. Getters and setters work directly on
 * the held object. Properties live in variant maps keyed by name: they are read back through the
 * PropertyDecoding rules and written as text-type variants. Nothing reaches the service until
 * create() sends the whole object in one createModelObject request.
 */
#include "repository/RepositoryObject.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "repository/PropertyDecoding.h"
#include "repository/ReleaseAfterCall.h"

namespace VTX_120 {

namespace {

// Every value this library writes is of the service's text type.
constexpr int kTextItemType = 5;
// declareUserProperty writes this text under each declared name in the dynamic property map.
constexpr char kUserPropertyDeclaration[] = "User Specified Properties";

// Returns the first entry whose key equals name; a NULL map or no match gives NULL.
const ns2__SoapVariantMapItem* findEntry(const ns2__SoapVariantMap* map, const std::string& name) {
  if (!map) return nullptr;
  for (const ns2__SoapVariantMapItem& entry : map->item)
    if (entry.key == name) return &entry;
  return nullptr;
}

// The value of the first entry named name, made (with the map and the entry)
// when missing. The new entry goes at the end of the map.
ns2__SoapVariant& valueToWrite(ns2__SoapVariantMap*& map, const std::string& name) {
  if (!map) map = new ns2__SoapVariantMap();
  ns2__SoapVariantMapItem* entry = nullptr;
  for (ns2__SoapVariantMapItem& candidate : map->item) {
    if (candidate.key == name) {
      entry = &candidate;
      break;
    }
  }
  if (!entry) {
    map->item.emplace_back();
    entry = &map->item.back();
    entry->key = name;
  }
  // An entry may lack its variant, so one is made before returning.
  if (!entry->item) entry->item = new ns2__SoapVariant();
  return *entry->item;
}

// Replaces all items with the one value and clears itemList, so a former list becomes a single
// value.
void writeSingle(ns2__SoapVariantMap*& map, const std::string& name, const std::string& value) {
  ns2__SoapVariant& variant = valueToWrite(map, name);
  variant.itemType = kTextItemType;
  variant.itemList = false;
  variant.item.assign(1, value);
}

}  // namespace

void RepositoryObject::SoapObjectDeleter::operator()(ns2__SoapModelObject* object) const {
  // soap_del releases what the members point to (maps, variants), not the
  // object itself.
  soap_del_ns2__SoapModelObject(object);
  delete object;
}

// A new object starts with three empty maps. Its proxy may be NULL, in which case create() answers
// empty.
RepositoryObject::RepositoryObject(OstrellBinding* proxy)
    : object_(new ns2__SoapModelObject()), proxy_(proxy) {
  object_->children = new ns2__SoapVariantMap();
  object_->properties = new ns2__SoapVariantMap();
  object_->dynProperties = new ns2__SoapVariantMap();
}

RepositoryObject::RepositoryObject(OstrellBinding* proxy, const ns2__SoapModelObject& source)
    : object_(soap_dup_ns2__SoapModelObject(nullptr, nullptr, &source)), proxy_(proxy) {
  if (!object_) throw std::bad_alloc();
}

RepositoryObject::~RepositoryObject() = default;

std::string RepositoryObject::getName() const { return object_->name; }
std::string RepositoryObject::getParent() const { return object_->parent; }
std::string RepositoryObject::getPath() const { return object_->path; }
std::string RepositoryObject::getTypeName() const { return object_->typeName; }
void RepositoryObject::setName(const std::string& name) { object_->name = name; }
void RepositoryObject::setParent(const std::string& parent) { object_->parent = parent; }
void RepositoryObject::setPath(const std::string& path) { object_->path = path; }
void RepositoryObject::setTypeName(const std::string& typeName) { object_->typeName = typeName; }

std::vector<std::string> RepositoryObject::getChildNames() const { return object_->childNames; }
void RepositoryObject::setChildNames(const std::vector<std::string>& childNames) {
  object_->childNames = childNames;
}

std::string RepositoryObject::create() {
  if (!proxy_) return std::string();
  std::string answer;
  ReleaseAfterCall release(proxy_);
  if (proxy_->createModelObject(object_.get(), answer) != SOAP_OK) {
    // A failed call prints the SOAP fault to stderr and answers empty.
    proxy_->soap_print_fault(stderr);
    return std::string();
  }
  return answer;
}

std::vector<std::string> RepositoryObject::getPropertyNames() const {
  std::vector<std::string> names;
  if (object_->properties) {
    names.reserve(object_->properties->item.size());
    for (const ns2__SoapVariantMapItem& entry : object_->properties->item) names.push_back(entry.key);
  }
  return names;
}

std::string RepositoryObject::getStringProperty(const std::string& name) const {
  const ns2__SoapVariantMapItem* entry = findEntry(object_->properties, name);
  // A missing entry, variant or item reads as empty; otherwise only the first item is decoded, so
  // "a+b%2Fc" reads as "a b/c".
  if (!entry || !entry->item || entry->item->item.empty()) return std::string();
  return decodePropertyValue(entry->item->item.front());
}

long RepositoryObject::getIntProperty(const std::string& name) const {
  const std::string text = getStringProperty(name);
  // strtol reads leading digits, so "12kg" gives 12, and a missing property or non-numeric text
  // gives 0.
  return std::strtol(text.c_str(), nullptr, 10);
}

std::vector<std::string> RepositoryObject::getStringArrayProperty(const std::string& name) const {
  std::vector<std::string> values;
  const ns2__SoapVariantMapItem* entry = findEntry(object_->properties, name);
  if (!entry || !entry->item) return values;
  values.reserve(entry->item->item.size());
  // Each item is decoded by the list rule, so a single-valued property reads as a one-element
  // list.
  for (const std::string& raw : entry->item->item) values.push_back(decodePropertyListItem(raw));
  return values;
}

void RepositoryObject::setStringProperty(const std::string& name, const std::string& value) {
  writeSingle(object_->properties, name, value);
}

void RepositoryObject::setIntProperty(const std::string& name, long value) {
  // 32 bytes hold any long in decimal with sign and NUL; for example, -42 is stored as the text
  // "-42".
  char text[32];
  std::snprintf(text, sizeof text, "%ld", value);
  writeSingle(object_->properties, name, text);
}

void RepositoryObject::setStringArrayProperty(const std::string& name,
                                              const std::vector<std::string>& values) {
  ns2__SoapVariant& variant = valueToWrite(object_->properties, name);
  variant.itemType = kTextItemType;
  variant.itemList = true;
  // An empty values vector still leaves the entry, with no items, which getStringProperty reads as
  // empty.
  variant.item = values;
}

void RepositoryObject::declareUserProperty(const std::string& name) {
  writeSingle(object_->dynProperties, name, kUserPropertyDeclaration);
}

}  // namespace VTX_120
