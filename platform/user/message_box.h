// Message boxes. Where one goes is a sink: the framework installs its dialog
// at start-up; without one a line on standard error takes the default
// answer; tests record the calls.
#pragma once

#include "platform/base/wintypes.h"

#include <functional>
#include <string>
#include <vector>

inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_TYPEMASK = 0xF;

inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONHAND = MB_ICONERROR;
inline constexpr UINT MB_ICONSTOP = MB_ICONERROR;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr UINT MB_ICONASTERISK = MB_ICONINFORMATION;
inline constexpr UINT MB_ICONMASK = 0xF0;

inline constexpr UINT MB_DEFBUTTON1 = 0x000;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_DEFMASK = 0xF00;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The id of the button chosen; 0 with ERROR_INVALID_PARAMETER for a button
// set other than the four above. A NULL caption shows "Error", as on Windows.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

namespace orvella {

struct MessageBoxCall {
    HWND owner = nullptr;
    std::string text;
    std::string caption; // as shown: "Error" when the caller gave none
    UINT type = MB_OK;
};

using MessageBoxSink = std::function<int(const MessageBoxCall&)>;

// Every later MessageBoxA goes to `sink`; an empty one restores the line on
// standard error. Returns the sink it replaces (empty for that default).
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);

// The ids of the buttons a type shows, in order, and the one that is the
// default (the first when MB_DEFBUTTONn names no button); empty and 0 for a
// button set MessageBoxA refuses.
std::vector<int> MessageBoxButtons(UINT type);
int MessageBoxDefaultAnswer(UINT type);

} // namespace orvella
