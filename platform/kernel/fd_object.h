// A kernel object backed by one POSIX file descriptor: files and pipe ends
// alike, so ReadFile, WriteFile and CloseHandle serve both.
#pragma once

#include "platform/kernel/handles.h"

#include <unistd.h>

namespace orvella {

class FdObject : public KernelObject {
  public:
    // Takes ownership of fd; it is closed with the object.
    explicit FdObject(int fd) : m_fd(fd) {}
    FdObject(const FdObject&) = delete;
    FdObject& operator=(const FdObject&) = delete;
    ~FdObject() override {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    int fd() const { return m_fd; }

  private:
    int m_fd;
};

} // namespace orvella
