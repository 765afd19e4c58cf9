#include "framework/app/doc_template.h"

#include "framework/window/wnd.h"

#include <cstdio>

BOOL CDocument::OnOpenDocument(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return FALSE;
    std::fclose(file);
    return TRUE;
}

CDocTemplate::CDocTemplate(unsigned resourceId, DocumentFactory makeDocument,
                           FrameFactory makeFrame)
    : m_resourceId(resourceId), m_makeDocument(std::move(makeDocument)),
      m_makeFrame(std::move(makeFrame)) {}

CWnd* CDocTemplate::OpenDocumentFile(const std::string& path) {
    std::unique_ptr<CDocument> document = m_makeDocument();
    if (!document)
        return nullptr;
    BOOL opened = path.empty() ? document->OnNewDocument() : document->OnOpenDocument(path);
    if (!opened)
        return nullptr;
    std::unique_ptr<CWnd> frame = m_makeFrame(*document);
    if (!frame)
        return nullptr;
    // The frame goes before the document it shows.
    m_frame.reset();
    m_document = std::move(document);
    m_frame = std::move(frame);
    return m_frame.get();
}
