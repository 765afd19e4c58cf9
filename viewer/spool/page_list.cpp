/*
 * Brings newly spooled pages into two shared lists, the page file names and the entries loaded
 * from them. LoadSpooledPages drives the intake in a fixed order: extract, drop blank pages, apply
 * the driver's layout, load entries, then work out the orientation. Removing a page works the
 * orientation out again, and a change is passed on to the view.
 */
#include "viewer/core/debug_log.h"
#include "viewer/core/pellix_app.h"
#include "viewer/core/settings_location.h"
#include "viewer/spool/blank_page.h"
#include "viewer/spool/driver_layout.h"
#include "viewer/spool/page_entries.h"
#include "viewer/spool/reapply_hook.h"
#include "viewer/spool/spool_scan.h"

void CPellixApp::LoadSpooledPages(BOOL freshStart) {
    std::vector<std::string>& names = *m_nGlobalEMFFileNameArray;
    if (freshStart)
        names.clear();
    // The first new page: with 3 names kept and 2 added, the later steps get the range 3 to 5, end
    // excluded.
    int start = static_cast<int>(names.size());
    int reverseOrder = 0, pagesPerSheet = 0;
    ExtractSpoolFiles(freshStart, m_strWorkFolder, names, &reverseOrder, &pagesPerSheet);
    WriteDebugLog("%s:%d,m_nGlobalEMFFileNameArray.size() = %d\n", __FILE__, __LINE__,
                  static_cast<int>(names.size()));
    RemoveBlankPages(names, static_cast<size_t>(start));
    // Counted again, since removing blank pages can shorten the list.
    int end = static_cast<int>(names.size());
    if (freshStart) {
        // A file opened by hand is shown even when it is blank.
        if (start == 0 && end == 0 && m_arguments.size() == 1) {
            names.push_back(m_arguments[0]);
            end = static_cast<int>(names.size());
        }
        ClearPageEntries();
    }
    ApplyDriverLayout(names, start, end, reverseOrder, pagesPerSheet);
    if (!IsAutoSaveMode())
        LoadPageEntries(start, end);
    UpdateLandscapePages();
    WriteDebugLog("%s:%d,m_nGlobalEMFFileNameArray.size() = %d\n", __FILE__, __LINE__,
                  static_cast<int>(names.size()));
    WriteDebugLog("%s:%d,m_nGlobalEnhMetaAry.size() = %d\n", __FILE__, __LINE__,
                  static_cast<int>(m_nGlobalEnhMetaAry->size()));
}

int CPellixApp::LoadPageEntries(int first, int last) {
    return ::LoadPageEntries(*m_nGlobalEMFFileNameArray, first, last, *m_nGlobalEnhMetaAry);
}

void CPellixApp::ClearPageEntries() {
    ClosePageEntries(*m_nGlobalEnhMetaAry);
}

void CPellixApp::RemovePage(int index) {
    if (RemovePageEntry(*m_nGlobalEnhMetaAry, index))
        UpdateLandscapePages();
}

void CPellixApp::InsertBlankPage(int index) {
    InsertBlankPageEntry(*m_nGlobalEnhMetaAry, index, BlankPageFile());
}

BOOL CPellixApp::UpdateLandscapePages() {
    const BOOL landscape = MostPagesLandscape(*m_nGlobalEnhMetaAry);
    const BOOL changed = landscape != m_bLandscapePages;
    // Stored before the view is called, so code run by the hook already finds the new value. TRUE
    // needs both a change and a view.
    m_bLandscapePages = landscape;
    return changed && ReapplyPagesPerSheetInView() ? TRUE : FALSE;
}
