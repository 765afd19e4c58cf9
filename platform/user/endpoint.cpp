/*
 * Accepts requests from other processes over a Unix stream socket and makes the matching outgoing
 * connections. StartEndpoint binds a socket named after a fresh id and starts a thread in Run,
 * which passes accepted connections one at a time to Serve; Serve reads one request and hands it
 * to the local window table. StopEndpoint wakes that thread through an eventfd, joins it and
 * removes the socket file. Both work on the single Listener, where a nonzero id means started.
 * ConnectEndpoint is the client side.
 */
#include "platform/user/endpoint.h"

#include "platform/kernel/last_error.h"
#include "platform/user/local_windows.h"
#include "platform/user/window_records.h"
#include "platform/user/wire.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace orvella::user {
namespace {

struct Listener {
    std::uint64_t id = 0;
    UniqueFd socket;
    UniqueFd wake;
    std::thread thread;
    std::string file;
};

// Start and stop are serialised by the window table's endpoint lock.
Listener& Current() {
    static auto* listener = new Listener; // outlives static destructors
    return *listener;
}

// sun_path holds 108 bytes; naming the folder through a descriptor keeps the
// address short however deep the session folder is.
class Address {
  public:
    // With descriptor 7 and id 65536 the path is "/proc/self/fd/7/65536.sock". It resolves through
    // m_dir, so the Address must live until bind or connect has returned. An empty dir leaves the
    // object false and the last error as it was.
    Address(const std::string& dir, std::uint64_t id) {
        if (dir.empty())
            return;
        m_dir = UniqueFd(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!m_dir) {
            SetLastErrorFromErrno();
            return;
        }
        m_address.sun_family = AF_UNIX;
        std::snprintf(m_address.sun_path, sizeof m_address.sun_path, "/proc/self/fd/%d/%llu.sock",
                      m_dir.get(), static_cast<unsigned long long>(id));
        // This path does not depend on m_dir, so StopEndpoint can still unlink it after the
        // Address is gone.
        m_file = dir + "/" + std::to_string(id) + ".sock";
    }
    explicit operator bool() const { return static_cast<bool>(m_dir); }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&m_address); }
    socklen_t size() const { return sizeof m_address; }
    const std::string& file() const { return m_file; }

  private:
    UniqueFd m_dir;
    sockaddr_un m_address{};
    std::string m_file;
};

// Used at both ends of a connection; a failed query counts as a stranger.
bool PeerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

// Hands one request to the window's thread. A send is answered there, once
// the handler has returned, so this thread never waits for a handler.
void Serve(UniqueFd connection) {
    Request request{};
    // A peer that connects and says nothing holds this thread up at most 1 s.
    if (!PeerIsThisUser(connection.get()) ||
        !ReadAll(connection.get(), &request, sizeof request, 1000) ||
        request.magic != kRequestMagic)
        return;
    auto message = static_cast<UINT>(request.message);
    auto wParam = static_cast<WPARAM>(request.wParam);
    auto lParam = static_cast<LPARAM>(request.lParam);
    if (request.kind == static_cast<std::uint32_t>(RequestKind::Send)) {
        // std::function needs a copyable callable, so the copies of the reply share one
        // connection, which lasts until the last copy is gone.
        auto shared = std::make_shared<UniqueFd>(std::move(connection));
        auto reply = [shared](std::optional<LRESULT> result) {
            WriteReply(shared->get(), result ? ERROR_SUCCESS : ERROR_INVALID_WINDOW_HANDLE,
                       result.value_or(0));
        };
        // FALSE means the reply will not be called, so the refusal is written here and the peer
        // gets one answer either way.
        if (!QueueToLocalWindow(request.hwnd, message, wParam, lParam, reply))
            WriteReply(shared->get(), GetLastError(), 0);
    } else if (request.kind == static_cast<std::uint32_t>(RequestKind::Post)) {
        // Answered as soon as the message is queued; the sender learns nothing of the handler's
        // result.
        BOOL posted = PostToLocalWindow(request.hwnd, message, wParam, lParam);
        WriteReply(connection.get(), posted ? ERROR_SUCCESS : GetLastError(), 0);
    }
}

void Run(int socket, int wake) {
    for (;;) {
        pollfd ready[2] = {{socket, POLLIN, 0}, {wake, POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Checked before the socket, so a stop wins over connections still waiting.
        if (ready[1].revents != 0)
            return;
        if (ready[0].revents & POLLIN) {
            UniqueFd connection(::accept4(socket, nullptr, nullptr, SOCK_CLOEXEC));
            if (connection)
                Serve(std::move(connection));
        }
    }
}

} // namespace

std::uint64_t StartEndpoint(const std::string& dir) {
    Listener& listener = Current();
    if (listener.id != 0)
        return listener.id;
    std::uint64_t id = AllocateSessionId(dir);
    if (id == 0)
        return 0;
    Address address(dir, id);
    if (!address)
        return 0;
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    UniqueFd wake(::eventfd(0, EFD_CLOEXEC));
    if (!socket || !wake || ::bind(socket.get(), address.get(), address.size()) != 0) {
        SetLastErrorFromErrno();
        return 0;
    }
    // bind has created the socket file by now, so a failure from here on has to remove it.
    if (::listen(socket.get(), SOMAXCONN) != 0) {
        SetLastErrorFromErrno();
        ::unlink(address.file().c_str());
        return 0;
    }
    // The thread gets plain descriptor numbers, which stay the same when their owners move into
    // the listener below.
    listener.thread = std::thread(Run, socket.get(), wake.get());
    listener.socket = std::move(socket);
    listener.wake = std::move(wake);
    listener.file = address.file();
    listener.id = id;
    return id;
}

void StopEndpoint() {
    Listener& listener = Current();
    if (listener.id == 0)
        return;
    std::uint64_t one = 1;
    while (::write(listener.wake.get(), &one, sizeof one) < 0 && errno == EINTR) {
    }
    // The thread polls both descriptors, so they are closed only after it has ended; otherwise
    // their numbers could be reused under it.
    listener.thread.join();
    ::unlink(listener.file.c_str());
    listener.socket.reset();
    listener.wake.reset();
    listener.id = 0;
}

UniqueFd ConnectEndpoint(std::uint64_t id) {
    Address address(WindowsDir(), id);
    if (!address)
        return {};
    UniqueFd connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!connection) {
        SetLastErrorFromErrno();
        return {};
    }
    int rc;
    do
        rc = ::connect(connection.get(), address.get(), address.size());
    while (rc != 0 && errno == EINTR);
    // A connect interrupted by a signal can still complete, and the retry then reports EISCONN,
    // which counts as success.
    if (rc != 0 && errno != EISCONN) {
        // No listener will ever come back to this name: endpoint ids are not reused.
        if (errno == ENOENT || errno == ECONNREFUSED) {
            ::unlink(address.file().c_str());
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        } else {
            SetLastErrorFromErrno();
        }
        return {};
    }
    if (!PeerIsThisUser(connection.get())) {
        SetLastError(ERROR_ACCESS_DENIED);
        return {};
    }
    return connection;
}

} // namespace orvella::user
