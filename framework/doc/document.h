// A document: what its views show. It tells its views when to redraw.
#pragma once

#include "framework/cmd/cmd_target.h"

#include <string>
#include <vector>

class CView;

class CDocument : public CCmdTarget {
  public:
    ~CDocument() override;

    virtual BOOL OnNewDocument() { return TRUE; }
    // The default opens nothing but checks that the file can be read.
    virtual BOOL OnOpenDocument(const std::string& path);
    // The frames of the views show the new title.
    virtual void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return m_strTitle; }

    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_views; }
    // Every view but sender updates itself; hint says what changed.
    void UpdateAllViews(CView* sender, LPARAM hint = 0);

  private:
    std::string m_strTitle;
    std::vector<CView*> m_views;
};
