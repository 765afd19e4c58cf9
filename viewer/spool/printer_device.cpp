/*
 * Copies a printer's device mode and names out of its level-2 information and makes a device
 * context from them. GetPrinterDevice fills two byte blocks that no longer depend on the printer
 * handle or the information buffer. CreatePrinterReference then adjusts the resolution in its own
 * copy, leaving the printer's settings alone.
 */
#include "viewer/spool/printer_device.h"

#include "platform/gdi/dc.h"
#include "platform/kernel/last_error.h"
#include "platform/spooler/winspool.h"
#include "viewer/spool/spool_message.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct PrinterHandle {
    HANDLE handle = nullptr;
    ~PrinterHandle() {
        if (handle)
            ClosePrinter(handle);
    }
};

// A null name becomes an empty one, so each of the three still gets a place in the block.
std::string Text(const char* s) {
    return s ? s : "";
}

} // namespace

BOOL GetPrinterDevice(const char* printerName, std::vector<BYTE>& devMode,
                      std::vector<BYTE>& devNames) {
    // Declared outside the inner block: the printer is closed as soon as it has been read, while
    // pointers into this buffer stay usable.
    std::vector<BYTE> info;
    {
        PrinterHandle printer;
        PRINTER_DEFAULTSA defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
        if (!OpenPrinterA(printerName, &printer.handle, &defaults)) {
            ShowSpoolMessage("GetPrinterDevice:OpenPrinter(\"%s\") failed, GetLastError() = %d",
                             printerName, static_cast<int>(GetLastError()));
            return FALSE;
        }
        DWORD needed = 0;
        // Called for the size alone; its failure for want of a buffer is expected.
        GetPrinterA(printer.handle, 2, nullptr, 0, &needed);
        info.assign(needed, 0);
        if (needed < sizeof(PRINTER_INFO_2A) ||
            !GetPrinterA(printer.handle, 2, info.data(), needed, &needed))
            return FALSE;
    }
    const auto* printer = reinterpret_cast<const PRINTER_INFO_2A*>(info.data());
    // A printer without a device mode has nothing to copy.
    if (!printer->pDevMode)
        return FALSE;
    const auto* mode = reinterpret_cast<const BYTE*>(printer->pDevMode);
    const std::size_t modeSize = sizeof(DEVMODEA) + printer->pDevMode->dmDriverExtra;
    // The structure and the driver's extra bytes must both lie inside the buffer before they are
    // copied.
    if (mode < info.data() || mode + modeSize > info.data() + info.size())
        return FALSE;
    devMode.assign(mode, mode + modeSize);

    const std::string names[3] = {Text(printer->pDriverName), Text(printer->pPrinterName),
                                  Text(printer->pPortName)};
    // Names of 6, 6 and 4 characters take 8 + 7 + 7 + 5 = 27 bytes and start at offsets 8, 15 and
    // 22.
    std::size_t size = sizeof(DEVNAMES);
    for (const std::string& name : names)
        size += name.size() + 1;
    // The offsets are 16 bits wide.
    if (size > 0xFFFF)
        return FALSE;
    // The zero fill supplies the terminators; only the characters are copied below.
    devNames.assign(size, 0);
    WORD offsets[3];
    std::size_t at = sizeof(DEVNAMES);
    for (int k = 0; k < 3; ++k) {
        offsets[k] = static_cast<WORD>(at);
        std::memcpy(devNames.data() + at, names[k].data(), names[k].size());
        at += names[k].size() + 1;
    }
    const DEVNAMES header{offsets[0], offsets[1], offsets[2], 0};
    std::memcpy(devNames.data(), &header, sizeof header);
    return TRUE;
}

HDC CreatePrinterReference(const char* printerName, int dpiX, int dpiY) {
    std::vector<BYTE> devMode, devNames;
    if (!GetPrinterDevice(printerName, devMode, devNames))
        return nullptr;
    DEVMODEA mode;
    std::memcpy(&mode, devMode.data(), sizeof mode);
    // The fields are 16 bits wide.
    dpiX = std::clamp(dpiX, 1, 32767);
    dpiY = std::clamp(dpiY, 1, 32767);
    // With 600 in the device mode, 640 changes nothing and 300 replaces it. A negative quality
    // code is compared as a number: -4 and 300 differ by 304.
    if (std::abs(mode.dmPrintQuality - dpiX) > 50)
        mode.dmPrintQuality = static_cast<SHORT>(dpiX);
    if (std::abs(mode.dmYResolution - dpiY) > 50)
        mode.dmYResolution = static_cast<SHORT>(dpiY);
    // Written back over the front only, so the driver's extra bytes stay as they were.
    std::memcpy(devMode.data(), &mode, sizeof mode);
    DEVNAMES names;
    std::memcpy(&names, devNames.data(), sizeof names);
    const char* block = reinterpret_cast<const char*>(devNames.data());
    return CreateDCA(block + names.wDriverOffset, block + names.wDeviceOffset,
                     block + names.wOutputOffset, reinterpret_cast<DEVMODEA*>(devMode.data()));
}
