/*
 * Copies the driver files into the system's driver folder, adds the driver from there, and then
 * adds a printer that uses it. Driver and printer share one name, which is how the printer's
 * description refers to the driver. SetupDevMode builds the default page settings as one block of
 * bytes that the printer's description points to. Only a failure to add the printer makes the
 * installation fail; the question about the default printer comes after that, because it needs an
 * existing printer.
 */
#include "setup/install_printer.h"

#include "platform/kernel/file_ops.h"
#include "platform/kernel/system_info.h"
#include "platform/spooler/system_procedures.h"
#include "platform/spooler/winspool.h"
#include "platform/user/message_box.h"
#include "setup/setup_folder.h"
#include "setup/show_last_error.h"
#include "setup/version_folder.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace orvella::setup {
namespace {

// Cuts the name to 31 bytes, so that the last byte of the zeroed field still ends the string. A
// 40-byte name keeps its first 31 bytes.
void SetName(BYTE (&field)[32], const std::string& name) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, name.data(), std::min<size_t>(name.size(), sizeof field - 1));
}

std::string DriverFolder() {
    char folder[4096] = {};
    DWORD needed = 0;
    GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(folder), sizeof folder,
                               &needed);
    std::string f = folder;
    // Callers append file names directly, so the folder must end in exactly one added or existing
    // slash.
    if (f.empty() || f.back() != '/')
        f += '/';
    return f;
}

// Failed copies are not reported: the calls that need the files are.
void CopyDriverFiles(const std::string& versionFolder, const std::string& driverFolder) {
    // FALSE lets the copy replace a file that already exists.
    for (const char* file : {"unidrv.dll", "emf.gpd", "unidrvui.dll"})
        CopyFileA((versionFolder + file).c_str(), (driverFolder + file).c_str(), FALSE);
    for (const char* file : {"UNIRES.DLL", "STDNAMES.GPD"}) {
        const std::string target = driverFolder + "3/" + file;
        // The copy beside setup is preferred; the one in the version folder is used only when that
        // copy fails.
        if (!CopyFileA((SetupFolder() + file).c_str(), target.c_str(), FALSE))
            CopyFileA((versionFolder + file).c_str(), target.c_str(), FALSE);
    }
}

} // namespace

std::vector<BYTE> SetupDevMode(const std::string& printerName) {
    DEVMODEA dm{};
    SetName(dm.dmDeviceName, printerName);
    dm.dmSpecVersion = 0x0401;
    dm.dmDriverVersion = 0x0502;
    // Counts the public structure only; the driver's own bytes are declared separately in
    // dmDriverExtra.
    dm.dmSize = sizeof dm;
    dm.dmDriverExtra = kDriverExtra;
    dm.dmFields = 0x0201FF53;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmPaperSize = DMPAPER_A4;
    // Lengths are in tenths of a millimetre: A4 is 297 by 210 mm, hence 2970 and 2100.
    dm.dmPaperLength = 2970;
    dm.dmPaperWidth = 2100;
    dm.dmScale = 100;
    dm.dmCopies = 1;
    dm.dmDefaultSource = 15;
    dm.dmPrintQuality = 600;
    dm.dmYResolution = 600;
    dm.dmColor = 2;
    dm.dmDuplex = 1;
    dm.dmTTOption = 3;
    dm.dmCollate = 1;
    SetName(dm.dmFormName, "A4");
    dm.dmNup = 1;
    dm.dmICMMethod = 1;
    dm.dmICMIntent = 2;
    dm.dmMediaType = 256;
    // The block is 156 + 708 = 864 bytes. Only the first 156 are copied over, so the driver's part
    // stays zero.
    std::vector<BYTE> bytes(sizeof dm + kDriverExtra, 0);
    std::memcpy(bytes.data(), &dm, sizeof dm);
    return bytes;
}

bool InstallDriverAndPrinter(const std::string& printerName) {
    const VersionFolder version = ChooseVersionFolder(GetVersion());
    if (!version.known)
        MessageBoxA(nullptr, "Unknown OS", nullptr, MB_OK);
    const std::string versionFolder = SetupFolder() + version.folder + "/";
    const std::string driverFolder = DriverFolder();
    CopyDriverFiles(versionFolder, driverFolder);

    // The spooler structures take non-const pointers, so they point into local strings. These must
    // stay alive and unchanged until the calls below have returned.
    std::string name = printerName;
    std::string driverPath = driverFolder + "unidrv.dll", dataFile = driverFolder + "emf.gpd",
                configFile = driverFolder + "unidrvui.dll";
    DRIVER_INFO_2A driver{version.driverVersion, name.data(),     const_cast<LPSTR>(kEnvironment),
                          driverPath.data(),     dataFile.data(), configFile.data()};
    if (!AddPrinterDriverA(nullptr, 2, reinterpret_cast<LPBYTE>(&driver)))
        ShowLastError("AddPrinterDriver()");

    // Must outlive AddPrinterA, since printer.pDevMode points into this vector.
    std::vector<BYTE> devMode = SetupDevMode(printerName);
    char empty[] = "";
    PRINTER_INFO_2A printer{};
    printer.pPrinterName = name.data();
    printer.pShareName = empty;
    printer.pPortName = const_cast<LPSTR>(kPortName);
    // Has to equal the name the driver was added under above.
    printer.pDriverName = name.data();
    printer.pComment = empty;
    printer.pLocation = empty;
    printer.pDevMode = reinterpret_cast<DEVMODEA*>(devMode.data());
    printer.pSepFile = empty;
    printer.pPrintProcessor = const_cast<LPSTR>("WinPrint");
    printer.pDatatype = const_cast<LPSTR>("NT EMF 1.008");
    printer.pParameters = empty;
    printer.Attributes =
        PRINTER_ATTRIBUTE_QUEUED | PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS;
    printer.Priority = 1;
    HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&printer));
    if (!h) {
        ShowLastError("AddPrinter()");
        return false;
    }
    // The handle only shows that the printer was added; nothing further is done through it.
    ClosePrinter(h);
    if (PRIMARYLANGID(GetSystemDefaultLangID()) != LANG_JAPANESE)
        OfferDefaultPrinter(printerName);
    return true;
}

void OfferDefaultPrinter(const std::string& printerName) {
    char answer[64];
    ReadConfigValue("installation", "PromptForDefaultPrinter", "Yes", answer, sizeof answer);
    // An answer other than "Yes", in whatever case, skips the question and leaves the default
    // printer alone.
    if (strcasecmp(answer, "Yes") != 0)
        return;
    char question[1024];
    // A very long printer name cuts the question short instead of overrunning the buffer.
    std::snprintf(question, sizeof question,
                  "Would you like to make \"%s\" your default printer? This will make \"%s\" "
                  "easier to use.",
                  printerName.c_str(), printerName.c_str());
    // setup has no window of its own, so no window is active to own the box.
    if (MessageBoxA(nullptr, question, printerName.c_str(), MB_YESNO) != IDYES)
        return;
    using SetDefaultPrinterProc = BOOL (*)(LPCSTR);
    // The procedure is looked up at run time, so a system without it simply keeps its default
    // printer.
    if (SystemProcedure proc = FindSystemProcedure("WINSPOOL.DRV", "SetDefaultPrinterA"))
        reinterpret_cast<SetDefaultPrinterProc>(proc)(printerName.c_str());
}

} // namespace orvella::setup
