/*
 * Sorts and checks a whole set of strings once, so that a lookup can use binary search over ids
 * known to be unique.
 */
#include "platform/resources/string_table.h"

#include "platform/resources/utf8.h"

#include <algorithm>

namespace orvella {

bool IsStorableText(const std::string& text) {
    return !text.empty() && text.find('\0') == std::string::npos && IsValidUtf8(text);
}

bool StringTable::Assign(std::vector<Entry> entries) {
    // Cleared first, so a refused set leaves the table empty instead of keeping the earlier
    // strings.
    m_entries.clear();
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.id < b.id; });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!IsStorableText(entries[i].text))
            return false;
        // Sorting has put equal ids side by side, so comparing neighbours finds every repeat.
        if (i > 0 && entries[i - 1].id == entries[i].id)
            return false;
    }
    m_entries = std::move(entries);
    return true;
}

const std::string* StringTable::Find(UINT id) const {
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                               [](const Entry& e, UINT key) { return e.id < key; });
    if (it == m_entries.end() || it->id != id)
        return nullptr;
    return &it->text;
}

} // namespace orvella
