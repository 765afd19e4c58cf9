/*
 * Maintains a list of pages that each own an open metafile. PageEntry has no destructor to close
 * its handle, so removal closes the metafile before the entry goes. New entries come from
 * LoadPageEntry and are moved in only after it succeeds.
 */
#include "viewer/spool/page_entries.h"

#include "framework/app/afx_message_box.h"
#include "platform/gdi/metafile.h"
#include "platform/resources/resources.h"
#include "platform/user/message_box.h"
#include "viewer/res/strings.h"

#include <algorithm>

// The result counts the whole list, including entries present before the call. A range that is
// empty after the limits are applied adds nothing.
int LoadPageEntries(const std::vector<std::string>& names, int first, int last,
                    std::vector<PageEntry>& entries) {
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(names.size()));
    for (int i = first; i < last; ++i) {
        PageEntry entry;
        entry.fileName = names[static_cast<size_t>(i)];
        if (LoadPageEntry(entry.fileName, entry))
            entries.push_back(std::move(entry));
    }
    return static_cast<int>(entries.size());
}

void ClosePageEntries(std::vector<PageEntry>& entries) {
    for (PageEntry& entry : entries)
        if (entry.metafile)
            DeleteEnhMetaFile(entry.metafile);
    entries.clear();
}

BOOL RemovePageEntry(std::vector<PageEntry>& entries, int index) {
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return FALSE;
    auto at = entries.begin() + index;
    if (at->metafile)
        DeleteEnhMetaFile(at->metafile);
    entries.erase(at);
    return TRUE;
}

BOOL InsertBlankPageEntry(std::vector<PageEntry>& entries, int index,
                          const std::string& blankFile) {
    // The list's size is allowed here, unlike in RemovePageEntry, because inserting at the end is
    // valid.
    if (index < 0 || index > static_cast<int>(entries.size()))
        return FALSE;
    PageEntry entry;
    entry.fileName = blankFile;
    if (!LoadPageEntry(blankFile, entry)) {
        std::string text = orvella::LoadResourceString(IDS_LOAD_BLANK_EMF_FAILED);
        // With no text to show the message box is left out, but the caller still gets FALSE.
        if (!text.empty())
            AfxMessageBox(text, MB_OK);
        return FALSE;
    }
    entries.insert(entries.begin() + index, std::move(entry));
    return TRUE;
}

// Square pages count with the others and a tie is not a majority: two of four give FALSE, as does
// an empty list.
BOOL MostPagesLandscape(const std::vector<PageEntry>& entries) {
    auto landscape = std::count_if(entries.begin(), entries.end(),
                                   [](const PageEntry& e) { return e.width > e.height; });
    auto others = static_cast<std::ptrdiff_t>(entries.size()) - landscape;
    return landscape > others ? TRUE : FALSE;
}
