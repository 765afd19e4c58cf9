/*
 * Opens a document with its frame through the factories and owns the one pair that is open.
 * OpenDocumentFile builds the new pair in locals and replaces the old one last, so a failed open
 * returns null and keeps the current pair.
 */
#include "framework/app/doc_template.h"

#include "framework/view/view.h"
#include "framework/window/frame_wnd.h"

CDocTemplate::CDocTemplate(UINT resourceId, DocumentFactory makeDocument, FrameFactory makeFrame,
                           ViewFactory makeView)
    : m_resourceId(resourceId), m_makeDocument(std::move(makeDocument)),
      m_makeFrame(std::move(makeFrame)), m_makeView(std::move(makeView)) {}

CDocTemplate::~CDocTemplate() {
    CloseAllDocuments();
}

CFrameWnd* CDocTemplate::OpenDocumentFile(const std::string& path) {
    std::unique_ptr<CDocument> document = m_makeDocument ? m_makeDocument() : nullptr;
    // Declared after document, so an early return destroys the frame first, the same order as in
    // CloseAllDocuments.
    std::unique_ptr<CFrameWnd> frame = m_makeFrame ? m_makeFrame() : nullptr;
    if (!document || !frame)
        return nullptr;
    CCreateContext context{document.get(), m_makeView};
    if (!frame->LoadFrame(m_resourceId, &context))
        return nullptr;
    if (path.empty()) {
        if (!document->OnNewDocument())
            return nullptr;
        document->SetTitle("Untitled");
    } else {
        if (!document->OnOpenDocument(path))
            return nullptr;
        // Without a slash, npos + 1 wraps to 0 and the whole path becomes the title.
        document->SetTitle(path.substr(path.rfind('/') + 1));
    }
    frame->InitialUpdateFrame();
    CloseAllDocuments();
    m_document = std::move(document);
    m_frame = std::move(frame);
    return m_frame.get();
}

void CDocTemplate::CloseAllDocuments() {
    m_frame.reset();
    m_document.reset();
}
