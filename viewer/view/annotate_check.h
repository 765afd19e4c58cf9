// An outside program's annotation dialog may be editing the page files
// while it is open.
#pragma once

// Open while a top-level window titled exactly "Annotate Document" exists or
// a named mutex "CAnnotateEMFDlg" can be opened.
bool FindAnnotateDialog();
