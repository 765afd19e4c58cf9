// The child the process tests start: argv[1] says what it does.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <unistd.h>

// posix_spawn takes the environment as an argument; passing this one gives the grandchild ours.
extern char** environ;

namespace {

// Repeats write() because a pipe may take only part of the text; an error ends it silently.
// Nothing is buffered, so the text is out before a following sleep or kill.
void Write(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

} // namespace

int main(int argc, char** argv) {
    // The helper's own failures are 100 for no mode, 101 for a failed spawn and 102 for an unknown
    // mode.
    if (argc < 2)
        return 100;
    std::string mode = argv[1];
    const char* arg = argc > 2 ? argv[2] : "";
    // The parent sees only the low 8 bits, so 255 is the largest useful code.
    if (mode == "exit")
        return std::atoi(arg);
    if (mode == "print") { // the argument to stdout, the next one to stderr
        Write(1, arg);
        Write(2, argc > 3 ? argv[3] : "");
        return 0;
    }
    if (mode == "args") { // each argument in brackets
        for (int i = 2; i < argc; ++i)
            Write(1, std::string("[") + argv[i] + "]");
        return 0;
    }
    if (mode == "spam") { // N numbered lines
        int lines = std::atoi(arg);
        for (int i = 0; i < lines; ++i)
            Write(1, "line " + std::to_string(i) + "\n");
        return 0;
    }
    if (mode == "sleep") {
        usleep(static_cast<useconds_t>(std::atoi(arg)) * 1000);
        return 0;
    }
    if (mode == "cat") {
        char buf[4096];
        ssize_t n;
        // Ends when every writer of the input has closed it, so a parent must close its own end.
        while ((n = read(0, buf, sizeof buf)) > 0)
            Write(1, std::string(buf, static_cast<size_t>(n)));
        return 0;
    }
    if (mode == "pwd") {
        char buf[4096];
        Write(1, getcwd(buf, sizeof buf) ? buf : "?");
        return 0;
    }
    if (mode == "env") {
        const char* v = std::getenv(arg);
        Write(1, v ? v : "(unset)");
        return 0;
    }
    if (mode == "session") { // our pid and session id
        Write(1, std::to_string(getpid()) + " " + std::to_string(getsid(0)));
        return 0;
    }
    if (mode == "grandchild") { // starts a long sleeper, prints its pid, sleeps
        // The link is resolved in the spawned child, which still runs this program at that point,
        // so the helper starts itself.
        char self[] = "/proc/self/exe";
        char sleepArg[] = "sleep";
        char ms[] = "60000";
        char* childArgv[] = {self, sleepArg, ms, nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, self, nullptr, nullptr, childArgv, environ) != 0)
            return 101;
        Write(1, std::to_string(pid) + "\n");
        // Outlasts the tests' time limits, so this process ends early only if it is killed.
        usleep(60000u * 1000u);
        return 0;
    }
    return 102;
}
