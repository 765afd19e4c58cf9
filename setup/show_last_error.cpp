/*
 * Shows the calling thread's last error in a message box, with its number and, for the codes in
 * the table, a fixed English text. ShowLastError takes the code, SystemMessageText looks up the
 * words, and the caption tells the user which call failed. It has to be called straight after the
 * failure, before another call can change the code.
 */
#include "setup/show_last_error.h"

#include "platform/kernel/last_error.h"
#include "platform/user/message_box.h"

#include <cstdio>

namespace orvella::setup {
namespace {

// One row of the table; text has no line end, because SystemMessageText adds it.
struct Message {
    DWORD code;
    const char* text;
};

// Texts for the codes the installation's calls report.
constexpr Message kMessages[] = {
    {ERROR_FILE_NOT_FOUND, "The file cannot be found."},
    {ERROR_PATH_NOT_FOUND, "The path cannot be found."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_NOT_ENOUGH_MEMORY, "There is not enough memory for this command."},
    {ERROR_INVALID_DATA, "The data is not valid."},
    {ERROR_SHARING_VIOLATION, "The file is in use by another program."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_INVALID_PARAMETER, "A parameter is not valid."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The file name, folder name or volume label syntax is not valid."},
    {ERROR_INVALID_LEVEL, "The system call level is not valid."},
    {ERROR_MOD_NOT_FOUND, "The module cannot be found."},
    {ERROR_PROC_NOT_FOUND, "The procedure cannot be found."},
    {ERROR_BUSY, "The resource is in use."},
    {ERROR_ALREADY_EXISTS, "The file already exists."},
    {ERROR_BAD_EXE_FORMAT, "The file is not a valid module."},
    {ERROR_BADDB, "The configuration database is damaged."},
    {ERROR_SERVICE_ALREADY_RUNNING, "The service is already running."},
    {ERROR_SERVICE_DOES_NOT_EXIST, "The service does not exist."},
    {ERROR_UNKNOWN_PORT, "The port is unknown."},
    {ERROR_UNKNOWN_PRINTER_DRIVER, "The printer driver is unknown."},
    {ERROR_UNKNOWN_PRINTPROCESSOR, "The print processor is unknown."},
    {ERROR_INVALID_PRINTER_NAME, "The printer name is not valid."},
    {ERROR_PRINTER_ALREADY_EXISTS, "The printer already exists."},
    {ERROR_INVALID_DATATYPE, "The datatype is not valid."},
    {ERROR_INVALID_ENVIRONMENT, "The environment is not valid."},
    {ERROR_BAD_DRIVER, "The driver is not valid."},
    {ERROR_UNKNOWN_PRINT_MONITOR, "The print monitor is unknown."},
    {ERROR_PRINT_MONITOR_ALREADY_INSTALLED, "The print monitor has already been installed."},
    {ERROR_INVALID_PRINT_MONITOR, "The module is not a valid print monitor."},
    {ERROR_PRINT_MONITOR_IN_USE, "The print monitor is in use."},
};

} // namespace

// Searches the table from the top and returns the text with a line end. A code without a row gives
// an empty string, so the box then shows just the number.
std::string SystemMessageText(DWORD code) {
    for (const Message& m : kMessages)
        if (m.code == code)
            return std::string(m.text) + "\r\n";
    return {};
}

void ShowLastError(LPCSTR caption) {
    // Read before anything else here, since the calls below may set a new code.
    const DWORD code = GetLastError();
    // With no error recorded no box appears, which is why a step can silence a harmless failure by
    // setting the code to 0.
    if (code == 0)
        return;
    char text[1024];
    // Code 5 gives "GetLastError() = 5" and, on the next line, "Access is denied."
    std::snprintf(text, sizeof text, "GetLastError() = %d\n%s", static_cast<int>(code),
                  SystemMessageText(code).c_str());
    MessageBoxA(nullptr, text, caption, MB_OK);
}

} // namespace orvella::setup
