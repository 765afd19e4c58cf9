// What one process sends another about a window: fixed-size records of plain
// integers on a Unix-domain stream socket, one request per connection.
#pragma once

#include "platform/base/wintypes.h"

#include <cstddef>
#include <cstdint>

namespace orvella::user {

enum class RequestKind : std::uint32_t { Send = 1, Post = 2 };

struct Request {
    std::uint32_t magic;
    std::uint32_t kind;
    std::uint64_t hwnd;
    std::uint64_t wParam;
    std::int64_t lParam;
    std::uint32_t message;
    std::uint32_t padding;
};

struct Reply {
    std::uint32_t error; // a Windows error code, 0 when the handler ran
    std::uint32_t padding;
    std::int64_t result;
};

inline constexpr std::uint32_t kRequestMagic = 0x4F565731;

bool WriteAll(int fd, const void* data, size_t size);
// Exactly size bytes; false at the end of the stream, on an error, or when no
// data came for timeoutMs (-1 waits without limit).
bool ReadAll(int fd, void* data, size_t size, int timeoutMs);
bool WriteReply(int fd, DWORD error, LRESULT result);

} // namespace orvella::user
