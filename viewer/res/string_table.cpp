#include "platform/resources/resources.h"
#include "viewer/res/strings.h"

#include <iterator>

namespace {

const orvella::StringResource kStrings[] = {
    {IDR_MAINFRAME,
     "Orvella\n\norvella\norvella Files (*.ovf)\n.ovf\norvella.Document\norvella Document"},
    {IDS_APP_TITLE, "Orvella"},
    {IDS_LOAD_BLANK_EMF_FAILED, "Load blank EMF file failed."},
};

} // namespace

void RegisterViewerStrings() {
    orvella::RegisterProgramStrings(kStrings, std::size(kStrings));
}
