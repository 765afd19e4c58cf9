// A module's strings by id, kept sorted for lookup.
#pragma once

#include "platform/base/wintypes.h"

#include <string>
#include <vector>

namespace orvella {

class StringTable {
  public:
    struct Entry {
        UINT id;
        std::string text;
    };

    // Takes entries in any order. Fails, leaving the table empty, when an id
    // repeats or a text is empty, holds a NUL byte or is not valid UTF-8: a
    // caller could not tell an empty string from a missing one, and a NUL
    // would cut the text short.
    bool Assign(std::vector<Entry> entries);

    // The text of id, or nullptr when there is none.
    const std::string* Find(UINT id) const;

    // All entries in ascending id order.
    const std::vector<Entry>& entries() const { return m_entries; }

  private:
    std::vector<Entry> m_entries;
};

// Whether text may be stored in a table (see Assign).
bool IsStorableText(const std::string& text);

} // namespace orvella
