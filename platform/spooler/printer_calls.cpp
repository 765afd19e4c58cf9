// OpenPrinter, ClosePrinter, GetPrinter, SetPrinter, EnumPrinters,
// AddPrinter and DeletePrinter.
#include "platform/kernel/last_error.h"
#include "platform/spooler/job_files.h"
#include "platform/spooler/printer_handle.h"
#include "platform/spooler/printer_info.h"
#include "platform/spooler/printer_settings.h"
#include "platform/spooler/spool_error.h"
#include "platform/spooler/store_file.h"
#include "platform/spooler/winspool.h"

#include <memory>

using namespace orvella;
using namespace orvella::spool;

namespace {

// Printer names hold neither "\" nor ",", as on Windows.
bool ValidPrinterName(LPCSTR name) {
    std::string s = name ? name : "";
    // With MAX_PATH at 260, the longest name accepted has 259 characters. A null name is treated
    // like an empty one and refused.
    return !s.empty() && s.size() < MAX_PATH && s.find_first_of("\\,") == std::string::npos;
}

HANDLE NewPrinterHandle(const std::string& name, DWORD access) {
    HANDLE h = RegisterHandle(std::make_unique<PrinterHandle>(name, access));
    if (!h)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return h;
}

// A change to the handle's printer, which needs PRINTER_ACCESS_ADMINISTER.
template <class Change> BOOL Administer(HANDLE printer, Change change) {
    // Handle and access right are checked before the store is opened for change. The printer
    // itself is looked up inside the change, so the callback works on the record in the very state
    // being altered.
    PrinterHandle* handle = LookupPrinter(printer);
    if (!handle)
        return FALSE;
    if (!handle->Allows(PRINTER_ACCESS_ADMINISTER))
        return Fail(ERROR_ACCESS_DENIED);
    return ChangeStore([&](StoreState& state) {
        PrinterRecord* record = HandlePrinter(state, *handle);
        return record && change(state, *record);
    });
}

BOOL Purge(HANDLE printer) {
    return Administer(printer, [](StoreState& state, PrinterRecord& record) {
        RemovePrinterJobs(state, record.name);
        return TRUE;
    });
}

BOOL ChangeSettings(HANDLE printer, const PRINTER_INFO_2A* info) {
    // A bad handle takes precedence over missing info: LookupPrinter has then already set
    // ERROR_INVALID_HANDLE, and FALSE leaves it in place.
    if (!info)
        return LookupPrinter(printer) ? Fail(ERROR_INVALID_PARAMETER) : FALSE;
    return Administer(printer, [&](StoreState& state, PrinterRecord& record) {
        return ApplyPrinterInfo(state, *info, record);
    });
}

} // namespace

BOOL OpenPrinterA(LPCSTR printerName, HANDLE* printer, PRINTER_DEFAULTSA* defaults) {
    if (!printer || !printerName)
        return Fail(ERROR_INVALID_PARAMETER);
    *printer = nullptr;
    StoreState state;
    if (!ReadStore(state))
        return FALSE;
    const PrinterRecord* record = state.FindPrinter(printerName);
    if (!record)
        return Fail(ERROR_INVALID_PRINTER_NAME);
    // Without defaults, or with a DesiredAccess of 0, the handle gets only PRINTER_ACCESS_USE. A
    // caller who wants to change the printer must ask for PRINTER_ACCESS_ADMINISTER here, since
    // Administer tests the rights stored in the handle.
    DWORD access =
        defaults && defaults->DesiredAccess ? defaults->DesiredAccess : PRINTER_ACCESS_USE;
    *printer = NewPrinterHandle(record->name, access);
    return *printer != nullptr;
}

BOOL ClosePrinter(HANDLE printer) {
    // CloseHandle is reached only when the handle belongs to a PrinterHandle.
    if (!LookupPrinter(printer))
        return FALSE;
    return CloseHandle(printer);
}

