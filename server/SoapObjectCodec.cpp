/*
 * Copies property maps between gSOAP request and response objects and plain PropertyEntry values.
 * It also measures entries by the size rule that the limits use.
 */
#include "SoapObjectCodec.h"

namespace vtxserver {

using namespace VTX_120;

std::vector<PropertyEntry> fromSoapItems(const std::vector<ns2__SoapVariantMapItem>& items) {
  std::vector<PropertyEntry> entries;
  entries.reserve(items.size());
  for (const ns2__SoapVariantMapItem& item : items) {
    PropertyEntry e;
    e.key = item.key;
    // An item without a variant yields an entry with no value; toSoapMap turns such an entry back
    // into an item left as soap_default made it.
    if (item.item) e.value = PropertyValue{item.item->itemType, item.item->itemList, item.item->item};
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<PropertyEntry> fromSoapMap(const ns2__SoapVariantMap* map) {
  return map ? fromSoapItems(map->item) : std::vector<PropertyEntry>{};
}

// Worked example: key "name" with items "a" and "bc" counts 4+32 + 1+32 + 2+32 = 103 bytes. An
// entry without a value counts only its key.
std::uint64_t wireTextBytes(const std::vector<PropertyEntry>& entries) {
  std::uint64_t bytes = 0;
  for (const PropertyEntry& e : entries) {
    bytes += e.key.size() + kWireBytesPerValue;
    if (e.value)
      for (const std::string& item : e.value->items) bytes += item.size() + kWireBytesPerValue;
  }
  return bytes;
}

ns2__SoapVariantMap* toSoapMap(struct soap* soap, const std::vector<PropertyEntry>& entries) {
  ns2__SoapVariantMap* map = soap_new_ns2__SoapVariantMap(soap);
  // A failed allocation becomes bad_alloc, so that guarded answers it with the out-of-memory
  // fault.
  if (!map) throw std::bad_alloc();
  map->item.resize(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ns2__SoapVariantMapItem& out = map->item[i];
    out.soap_default(soap);
    out.key = entries[i].key;
    if (!entries[i].value) continue;
    out.item = soap_new_ns2__SoapVariant(soap);
    if (!out.item) throw std::bad_alloc();
    out.item->itemType = entries[i].value->itemType;
    out.item->itemList = entries[i].value->itemList;
    out.item->item = entries[i].value->items;
  }
  return map;
}

}  // namespace vtxserver
