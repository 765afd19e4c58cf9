/*
 * Wraps an enhanced metafile handle; one that is not found leaves a null, unowned handle and a
 * failed status, so the destructor deletes nothing.
 */
#include "platform/gdiplus/image.h"

#include "platform/gdi/metafile.h"

namespace Gdiplus {

Metafile::Metafile(HENHMETAFILE hemf, BOOL deleteEmf) : m_hemf(hemf), m_owns(deleteEmf != FALSE) {
    if (!orvella::gdi::FindEnhMetaFile(hemf)) {
        m_status = InvalidParameter;
        m_hemf = nullptr;
        m_owns = false;
    }
}

Metafile::~Metafile() {
    if (m_owns)
        DeleteEnhMetaFile(m_hemf);
}

} // namespace Gdiplus
