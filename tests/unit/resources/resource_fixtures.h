// Resource library files made by code for the tests.
#pragma once

#include "platform/resources/library_format.h"

#include <string>
#include <vector>

namespace orvella::test {

inline StringTable MakeTable(std::vector<StringTable::Entry> entries) {
    StringTable table;
    table.Assign(std::move(entries));
    return table;
}

inline std::string MakeImage(std::vector<StringTable::Entry> entries) {
    return EncodeResourceLibrary(MakeTable(std::move(entries)));
}

} // namespace orvella::test
