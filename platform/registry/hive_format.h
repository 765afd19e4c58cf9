// The text form of a hive on disk. After the line "orvella registry 1":
//
//   V<TAB>name<TAB>type<TAB>data   a value of the key named last (the root's
//                                  values come before any K line)
//   K<TAB>path                     a key by its full path, parts joined by "\"
//
// type is decimal; name, path and data are the exact bytes with every byte
// below 0x20, 0x7F and "%" written as "%" and two hex digits, so a value's
// data (a string's terminating zero included) survives byte for byte. Every
// key has a K line, parents before children; keys are compared without
// regard to case, so a later line for the same key or value replaces the
// earlier one.
#pragma once

#include "platform/registry/hive_tree.h"

namespace orvella {

// False for text that is not such a hive; root is then unspecified. Empty
// text is an empty hive.
bool ParseHive(std::string_view text, RegNode* root);

std::string SerializeHive(const RegNode& root);

} // namespace orvella
