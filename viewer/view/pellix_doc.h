// The document: the pages live in the application's page list, so it holds
// nothing. Its title is always the program's name, never a file's.
#pragma once

#include "framework/app/doc_template.h"

class CPellixDoc : public CDocument {
  public:
    // The proposed title is ignored for string 57344.
    void SetTitle(const std::string& title) override;
};
