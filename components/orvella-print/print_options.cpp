/*
 * Turns the argument list into a PrintOptions and holds the help text. ParsePrintOptions walks the
 * arguments once, sorting them into files, flags and options with a value, and then checks the
 * combination, since the two forms of use exclude each other. It fills a local copy, so the
 * caller's options change only when the line is accepted.
 */
#include "components/orvella-print/print_options.h"

#include <array>

namespace orvella::print {

const char kPrintUsage[] =
    "Usage: orvella-print [--printer NAME] [--title TEXT] [--reverse]\n"
    "                     [--pages-per-sheet 1|2|4|6|9|16] FILE...\n"
    "       orvella-print [--printer NAME] [--title TEXT] --spool-file FILE.SPL\n"
    "                     [--shadow FILE.SHD]\n"
    "\n"
    "Prints enhanced metafiles (EMF) to a printer of the embedded spooler, each\n"
    "file one page in the order given, or submits an existing EMF spool file as\n"
    "a job. Without --printer the default printer is used, else \"Orvella\".\n"
    "\n"
    "  --printer NAME          the printer\n"
    "  --title TEXT            the job's document name (default: the first file's name,\n"
    "                          or the spool file's own)\n"
    "  --reverse               the driver's page order back to front\n"
    "  --pages-per-sheet N     the driver's pages per sheet\n"
    "  --spool-file FILE.SPL   submit this spool file unchanged\n"
    "  --shadow FILE.SHD       with --spool-file: its shadow file\n"
    "  --help                  this text\n";

namespace {

// Compares the text, not the number, so "04" and "+4" are refused and stoi only sees one of the
// listed counts.
bool PagesPerSheet(const std::string& text, int& pages) {
    constexpr std::array<const char*, 6> kCounts = {"1", "2", "4", "6", "9", "16"};
    for (const char* count : kCounts)
        if (text == count) {
            pages = std::stoi(text);
            return true;
        }
    return false;
}

} // namespace

bool ParsePrintOptions(const std::vector<std::string>& args, PrintOptions& options,
                       std::string& error) {
    PrintOptions o;
    // Records that a layout option was given, whatever its value, for the check against
    // --spool-file.
    bool layout = false;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty argument and a lone "-" count as files, and after "--" so does a name like
        // "-a.emf".
        if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
            o.files.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        if (a == "--help") {
            o.help = true;
            continue;
        }
        if (a == "--reverse") {
            o.reverse = layout = true;
            continue;
        }
        // Points to where the option's value goes; still null after the chain means an unknown
        // option. The page count lands in a local string first because it has to be checked.
        std::string* target = nullptr;
        std::string pages;
        if (a == "--printer")
            target = &o.printer;
        else if (a == "--title")
            target = &o.title;
        else if (a == "--spool-file")
            target = &o.spoolFile;
        else if (a == "--shadow")
            target = &o.shadowFile;
        else if (a == "--pages-per-sheet")
            target = &pages;
        if (!target) {
            error = "unknown option " + a;
            return false;
        }
        // The value may itself start with a dash: "--title --reverse" sets the title to
        // "--reverse".
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = a + " needs a value";
            return false;
        }
        *target = args[++i];
        if (target == &pages) {
            layout = true;
            if (!PagesPerSheet(pages, o.pagesPerSheet)) {
                error = "--pages-per-sheet takes 1, 2, 4, 6, 9 or 16, not " + pages;
                return false;
            }
        }
    }
    // Help skips the checks below, so "--help" needs no file; an error met in the loop has already
    // returned.
    if (o.help) {
        options = o;
        return true;
    }
    if (o.spoolFile.empty()) {
        if (!o.shadowFile.empty()) {
            error = "--shadow goes with --spool-file";
            return false;
        }
        if (o.files.empty()) {
            error = "no file to print";
            return false;
        }
    } else if (!o.files.empty() || layout) {
        error = "--spool-file takes no EMF files and no page layout";
        return false;
    }
    options = o;
    return true;
}

} // namespace orvella::print
