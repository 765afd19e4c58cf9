// Installing the driver and the printer on the monitor's port.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/devmode.h"

#include <string>
#include <vector>

namespace orvella::setup {

inline constexpr char kPortName[] = "Tollvane1:";
inline constexpr char kEnvironment[] = "Windows NT x86";
inline constexpr WORD kDriverExtra = 708;

// The printer's device mode: 156 bytes as setup fills them, then
// kDriverExtra bytes of zero for the driver.
std::vector<BYTE> SetupDevMode(const std::string& printerName);

// Copies the driver files, adds the driver (its failure is shown and the
// steps go on) and the printer; false, after showing "AddPrinter()", when
// the printer cannot be added. Then offers to make it the default printer,
// except on Japanese systems.
bool InstallDriverAndPrinter(const std::string& printerName);

// Asks whether the printer shall be the default one, when config.ini's
// "PromptForDefaultPrinter" is "Yes" (any case, the default), and makes it
// so on Yes.
void OfferDefaultPrinter(const std::string& printerName);

} // namespace orvella::setup
