// An edit control that refuses typed characters outside a mask of classes.
#pragma once

#include "framework/dialog/edit.h"

// Character classes of the mask.
inline constexpr WORD NUMBER_EDIT_DIGITS = 1;
inline constexpr WORD NUMBER_EDIT_LETTERS = 2;
inline constexpr WORD NUMBER_EDIT_OTHERS = 4;
inline constexpr WORD NUMBER_EDIT_MINUS = 8;
// The notification a refused character sends the parent.
inline constexpr WORD NUMBER_EDIT_BAD_INPUT = 0x8000;

class CNumberEdit : public CEdit {
  public:
    // Takes over control id of parent with the classes of allowed.
    BOOL Attach(UINT id, CWnd* parent, WORD allowed);
    // Tells the parent (WM_COMMAND with NUMBER_EDIT_BAD_INPUT); unless it
    // answers -1, the simple beep sounds.
    virtual void OnBadInput();

    WORD m_wAllowed = 0;

  protected:
    // A refused character is dropped; a minus sign only ever comes first.
    BOOL OnChar(UINT character) override;
};
