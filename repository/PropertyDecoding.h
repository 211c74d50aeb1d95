// Decoding of stored property texts.
//
// The repository keeps property values as the text they were written with;
// readers undo a form-style percent encoding. Scalar values and list items
// follow two different rules (see the functions). Both are pure functions,
// safe to call from any thread.
#ifndef VTX_REPOSITORY_PROPERTYDECODING_H
#define VTX_REPOSITORY_PROPERTYDECODING_H

#include <string>

namespace VTX_120 {

// Rule for single values: "+" is a space; "%XY" with XY (hex, either case) one
// of 09, 0A, 0D or 20..2F, 3A..3F becomes that character, any other "%XY" is
// dropped; a "%" without two characters after it ends the text.
std::string decodePropertyValue(const std::string& raw);

// Rule for list items: "+" is a space; "%22" is '"', "%2F" is '/', "%3D" and
// "%3d" are '='; any other "%2?" or "%3?" is dropped; "%" followed by another
// character drops both and keeps the character after them as it is.
std::string decodePropertyListItem(const std::string& raw);

}  // namespace VTX_120

#endif
