#include "viewer/core/debug_log.h"
#include "viewer/core/pellix_app.h"
#include "viewer/spool/spool_scan.h"

void CPellixApp::LoadSpooledPages(BOOL freshStart) {
    if (freshStart)
        m_nGlobalEMFFileNameArray->clear();
    size_t start = m_nGlobalEMFFileNameArray->size();
    // The blank-page test and driver layout attach here.
    int reverseOrder = 0, pagesPerSheet = 0;
    ExtractSpoolFiles(freshStart, m_strWorkFolder, *m_nGlobalEMFFileNameArray, &reverseOrder,
                      &pagesPerSheet);
    WriteDebugLog("%s:%d,m_nGlobalEMFFileNameArray.size() = %d\n", __FILE__, __LINE__,
                  static_cast<int>(m_nGlobalEMFFileNameArray->size()));
    size_t end = m_nGlobalEMFFileNameArray->size();
    if (freshStart) {
        if (start == 0 && end == 0 && m_arguments.size() == 1)
            m_nGlobalEMFFileNameArray->push_back(m_arguments[0]);
        ClearPageEntries();
    }
    WriteDebugLog("%s:%d,m_nGlobalEMFFileNameArray.size() = %d\n", __FILE__, __LINE__,
                  static_cast<int>(m_nGlobalEMFFileNameArray->size()));
}

void CPellixApp::ClearPageEntries() {
    // Entries with open metafiles come with the page loading.
    m_nGlobalEnhMetaAry->clear();
}
