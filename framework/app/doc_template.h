// One document type: makes the document and the frame that shows it.
#pragma once

#include "platform/base/wintypes.h"

#include <functional>
#include <memory>
#include <string>

class CWnd;

class CDocument {
  public:
    virtual ~CDocument() = default;
    virtual BOOL OnNewDocument() { return TRUE; }
    // The default opens nothing but checks that the file can be read.
    virtual BOOL OnOpenDocument(const std::string& path);
};

class CDocTemplate {
  public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    using FrameFactory = std::function<std::unique_ptr<CWnd>(CDocument&)>;

    CDocTemplate(unsigned resourceId, DocumentFactory makeDocument, FrameFactory makeFrame);

    // Makes the document and its frame; an empty path is a new document.
    // Returns the frame, or nullptr when the document or frame failed.
    CWnd* OpenDocumentFile(const std::string& path);
    CDocument* GetDocument() const { return m_document.get(); }
    unsigned GetResourceId() const { return m_resourceId; }

  private:
    unsigned m_resourceId;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    std::unique_ptr<CDocument> m_document;
    std::unique_ptr<CWnd> m_frame;
};
