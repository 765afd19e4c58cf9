// Images of the toolbar's buttons and the program's icon, as XPM data.
#pragma once

// Makes the XPM pictures of the buttons and the icon available as arrays of strings, to be handed
// to an XPM reader. The arrays have no bound here, so sizeof cannot be used on them; in XPM the
// first string gives width, height and colour count.
extern const char* const kSaveAsImage[];
// A const array at namespace scope is local to its source file in C++, so extern is what lets
// these names link.
extern const char* const kPrintImage[];
extern const char* const kPrintPreviewImage[];
extern const char* const kPrintSetupImage[];
extern const char* const kDeletePageImage[];
extern const char* const kCopyPageImage[];
extern const char* const kGotoPageImage[];
extern const char* const kFirstPageImage[];
extern const char* const kPreviousPageImage[];
extern const char* const kNextPageImage[];
extern const char* const kLastPageImage[];
extern const char* const kZoomOutImage[];
extern const char* const kZoomNormalImage[];
extern const char* const kZoomInImage[];
extern const char* const kOneUpImage[];
extern const char* const kTwoUpImage[];
extern const char* const kFourUpImage[];
extern const char* const kSixUpImage[];
extern const char* const kEightUpImage[];
extern const char* const kSixteenUpImage[];
extern const char* const kPageOrderingImage[];
extern const char* const kPageRepeatImage[];
extern const char* const kAboutImage[];
extern const char* const kProgramIcon[];
