/*
 * Titles the document from a string resource, whatever is proposed.
 */
#include "viewer/view/pellix_doc.h"

#include "platform/resources/resources.h"
#include "viewer/res/strings.h"

void CPellixDoc::SetTitle(const std::string&) {
    CDocument::SetTitle(orvella::LoadResourceString(IDS_APP_TITLE));
}
