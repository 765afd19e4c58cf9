// Application command 32801: the user guide beside the program.
#pragma once

// Opens WebMnual.htm of the program's folder with the desktop's browser;
// a missing file or browser gives no message.
void OnHelpDocument();
