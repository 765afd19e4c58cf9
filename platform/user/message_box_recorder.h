// For tests: while it lives, every MessageBoxA is recorded and answered with
// a chosen id instead of being shown; the sink before it comes back after.
#pragma once

#include "platform/user/message_box.h"

#include <memory>
#include <vector>

namespace orvella {

class MessageBoxRecorder {
  public:
    // answer 0: each box's default button.
    explicit MessageBoxRecorder(int answer = 0);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    std::vector<MessageBoxCall> calls() const;
    void setAnswer(int answer);

  private:
    struct State;
    std::shared_ptr<State> m_state;
    MessageBoxSink m_previous;
};

} // namespace orvella
