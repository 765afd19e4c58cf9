/*
 * Replaces the message box sink with one that stores each call and returns a preset answer.
 * Recorders that overlap must be destroyed in reverse order of creation, since each one puts back
 * the sink it found.
 */
#include "platform/user/message_box_recorder.h"

#include <mutex>

namespace orvella {

struct MessageBoxRecorder::State {
    std::mutex lock;
    std::vector<MessageBoxCall> calls;
    int answer = 0;
};

MessageBoxRecorder::MessageBoxRecorder(int answer) : m_state(std::make_shared<State>()) {
    // Set before the sink is installed, as a box from another thread can arrive right after that.
    m_state->answer = answer;
    // The sink shares the state, so a box on another thread stays safe.
    m_previous = SetMessageBoxSink([state = m_state](const MessageBoxCall& call) {
        std::lock_guard<std::mutex> guard(state->lock);
        state->calls.push_back(call);
        return state->answer != 0 ? state->answer : MessageBoxDefaultAnswer(call.type);
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    SetMessageBoxSink(std::move(m_previous));
}

std::vector<MessageBoxCall> MessageBoxRecorder::calls() const {
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->calls;
}

void MessageBoxRecorder::setAnswer(int answer) {
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->answer = answer;
}

} // namespace orvella
