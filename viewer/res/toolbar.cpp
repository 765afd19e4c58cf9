/*
 * Describes the toolbar and the program icon. A 0 among the buttons is a gap between groups and
 * has no image, so the 23 images match the 23 commands when the gaps are skipped: Delete Page is
 * the seventh entry but the fifth command, and takes the fifth image. A new button needs its image
 * at the matching place, or all later buttons show the wrong picture.
 */
#include "viewer/res/frame_resources.h"

#include "viewer/res/command_ids.h"
#include "viewer/res/strings.h"
#include "viewer/res/toolbar_images.h"

namespace {

// clang-format off
const UINT kButtons[] = {
    ID_FILE_SAVE_AS_IMAGE, 0,
    ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, 0,
    ID_DELETE_PAGE, ID_COPY_PAGE, 0,
    ID_GOTO_PAGE, ID_FIRST_PAGE, ID_PREVIOUS_PAGE, ID_NEXT_PAGE, ID_LAST_PAGE, 0,
    ID_ZOOM_OUT, ID_ZOOM_NORMAL, ID_ZOOM_IN, 0,
    ID_PRINT_1_UP, ID_PRINT_2_UP, ID_PRINT_4_UP, ID_PRINT_6_UP, ID_PRINT_8_UP, ID_PRINT_16_UP, 0,
    ID_PAGE_ORDERING, 0,
    ID_PAGE_REPEAT, 0,
    ID_APP_ABOUT,
};
// clang-format on

// In button order.
const char* const* const kImages[] = {
    kSaveAsImage,       kPrintImage,      kPrintPreviewImage, kPrintSetupImage,   kDeletePageImage,
    kCopyPageImage,     kGotoPageImage,   kFirstPageImage,    kPreviousPageImage, kNextPageImage,
    kLastPageImage,     kZoomOutImage,    kZoomNormalImage,   kZoomInImage,       kOneUpImage,
    kTwoUpImage,        kFourUpImage,     kSixUpImage,        kEightUpImage,      kSixteenUpImage,
    kPageOrderingImage, kPageRepeatImage, kAboutImage,
};

// The 16 and 15 are the image size and must agree with the first line of each picture.
const ToolbarResource kToolbars[] = {
    {IDR_MAINFRAME, 16, 15, kButtons, kImages},
};

const IconResource kIcons[] = {
    {IDR_MAINFRAME, kProgramIcon},
};

} // namespace

std::span<const ToolbarResource> ViewerToolbars() {
    return kToolbars;
}

std::span<const IconResource> ViewerIcons() {
    return kIcons;
}
