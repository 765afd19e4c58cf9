/*
 * Tries the local sockets that the environment names for Wayland and then X11, and reports whether
 * one accepts a connection. The connection is closed at once with nothing sent.
 */
#include "framework/app/display_probe.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool UnixSocketAnswers(const std::string& path) {
    sockaddr_un address{};
    // A path that fills sun_path would leave no room for the ending NUL, which the zeroed address
    // supplies.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

bool WaylandAnswers() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (!name || !*name)
        return false;
    // An absolute name is the socket's path itself; any other is looked up in XDG_RUNTIME_DIR.
    if (name[0] == '/')
        return UnixSocketAnswers(name);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && UnixSocketAnswers(std::string(runtime) + "/" + name);
}

bool X11Answers() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    std::string name(display);
    size_t colon = name.rfind(':');
    if (colon == std::string::npos)
        return false;
    std::string host = name.substr(0, colon);
    if (!host.empty() && host != "unix")
        return true; // a remote display: let Qt try it
    std::string number = name.substr(colon + 1);
    // Cuts off the screen: ":0.1" leaves "0" and the socket X0. Without a dot the whole number
    // stays.
    number = number.substr(0, number.find('.'));
    return UnixSocketAnswers("/tmp/.X11-unix/X" + number);
}

} // namespace

bool IsDisplayReachable() {
    return WaylandAnswers() || X11Answers();
}
