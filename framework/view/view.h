// A view: a child window of a frame that shows its document.
#pragma once

#include "framework/window/wnd.h"

class CDC;
class CDocument;
class CFrameWnd;
struct CPrintInfo;

inline constexpr UINT MK_LBUTTON = 0x0001;
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;

class CView : public CWnd {
  public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const { return m_pFrame; }

    // Makes the view's window as the frame's client area and joins the
    // document's views. FALSE when the window cannot be made.
    BOOL Create(CFrameWnd* frame, CDocument* document);

    // After the document is ready and the frame is shown; calls OnUpdate.
    virtual void OnInitialUpdate();
    // The default redraws the whole view.
    virtual void OnUpdate(CView* sender, LPARAM hint);
    virtual void OnDraw(CDC* dc) = 0;
    // Sets the context's origin for drawing; info is set while printing.
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
    // Paints the area outside what OnDraw covers; FALSE fills it white.
    virtual BOOL OnEraseBkgnd(CDC* dc);

    // Printing, run by OnFilePrint and OnFilePrintPreview: preparation
    // (FALSE cancels), then OnPrint for each page between begin and end.
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    // Shows the print dialog with the info's page range; FALSE on Cancel.
    BOOL DoPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    // The default draws the view with OnDraw.
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    void OnFilePrint();
    void OnFilePrintPreview();

    // Mouse buttons, at a point in client coordinates.
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);

    // The view, then its document.
    std::vector<CCmdTarget*> GetCommandRoute() override;

    // Paints the view's window while it handles a paint event: erase,
    // prepare, draw.
    void PaintClient();

  protected:
    // The widget that shows the view, a child of parent.
    virtual QWidget* CreateViewWidget(QWidget* parent) = 0;

  private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
    CFrameWnd* m_pFrame = nullptr;
};
