// The one document type of a single-document program: makes the document,
// its frame and the frame's view.
#pragma once

#include "framework/doc/document.h"

#include <functional>
#include <memory>
#include <string>

class CFrameWnd;
class CView;

class CDocTemplate {
  public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    using FrameFactory = std::function<std::unique_ptr<CFrameWnd>()>;
    using ViewFactory = std::function<std::unique_ptr<CView>()>;

    CDocTemplate(UINT resourceId, DocumentFactory makeDocument, FrameFactory makeFrame,
                 ViewFactory makeView);
    ~CDocTemplate();

    // Makes the document, the frame with resourceId's resources and the view;
    // an empty path is a new document. The frame is not shown. Returns the
    // frame, or nullptr when any part failed (nothing is kept then).
    CFrameWnd* OpenDocumentFile(const std::string& path);
    // The frame goes before its document.
    void CloseAllDocuments();

    CDocument* GetDocument() const { return m_document.get(); }
    CFrameWnd* GetFrame() const { return m_frame.get(); }
    UINT GetResourceId() const { return m_resourceId; }

  private:
    UINT m_resourceId;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    ViewFactory m_makeView;
    std::unique_ptr<CDocument> m_document;
    std::unique_ptr<CFrameWnd> m_frame;
};
