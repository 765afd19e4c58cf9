/*
 * Turns parsed options into one print job and an exit code. RunPrint settles the printer's name
 * and checks that it opens, then either submits an existing spool file through SubmitSpool or
 * builds a job from EMF files in PrintEmfFiles. Both paths end in Report once the job is spooled;
 * failures before that go to err, with a code that tells unusable input from failed printing. The
 * spooler calls leave their cause in GetLastError, which Reason puts into words.
 */
#include "components/orvella-print/print_command.h"

#include "platform/kernel/last_error.h"
#include "platform/spooler/driver_devmode.h"
#include "platform/spooler/emf_spool_format.h"
#include "platform/spooler/print_job.h"
#include "platform/spooler/winspool.h"

#include <fstream>
#include <sstream>

namespace orvella::print {
namespace {

constexpr int kPrinted = 0;
constexpr int kFailed = 1;
constexpr int kUnusable = 2;

std::string Reason(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "no such file";
    case ERROR_ACCESS_DENIED:
        return "permission denied";
    case ERROR_INVALID_DATA:
        return "empty or not usable";
    default:
        // A code without words of its own shows as its number: 87 gives "error 87".
        return "error " + std::to_string(error);
    }
}

bool ReadWhole(const std::string& path, std::string& bytes, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = Reason(ERROR_FILE_NOT_FOUND);
        return false;
    }
    std::ostringstream out;
    out << in.rdbuf();
    // Inserting an empty file sets failbit on out, not on in, so it passes here with empty bytes
    // and is left to the caller's EMF check.
    if (in.bad()) {
        reason = "cannot be read";
        return false;
    }
    bytes = out.str();
    return true;
}

