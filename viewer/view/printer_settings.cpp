#include "viewer/core/pellix_app.h"

// The printer's paper and orientation attach here; until then the sheet
// keeps its A4 portrait default.
void CPellixApp::SetPrinterOrientation(BOOL) {}

void CPellixApp::ReadPaperFromPrinter() {}
