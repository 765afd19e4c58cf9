// A private CUPS server for tests, started by the test and stopped with it:
// its own folder, socket and queues. While it lives, this process and the
// children it starts print through it and see its default printer only.
#pragma once

#include "tests/support/child_process.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace orvella::test {

class CupsServer {
  public:
    CupsServer(); // running() tells whether it answers; error() why not
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    bool running() const { return m_running; }
    const std::string& error() const { return m_error; }
    const std::string& folder() const { return m_folder; }
    const std::string& socketPath() const { return m_socket; }

    // A queue that turns every job into a PDF file in PdfFolder(name). Its
    // text stays text for pdftotext.
    bool AddPdfQueue(const std::string& name, bool makeDefault = true);
    bool SetDefault(const std::string& name);
    // An lpadmin option of the queue, as "PageSize=Letter" (the default
    // paper) or "orientation-requested-default=4" (landscape).
    bool SetQueueOption(const std::string& name, const std::string& option);
    bool RemoveQueue(const std::string& name);

    std::string PdfFolder(const std::string& name) const;
    // The queue's PDF files in the order they were written, once at least
    // count are there and no job of the queue is pending; fewer when the
    // timeout passed first.
    std::vector<std::string> WaitForPdfs(const std::string& name, size_t count,
                                         std::chrono::milliseconds timeout);

  private:
    bool Run(const std::vector<std::string>& argv, std::string* output = nullptr);
    bool WaitUntilAnswering();
    void RestoreEnvironment();

    struct SavedVariable {
        std::string name;
        bool wasSet;
        std::string value;
    };

    std::string m_folder;
    std::string m_socket;
    std::string m_error;
    bool m_running = false;
    std::unique_ptr<ChildProcess> m_daemon;
    std::vector<std::string> m_backendConfigs; // outside the folder, removed at the end
    std::vector<SavedVariable> m_savedEnvironment;
};

// What pdfinfo and pdftotext read in a printed file.
struct PdfFacts {
    int pages = 0;
    double widthPt = 0; // of the first page
    double heightPt = 0;
};
bool ReadPdfFacts(const std::string& path, PdfFacts* facts);
// A word of a printed file with its page (from 1) and its box in points,
// y downwards: a word taller than wide runs along the long side of a
// portrait page, as landscape content on portrait paper does.
struct PdfWord {
    std::string text;
    int page = 0;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};
std::vector<PdfWord> ReadPdfWords(const std::string& path);

} // namespace orvella::test