// "a/b.emf" gives "b.emf"; a path without a slash comes back whole.
std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The printer's device mode with the driver's layout set where asked; empty
// when the printer cannot be opened.
std::vector<BYTE> PrinterDevMode(const std::string& printer) {
    HANDLE h = nullptr;
    if (!OpenPrinterA(printer.c_str(), &h, nullptr))
        return {};
    DWORD needed = 0;
    // The first call has no buffer and only asks for the size; the second fills a buffer of that
    // size.
    GetPrinterA(h, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    std::vector<BYTE> devMode;
    if (needed && GetPrinterA(h, 2, info.data(), needed, &needed)) {
        const DEVMODEA* dm = reinterpret_cast<PRINTER_INFO_2A*>(info.data())->pDevMode;
        if (dm) {
            const BYTE* bytes = reinterpret_cast<const BYTE*>(dm);
            // The driver's private bytes follow the public structure, so dmDriverExtra is added to
            // the length. The copy is needed because pDevMode points into info, which ends with
            // this function.
            devMode.assign(bytes, bytes + sizeof(DEVMODEA) + dm->dmDriverExtra);
        }
    }
    ClosePrinter(h);
    return devMode;
}

// A name from the command line wins, then the default printer, then "Orvella" when
// GetDefaultPrinterA fails.
std::string ChosenPrinter(const PrintOptions& o) {
    if (!o.printer.empty())
        return o.printer;
    char name[MAX_PATH];
    DWORD size = sizeof name;
    return GetDefaultPrinterA(name, &size) ? std::string(name) : std::string("Orvella");
}

int Report(std::FILE* out, std::FILE* err, const std::string& printer, DWORD id, DWORD pages,
           DWORD portError) {
    // Printed even when the port refused the job, because it has its id and pages by then; the
    // line on err and the exit code tell the two cases apart.
    std::fprintf(out, "job %u: %u pages to \"%s\"\n", id, pages, printer.c_str());
    if (portError == ERROR_SUCCESS)
        return kPrinted;
    std::fprintf(err, "orvella-print: the port of \"%s\" did not take job %u (%s)\n",
                 printer.c_str(), id, Reason(portError).c_str());
    return kFailed;
}

int SubmitSpool(const PrintOptions& o, const std::string& printer, std::FILE* out, std::FILE* err) {
    SubmittedJob job;
    if (!SubmitSpoolFile(printer, o.spoolFile, o.shadowFile, o.title, job)) {
        // Kept because both the message and the exit code depend on it, and the output in between
        // could change the last error.
        DWORD error = GetLastError();
        std::fprintf(err, "orvella-print: cannot submit \"%s\": %s\n", o.spoolFile.c_str(),
                     Reason(error).c_str());
        // These three codes point at the files and give 2; other errors count as failed printing
        // and give 1.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_INVALID_DATA ||
                       error == ERROR_ACCESS_DENIED
                   ? kUnusable
                   : kFailed;
    }
    return Report(out, err, printer, job.id, job.pages, job.portError);
}

int PrintEmfFiles(const PrintOptions& o, const std::string& printer, std::FILE* out,
                  std::FILE* err) {
    // Every file is checked before the job starts, so a bad one prints nothing.
    std::vector<std::string> pages;
    for (const std::string& file : o.files) {
        std::string bytes, reason;
        if (!ReadWhole(file, bytes, reason)) {
            std::fprintf(err, "orvella-print: cannot read \"%s\": %s\n", file.c_str(),
                         reason.c_str());
            return kUnusable;
        }
        if (spool::EmfSize(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()) == 0) {
            std::fprintf(err, "orvella-print: \"%s\" is not an EMF file\n", file.c_str());
            return kUnusable;
        }
        pages.push_back(std::move(bytes));
    }
    std::vector<BYTE> devMode = PrinterDevMode(printer);
    spool::DriverLayout layout = spool::ReadDriverLayout(devMode);
    // An option only overrides: without it the value read from the printer's device mode stays.
    if (o.reverse)
        layout.reverse = true;
    if (o.pagesPerSheet)
        layout.pagesPerSheetCode = spool::PagesPerSheetCode(o.pagesPerSheet);
    bool layoutSet = spool::WriteDriverLayout(devMode, layout);
    // A driver that cannot hold these settings is an error only when the user asked for one of
    // them; otherwise the job goes on without.
    if ((o.reverse || o.pagesPerSheet) && !layoutSet) {
        std::fprintf(err, "orvella-print: \"%s\" has no page order or pages per sheet\n",
                     printer.c_str());
        return kUnusable;
    }
    // front() is valid because ParsePrintOptions refuses a line with neither a file nor a spool
    // file.
    const std::string title = o.title.empty() ? BaseName(o.files.front()) : o.title;
    auto job = EmfPrintJob::Start(
        printer, title, devMode.empty() ? nullptr : reinterpret_cast<DEVMODEA*>(devMode.data()));
    if (!job) {
        std::fprintf(err, "orvella-print: cannot start a job on \"%s\": %s\n", printer.c_str(),
                     Reason(GetLastError()).c_str());
        return kFailed;
    }
    for (const std::string& page : pages)
        if (!job->AddPage(reinterpret_cast<const BYTE*>(page.data()), page.size())) {
            std::fprintf(err, "orvella-print: job %u failed: %s\n", job->id(),
                         Reason(GetLastError()).c_str());
            return kFailed;
        }
    // Finish returning false is a failed job; a port error after a successful Finish goes to
    // Report instead, which still names the job.
    DWORD portError = 0;
    if (!job->Finish(&portError)) {
        std::fprintf(err, "orvella-print: job %u failed: %s\n", job->id(),
                     Reason(GetLastError()).c_str());
        return kFailed;
    }
    return Report(out, err, printer, job->id(), static_cast<DWORD>(pages.size()), portError);
}

} // namespace

int RunPrint(const PrintOptions& o, std::FILE* out, std::FILE* err) {
    const std::string printer = ChosenPrinter(o);
    // Opened only to test the name, so an unknown printer is reported before any file is read; the
    // code below works with the name, not this handle.
    HANDLE h = nullptr;
    if (!OpenPrinterA(printer.c_str(), &h, nullptr)) {
        std::fprintf(err, "orvella-print: unknown printer \"%s\"\n", printer.c_str());
        return kUnusable;
    }
    ClosePrinter(h);
    return o.spoolFile.empty() ? PrintEmfFiles(o, printer, out, err)
                               : SubmitSpool(o, printer, out, err);
}

} // namespace orvella::print
