// What the printer driver offers, as its printer description (GPD) file
// states it, and the device modes it makes from that: the default one and a
// caller's one checked against it.
//
// Features read: Orientation (PORTRAIT, LANDSCAPE_CC90), PaperSize (each
// option with *OptionID, the paper's DMPAPER number, *PageDimensions in
// master units and *Name, or else the string of that number in the
// *ResourceDLL), Resolution (*DPI), PageOutputOrder
// (FRONT_TO_BACK, BACK_TO_FRONT) and PagesPerSheet (ONE_UP, TWO_UP, FOUR_UP,
// SIX_UP, NINE_UP, SIXTEEN_UP); each with its *DefaultOption.
#pragma once

#include "platform/gdi/devmode.h"
#include "platform/spooler/driver_devmode.h"
#include "platform/spooler/gpd_reader.h"

#include <functional>
#include <string>
#include <vector>

namespace orvella::spool {

struct PaperForm {
    std::string name;
    SHORT id = 0;
    SHORT widthTenthMm = 0;
    SHORT lengthTenthMm = 0;
};

struct Resolution {
    SHORT x = 0;
    SHORT y = 0;
};

struct DriverModel {
    std::vector<PaperForm> papers;
    std::vector<Resolution> resolutions;
    std::vector<int> pagesPerSheetCodes;
    bool landscape = false; // the orientation feature offers it
    bool reverse = false;   // the page order feature offers it
    // Defaults.
    size_t paper = 0;
    size_t resolution = 0;
    SHORT orientation = DMORIENT_PORTRAIT;
    DriverLayout layout;
};

// The driver modules' identity: string 1 of unidrv.dll and unidrvui.dll.
inline constexpr char kDriverIdentity[] = "Orvella EMF driver 1";

// A paper's standard name by its number, "" when there is none.
using StandardName = std::function<std::string(int id)>;

// False when a required feature (PaperSize, Resolution) or *MasterUnits is
// missing or malformed, a paper has no name, or a default names no option.
bool DriverModelFromGpd(const GpdEntry& root, const StandardName& standardName, DriverModel& model);
// Reads the file and takes standard names from its *ResourceDLL, found
// beside it or in its "3" subfolder.
bool LoadDriverModel(const std::string& gpdPath, DriverModel& model);

// The driver's default device mode for a printer, with its driver part.
std::vector<BYTE> DefaultDevMode(const DriverModel& model, const std::string& printerName);

// base (a device mode made by the driver) with every field that given marks
// in dmFields and the driver accepts, and given's driver part when it has
// the driver's size and valid settings. False when given is not a device
// mode of 156 bytes followed by its dmDriverExtra within givenSize.
bool MergeDevMode(const DriverModel& model, const std::vector<BYTE>& base, const BYTE* given,
                  size_t givenSize, std::vector<BYTE>& merged);

} // namespace orvella::spool
