/*
 * Answers MessageBoxA by passing the call to one process-wide sink or, when none is set, by
 * writing it to standard error. The type is split by masks: the low four bits select the button
 * set, and the bits of MB_DEFMASK select the default button. The slot's lock covers the exchange
 * and the copying of the sink, not its run.
 */
#include "platform/user/message_box.h"

#include "platform/kernel/last_error.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

struct SinkSlot {
    std::mutex lock;
    orvella::MessageBoxSink sink;
};

SinkSlot& Slot() {
    static auto* slot = new SinkSlot; // outlives static destructors
    return *slot;
}

const char* AnswerName(int id) {
    switch (id) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDYES:
        return "Yes";
    // IDNO is the one id left, as MessageBoxButtons yields no others.
    default:
        return "No";
    }
}

// Without a screen nobody can answer: the box becomes one line and takes
// its default button.
int WriteToStandardError(const orvella::MessageBoxCall& call) {
    int answer = orvella::MessageBoxDefaultAnswer(call.type);
    std::string line = call.caption + ": ";
    for (char c : call.text)
        line += c == '\n' || c == '\r' ? ' ' : c;
    line += std::string(" [answered ") + AnswerName(answer) + "]\n";
    std::fputs(line.c_str(), stderr);
    return answer;
}

} // namespace

namespace orvella {

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) {
    SinkSlot& slot = Slot();
    std::lock_guard<std::mutex> guard(slot.lock);
    return std::exchange(slot.sink, std::move(sink));
}

std::vector<int> MessageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return {IDOK};
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    default:
        return {};
    }
}

int MessageBoxDefaultAnswer(UINT type) {
    std::vector<int> buttons = MessageBoxButtons(type);
    if (buttons.empty())
        return 0;
    // MB_YESNO | MB_DEFBUTTON2 is 0x104, so the index is 0x100 >> 8 = 1 and the answer IDNO.
    // MB_OKCANCEL | MB_DEFBUTTON3 gives index 2 with two buttons, so the answer falls back to
    // IDOK.
    size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

} // namespace orvella

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // Checked before the sink is fetched, so a sink called from here gets only types that have
    // buttons.
    if (orvella::MessageBoxButtons(type).empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    orvella::MessageBoxCall call{owner, text ? text : "", caption ? caption : "Error", type};
    orvella::MessageBoxSink sink;
    {
        SinkSlot& slot = Slot();
        std::lock_guard<std::mutex> guard(slot.lock);
        sink = slot.sink;
    }
    // Called outside the lock: a dialog may run a nested loop that shows another box.
    return sink ? sink(call) : WriteToStandardError(call);
}
