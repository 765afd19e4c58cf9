// A helper program run by a test, talked to over its standard input and output.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace orvella::test {

class PipedChild {
  public:
    PipedChild(const std::string& program, const std::vector<std::string>& args);
    ~PipedChild(); // kills and reaps a child still running
    PipedChild(const PipedChild&) = delete;
    PipedChild& operator=(const PipedChild&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // The next output line without its newline; "" at the end of the output
    // or when none came within timeoutMs.
    std::string ReadLine(int timeoutMs = 10000);
    bool WriteLine(const std::string& line);
    void CloseInput();
    void Kill();
    // The exit code (128 + signal when a signal ended it); -1 when the child
    // had to be killed after timeoutMs or was never started.
    int Wait(int timeoutMs = 10000);

  private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
};

} // namespace orvella::test
