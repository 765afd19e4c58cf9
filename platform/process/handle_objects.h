// The kernel objects behind process and thread handles. A child's process
// handle and its primary thread's handle share the one ChildProcess.
#pragma once

#include "platform/process/child_process.h"

#include <memory>

namespace orvella {

class ProcessObject final : public WaitableObject {
  public:
    explicit ProcessObject(std::shared_ptr<ChildProcess> child) : m_child(std::move(child)) {}
    DWORD Wait(DWORD ms) override { return m_child->Wait(ms); }
    ChildProcess& child() { return *m_child; }

  private:
    std::shared_ptr<ChildProcess> m_child;
};

class ThreadObject final : public WaitableObject {
  public:
    explicit ThreadObject(std::shared_ptr<Completion> run) : m_run(std::move(run)) {}
    DWORD Wait(DWORD ms) override { return m_run->Wait(ms); }
    Completion& run() { return *m_run; }

  private:
    std::shared_ptr<Completion> m_run;
};

} // namespace orvella
