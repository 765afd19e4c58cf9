#include "framework/app/win_app.h"
#include "viewer/core/pellix_app.h"

// Built before main, as the program's start-up expects: it fixes the
// settings file and the work folder before anything reads a setting.
CPellixApp theApp;

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
