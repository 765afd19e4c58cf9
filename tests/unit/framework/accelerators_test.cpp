// Typed characters and virtual keys with their exact modifiers.
#include "framework/window/accelerators.h"

#include <gtest/gtest.h>

namespace {

// Each entry is flags, key, command. One with FVIRTKEY matches the key and its modifiers, one
// without matches the typed character. VK_NEXT is listed twice, told apart only by FSHIFT.
const AcceleratorResource kEntries[] = {
    {FNOINVERT, '-', 101},
    {FNOINVERT, '=', 102},
    {FVIRTKEY | FCONTROL | FNOINVERT, 'C', 103},
    {FVIRTKEY | FNOINVERT, VK_NEXT, 104},
    {FVIRTKEY | FSHIFT | FNOINVERT, VK_NEXT, 105},
    {FVIRTKEY | FNOINVERT, VK_DELETE, 106},
};
const AcceleratorTable kTable{1, kEntries};

// Ctrl+Minus arrives as the text \x1f, so it misses the '-' entry, while Ctrl+C is found by its
// key although its text is \x03. Ctrl+Shift+C fails because its entry lacks FSHIFT. The keypad
// flag does not count as a modifier: PageDown gives 104 with or without it.
TEST(Accelerators, MatchesCharactersByTextAndKeysByExactModifiers) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        // Zero means that no entry matched.
        UINT command;
    } cases[] = {
        {Qt::Key_Minus, Qt::NoModifier, "-", 101},
        {Qt::Key_Minus, Qt::KeypadModifier, "-", 101},
        // "=" typed with Shift on some layouts is still "=".
        {Qt::Key_Equal, Qt::ShiftModifier, "=", 102},
        {Qt::Key_Plus, Qt::ShiftModifier, "+", 0},
        {Qt::Key_Minus, Qt::ControlModifier, "\x1f", 0},
        {Qt::Key_C, Qt::ControlModifier, "\x03", 103},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "\x03", 0},
        {Qt::Key_C, Qt::NoModifier, "c", 0},
        {Qt::Key_PageDown, Qt::NoModifier, "", 104},
        {Qt::Key_PageDown, Qt::KeypadModifier, "", 104},
        {Qt::Key_PageDown, Qt::ShiftModifier, "", 105},
        {Qt::Key_PageDown, Qt::ControlModifier, "", 0},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", 106},
        {Qt::Key_PageUp, Qt::NoModifier, "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchAccelerator(kTable, c.key, c.modifiers, QString::fromLatin1(c.text)),
                  c.command)
            << c.key << " " << c.text;
}

} // namespace
