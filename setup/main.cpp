// setup: installs the virtual printer. Arguments are not used.
#include "setup/setup_sequence.h"

int main() {
    return orvella::setup::RunSetup();
}
