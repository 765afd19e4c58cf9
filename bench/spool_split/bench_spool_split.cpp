// bench_spool_split [MiB [pages [folder]]]: writes a spool file of that size
// (default 1024 MiB, 2000 pages) into folder (default the temp folder), then
// times cp copying it beside itself and SplitSpoolFile splitting it there,
// best of three each (both with the file in the page cache and after a
// sync), and samples the split's anonymous memory from a
// child process. Prints both times, their ratio and the peak.
#include "platform/user/message_box_recorder.h"
#include "viewer/spool/spool_reader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void Put(std::string& s, size_t at, std::uint32_t v) {
    std::memcpy(&s[at], &v, 4);
}

// One page: an EMF header, a comment record of filler, EMR_EOF.
std::string Page(size_t bytes, unsigned tag) {
    std::string emf(bytes, '\0');
    Put(emf, 0, 1);
    Put(emf, 4, 88);
    Put(emf, 40, 0x464D4520);
    Put(emf, 44, 0x10000);
    Put(emf, 48, static_cast<std::uint32_t>(bytes));
    Put(emf, 52, 3);
    const size_t comment = bytes - 88 - 20;
    Put(emf, 88, 70); // EMR_GDICOMMENT
    Put(emf, 92, static_cast<std::uint32_t>(comment));
    Put(emf, 96, static_cast<std::uint32_t>(comment - 12));
    for (size_t i = 100; i < 88 + comment; ++i)
        emf[i] = static_cast<char>((i * 131 + tag) & 0xFF);
    Put(emf, bytes - 20, 14);
    Put(emf, bytes - 16, 20);
    Put(emf, bytes - 4, 20);
    return emf;
}

void WriteSpoolFile(const std::string& path, size_t total, unsigned pages) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string header(16, '\0');
    Put(header, 0, 0x00010000);
    Put(header, 4, 16);
    out << header;
    const size_t pageBytes = (total / pages - 24) / 4 * 4;
    for (unsigned k = 0; k < pages; ++k) {
        std::string page = Page(pageBytes, k);
        std::string head(8, '\0');
        Put(head, 0, 12);
        Put(head, 4, static_cast<std::uint32_t>(page.size()));
        std::string ext(16, '\0');
        Put(ext, 0, 13);
        Put(ext, 4, 8);
        Put(ext, 8, static_cast<std::uint32_t>(8 + page.size()));
        out << head << page << ext;
    }
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Each timing starts with nothing left to write back, so neither pays for
// the other's dirty pages.
double TimeCp(const std::string& from, const std::string& to) {
    const char* argv[] = {"cp", from.c_str(), to.c_str(), nullptr};
    sync();
    auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    double s = Seconds(Clock::now() - start);
    fs::remove(to);
    return status == 0 ? s : -1;
}

// Anonymous memory of a process in kB, from its smaps summary.
long AnonymousKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Anonymous:", 0) == 0)
            return std::atol(line.c_str() + 10);
    return 0;
}

// Splits a hard link of the file (the split deletes what it splits), in a
// child whose anonymous memory is sampled while it runs.
double TimeSplit(const std::string& spool, const std::string& folder, long& peakKb) {
    const std::string link = folder + "/00001.SPL";
    fs::create_hard_link(spool, link);
    sync();
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        orvella::MessageBoxRecorder quiet;
        std::vector<std::string> pages;
        _exit(SplitSpoolFile(link, folder + "/work", pages) > 0 ? 0 : 1);
    }
    int status = 0;
    peakKb = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        peakKb = std::max(peakKb, AnonymousKb(pid));
        usleep(500);
    }
    double s = Seconds(Clock::now() - start);
    fs::remove_all(folder + "/work");
    fs::create_directories(folder + "/work");
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

} // namespace

int main(int argc, char** argv) {
    const size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1024;
    const unsigned pages =
        argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 2000;
    std::string base = argc > 3 ? argv[3] : fs::temp_directory_path().string();
    std::string pattern = base + "/bench-split-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return 1;
    const std::string folder = pattern;
    fs::create_directories(folder + "/work");
    const std::string spool = folder + "/job.SPL";
    WriteSpoolFile(spool, mib << 20, pages);

    double cp = 1e9, split = 1e9;
    long peakKb = 0;
    for (int run = 0; run < 3; ++run) {
        cp = std::min(cp, TimeCp(spool, folder + "/copy.SPL"));
        long peak = 0;
        split = std::min(split, TimeSplit(spool, folder, peak));
        peakKb = std::max(peakKb, peak);
    }
    fs::remove_all(folder);
    std::printf("spool file: %zu MiB, %u pages\n", mib, pages);
    std::printf("cp:             %.3f s\n", cp);
    std::printf("SplitSpoolFile: %.3f s\n", split);
    std::printf("ratio split/cp: %.2f\n", split / cp);
    std::printf("split peak anonymous memory: %.1f MiB\n", static_cast<double>(peakKb) / 1024.0);
    return cp > 0 && split > 0 ? 0 : 1;
}