BOOL GetPrinterA(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    StoreState state;
    const PrinterRecord* record = ReadHandlePrinter(printer, level, state);
    if (!record)
        return FALSE;
    std::vector<const PrinterView*> views;
    // The view points to a record inside state, so state must live until the packing is done.
    PrinterView view{record, state.JobCount(record->name)};
    views.push_back(&view);
    return PackInfos<PRINTER_INFO_2A>(views, FillPrinterInfo2, buffer, size, needed, nullptr);
}

BOOL SetPrinterA(HANDLE printer, DWORD level, LPBYTE info, DWORD command) {
    // Level 0 carries a command and no info, and purging is the only one taken. Level 2 carries
    // settings and must come with command 0. Other combinations fail, but an invalid handle is
    // reported before a wrong level or command.
    if (level == 0) {
        if (command != PRINTER_CONTROL_PURGE)
            return LookupPrinter(printer) ? Fail(ERROR_INVALID_PRINTER_COMMAND) : FALSE;
        return Purge(printer);
    }
    if (level == 2 && command == 0)
        return ChangeSettings(printer, reinterpret_cast<const PRINTER_INFO_2A*>(info));
    if (!LookupPrinter(printer))
        return FALSE;
    return Fail(level == 2 ? ERROR_INVALID_PRINTER_COMMAND : ERROR_INVALID_LEVEL);
}

BOOL EnumPrintersA(DWORD flags, LPCSTR name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                   LPDWORD returned) {
    if (!(flags & PRINTER_ENUM_LOCAL) || !CheckLocalServer(name))
        return Fail(ERROR_INVALID_PARAMETER);
    if (level != 2)
        return Fail(ERROR_INVALID_LEVEL);
    StoreState state;
    if (!ReadStore(state))
        return FALSE;
    std::vector<PrinterView> views;
    for (const PrinterRecord& p : state.printers)
        views.push_back({&p, state.JobCount(p.name)});
    // The pointers are taken in a second pass, once views is complete. Taken during the first,
    // they would dangle as soon as push_back moved the vector to a larger block.
    std::vector<const PrinterView*> list;
    for (const PrinterView& v : views)
        list.push_back(&v);
    return PackInfos<PRINTER_INFO_2A>(list, FillPrinterInfo2, buffer, size, needed, returned);
}

HANDLE AddPrinterA(LPCSTR serverName, DWORD level, LPBYTE info) {
    if (!CheckLocalServer(serverName))
        return nullptr;
    if (level != 2) {
        SetLastError(ERROR_INVALID_LEVEL);
        return nullptr;
    }
    const auto* p = reinterpret_cast<const PRINTER_INFO_2A*>(info);
    if (!p || !ValidPrinterName(p->pPrinterName)) {
        // Null info is a bad parameter, while info with an unusable name is a bad printer name.
        SetLastError(p ? ERROR_INVALID_PRINTER_NAME : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    BOOL added = ChangeStore([&](StoreState& state) {
        if (state.FindPrinter(p->pPrinterName))
            return Fail(ERROR_PRINTER_ALREADY_EXISTS);
        PrinterRecord record;
        record.name = p->pPrinterName;
        // The settings are applied to a local record first, so a refused one never enters the
        // printer list.
        if (!ApplyPrinterInfo(state, *p, record))
            return FALSE;
        state.printers.push_back(std::move(record));
        return TRUE;
    });
    // The handle is made only after the printer has been stored, and it carries full access
    // whatever the caller's info says.
    return added ? NewPrinterHandle(p->pPrinterName, PRINTER_ALL_ACCESS) : nullptr;
}

BOOL DeletePrinter(HANDLE printer) {
    return Administer(printer, [](StoreState& state, PrinterRecord& record) {
        // The name is copied because record refers to an element of the vector erased below. Using
        // record.name there would compare against an element that is being moved or destroyed.
        const std::string name = record.name;
        RemovePrinterJobs(state, name);
        std::erase_if(state.printers,
                      [&](const PrinterRecord& r) { return SameName(r.name, name); });
        // A default that names the deleted printer is cleared with it; no other printer takes its
        // place.
        if (SameName(state.defaultPrinter, name))
            state.defaultPrinter.clear();
        return TRUE;
    });
}
