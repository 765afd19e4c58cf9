/*
 * Runs a private cupsd in a temporary folder and drives it through the CUPS command-line tools.
 * The constructor makes the folders, writes two configuration files, redirects the CUPS
 * environment and then starts the daemon; this order matters, because daemon and tools read what
 * the earlier steps set up. A failing step leaves its reason in m_error and m_running false.
 * Queues added later print into folders of PDFs, which WaitForPdfs collects and the two free
 * functions at the end examine with pdfinfo and pdftotext. The destructor stops the daemon before
 * it deletes the folder.
 */
#include "tests/support/cups_server.h"

#include "platform/process/run_capture.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cups/cups.h>
#include <filesystem>
#include <unistd.h>

namespace orvella::test {

namespace {

namespace fs = std::filesystem;

constexpr DWORD kToolTimeoutMs = 30000;

// The CUPS tools live in sbin, which a user's PATH may lack.
std::string Tool(const std::string& name) {
    for (const char* dir : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"}) {
        const std::string path = dir + name;
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    // The bare name leaves the search to whoever starts the tool. For cupsd, the constructor's
    // access() check then looks in the current folder and normally reports it as not installed.
    return name;
}

bool WriteText(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    const bool written = std::fputs(text.c_str(), file) >= 0;
    // fclose comes first so that the file is closed even after a failed write; its result counts
    // because buffered text may reach the disk only here.
    return std::fclose(file) == 0 && written;
}

// Filters run as the user lp and must reach every folder of the server.
bool MakeFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Set apart from the creation because the umask narrows new folders and mkdtemp makes its
    // folder 0700. The call overwrites ec, but on a folder that could not be created it fails too.
    fs::permissions(path, fs::perms(0755), ec);
    return !ec;
}

// The paths the server writes to lie under t, while ServerBin and DataDir name the installed
// filters, backends and data.
std::string FilesConf(const std::string& t) {
    return "ServerRoot " + t + "/conf\n" + "RequestRoot " + t + "/spool\n" + "TempDir " + t +
           "/spool/tmp\n" + "CacheDir " + t + "/cache\n" + "StateDir " + t + "/state\n" +
           "ServerBin /usr/lib/cups\n" + "DataDir /usr/share/cups\n" + "AccessLog " + t +
           "/log/access_log\n" + "ErrorLog " + t + "/log/error_log\n" + "PageLog " + t +
           "/log/page_log\n" + "Printcap " + t + "/printcap\n" + "FileDevice Yes\n";
}

// Abort a failing job at once rather than hold it for minutes.
std::string DaemonConf(const std::string& t) {
    // A socket file instead of a TCP port lets several servers run side by side. The policy asks
    // for no authentication, so lpadmin works without a password.
    return "Listen " + t + "/cups.sock\n" + "Browsing No\n" + "WebInterface No\n" +
           "ErrorPolicy abort-job\n" + "<Location />\n  Allow all\n</Location>\n" +
           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
}

// The backend reads its settings from the system folder under a name taken
// from the queue's address; the process id keeps parallel runs apart.
std::string BackendName(size_t index) {
    // In process 4711 the first queue gets orvella4711x0. Without the x, process 12 with index 3
    // and process 1 with index 23 would share a name.
    return "orvella" + std::to_string(getpid()) + "x" + std::to_string(index);
}

} // namespace

// An early return still completes the object, so its destructor runs and clears whatever was made
// up to that point.
CupsServer::CupsServer() {
    char pattern[] = "/tmp/orvella-cups-XXXXXX";
    if (!mkdtemp(pattern)) {
        m_error = "no temporary folder";
        return;
    }
    m_folder = pattern;
    m_socket = m_folder + "/cups.sock";
    // The empty entry is the root folder itself, opened from 0700 first so that the others can be
    // reached.
    for (const char* sub : {"", "/conf", "/spool", "/spool/tmp", "/cache", "/state", "/log", "/pdf",
                            "/backend-spool"})
        if (!MakeFolder(m_folder + sub)) {
            m_error = "cannot make " + m_folder + sub;
            return;
        }
    const std::string conf = m_folder + "/conf/cupsd.conf";
    const std::string files = m_folder + "/conf/cups-files.conf";
    if (!WriteText(conf, DaemonConf(m_folder)) || !WriteText(files, FilesConf(m_folder))) {
        m_error = "cannot write the server's configuration";
        return;
    }

    // The user's own choice of printer must not leak into the tests.
    for (const char* name : {"CUPS_SERVER", "CUPS_SERVERROOT", "HOME", "LPDEST", "PRINTER"}) {
        // Copied before the setenv calls below, which may invalidate the pointer. The flag tells a
        // variable set to nothing from one not set at all.
        const char* value = std::getenv(name);
        m_savedEnvironment.push_back({name, value != nullptr, value ? value : ""});
    }
    setenv("CUPS_SERVER", m_socket.c_str(), 1);
    setenv("CUPS_SERVERROOT", (m_folder + "/conf").c_str(), 1);
    // libcups looks under HOME for the user's saved printer options, so HOME must point elsewhere
    // too.
    setenv("HOME", m_folder.c_str(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    // The environment serves the child processes; this call serves libcups in this process, which
    // may have settled on a server already.
    cupsSetServer(m_socket.c_str());

    const std::string daemon = Tool("cupsd");
    if (access(daemon.c_str(), X_OK) != 0) {
        m_error = "cupsd is not installed (see scripts/packages.txt)";
        return;
    }
    // With -f cupsd stays in the foreground, so the child held here is the daemon itself and can
    // be signalled and waited for.
    m_daemon = std::make_unique<ChildProcess>(
        daemon, std::vector<std::string>{"-f", "-c", conf, "-s", files});
    m_running = m_daemon->started() && WaitUntilAnswering();
    // A failed lpstat poll has already left its own message through Run, which is then kept.
    if (!m_running && m_error.empty())
        m_error = "cupsd did not answer; see " + m_folder + "/log/error_log";
}

CupsServer::~CupsServer() {
    if (m_daemon && m_daemon->Running()) {
        // SIGTERM gives cupsd up to ten seconds to shut down in order, so that it no longer writes
        // to the folder deleted below.
        m_daemon->Signal(SIGTERM);
        m_daemon->Wait(std::chrono::seconds(10));
    }
    m_daemon.reset();
    for (const std::string& path : m_backendConfigs)
        unlink(path.c_str());
    RestoreEnvironment();
    std::error_code ec;
    if (!m_folder.empty())
        fs::remove_all(m_folder, ec);
}

void CupsServer::RestoreEnvironment() {
    for (const SavedVariable& saved : m_savedEnvironment) {
        if (saved.wasSet)
            setenv(saved.name.c_str(), saved.value.c_str(), 1);
        else
            unsetenv(saved.name.c_str());
    }
    // With nullptr libcups chooses its server anew, from the environment, which therefore has to
    // be restored first.
    cupsSetServer(nullptr);
}

// Needs at least the tool's name in argv. The output is handed over on failure as well. Success
// does not clear m_error, so judge a call by its result.
bool CupsServer::Run(const std::vector<std::string>& argv, std::string* output) {
    std::vector<std::string> command = argv;
    command[0] = Tool(command[0]);
    std::string collected;
    DWORD code = 1;
    const bool ran = RunAndCapture(command, kToolTimeoutMs, &collected, &code) && code == 0;
    if (!ran)
        m_error = argv[0] + " failed: " + collected;
    if (output)
        *output = collected;
    return ran;
}

bool CupsServer::WaitUntilAnswering() {
    return WaitUntil(
        [this] {
            std::string output;
            // lpstat tells the scheduler's state in words, so its exit code alone is not enough.
            return m_daemon->Running() && Run({"lpstat", "-r"}, &output) &&
                   output.find("not running") == std::string::npos;
        },
        std::chrono::seconds(10));
}

// The count of configurations numbers the backend, and the device address must carry the same name
// as the file: cups-pdf:/orvella4711x0 goes with cups-pdf-orvella4711x0.conf.
bool CupsServer::AddPdfQueue(const std::string& name, bool makeDefault) {
    const std::string backend = BackendName(m_backendConfigs.size());
    const std::string configPath = "/etc/cups/cups-pdf-" + backend + ".conf";
    const std::string out = PdfFolder(name);
    if (!MakeFolder(out)) {
        m_error = "cannot make " + out;
        return false;
    }
    // Noted before the write, so the destructor also removes a half-written file.
    m_backendConfigs.push_back(configPath);
    // Out and AnonDirName are the same folder, so a PDF lands there whether or not the backend
    // knows the job's owner as a user.
    if (!WriteText(configPath, "Out " + out + "\nAnonDirName " + out + "\nSpool " + m_folder +
                                   "/backend-spool\nLog " + m_folder + "/log\n")) {
        m_error = "cannot write " + configPath + " (the PDF backend needs root)";
        return false;
    }
    // With the default renderer, text becomes glyph drawings pdftotext cannot read.
    if (!Run({"lpadmin", "-p", name, "-E", "-v", "cups-pdf:/" + backend, "-m",
              "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd", "-o", "pdftops-renderer-default=pdftocairo"}))
        return false;
    return !makeDefault || SetDefault(name);
}

bool CupsServer::SetDefault(const std::string& name) {
    return Run({"lpadmin", "-d", name});
}

bool CupsServer::SetQueueOption(const std::string& name, const std::string& option) {
    return Run({"lpadmin", "-p", name, "-o", option});
}

// The backend's configuration stays until the destructor, so its number is not given out again.
bool CupsServer::RemoveQueue(const std::string& name) {
    return Run({"lpadmin", "-x", name});
}

std::string CupsServer::PdfFolder(const std::string& name) const {
    return m_folder + "/pdf/" + name;
}

std::vector<std::string> CupsServer::WaitForPdfs(const std::string& name, size_t count,
                                                 std::chrono::milliseconds timeout) {
    std::vector<std::string> pdfs;
    WaitUntil(
        [&] {
            // Each poll lists the folder afresh; after a timeout the result is the last listing.
            pdfs.clear();
            std::error_code ec;
            for (const fs::directory_entry& entry : fs::directory_iterator(PdfFolder(name), ec))
                if (entry.path().extension() == ".pdf")
                    pdfs.push_back(entry.path().string());
            // lpstat -o prints a line for each pending job and nothing for an idle queue. It runs
            // only once enough files are there.
            std::string pending;
            // A file is whole once its job has left the queue.
            return pdfs.size() >= count && Run({"lpstat", "-o", name}, &pending) && pending.empty();
        },
        timeout);
    // Files with equal times keep the order of the folder listing.
    std::error_code ec;
    std::stable_sort(pdfs.begin(), pdfs.end(), [&](const std::string& a, const std::string& b) {
        return fs::last_write_time(a, ec) < fs::last_write_time(b, ec);
    });
    return pdfs;
}

bool ReadPdfFacts(const std::string& path, PdfFacts* facts) {
    std::string output;
    DWORD code = 1;
    if (!RunAndCapture({Tool("pdfinfo"), path}, kToolTimeoutMs, &output, &code) || code != 0)
        return false;
    // From "Pages: 2" and "Page size: 595 x 842 pts" come 2, 595 and 842. A blank in the sscanf
    // format matches any run of blanks. On false, facts may be partly filled.
    const std::string::size_type pages = output.find("Pages:");
    const std::string::size_type size = output.find("Page size:");
    return pages != std::string::npos && size != std::string::npos &&
           std::sscanf(output.c_str() + pages, "Pages: %d", &facts->pages) == 1 &&
           std::sscanf(output.c_str() + size, "Page size: %lf x %lf", &facts->widthPt,
                       &facts->heightPt) == 2;
}

// An empty result means either that pdftotext failed or that the file has no words.
std::vector<PdfWord> ReadPdfWords(const std::string& path) {
    std::string output;
    DWORD code = 1;
    std::vector<PdfWord> words;
    if (!RunAndCapture({Tool("pdftotext"), "-bbox", path, "-"}, kToolTimeoutMs, &output, &code) ||
        code != 0)
        return words;
    int page = 0;
    std::string::size_type start = 0;
    while (start < output.size()) {
        std::string::size_type end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        // For a last line without a newline this goes one past the size, which ends the loop.
        start = end + 1;
        if (line.find("<page ") != std::string::npos) {
            ++page;
            continue;
        }
        PdfWord word;
        const std::string::size_type open = line.find('>');
        const std::string::size_type close = line.find("</word>");
        // All four numbers must be read, which drops the head and closing lines of the output. The
        // text is then cut out between the end of the opening tag and the closing tag, with
        // escaped characters left as they are.
        if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"",
                        &word.xMin, &word.yMin, &word.xMax, &word.yMax) != 4 ||
            open == std::string::npos || close == std::string::npos || close < open)
            continue;
        word.text = line.substr(open + 1, close - open - 1);
        word.page = page;
        words.push_back(word);
    }
    return words;
}

} // namespace orvella::test
