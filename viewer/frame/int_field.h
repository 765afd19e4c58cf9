// A dialog's decimal integer field, exchanged with an int member.
#pragma once

#include <optional>
#include <string>

class CDataExchange;

// The number a field's text holds: at most its first 31 characters count;
// blanks and tabs may lead and trail; an optional sign, then digits;
// values beyond the 32-bit range are clamped. A result of 0 needs a first
// character "0", so an empty text, a signed zero and a text without digits
// give nothing.
std::optional<int> ParseIntField(const std::string& text);

// Saving: a bad text fails the exchange, after "Please enter an integer."
// unless the text is empty, and selects the field. Loading: the field's
// text changes only when it differs, so typing is not disturbed.
void ExchangeIntField(CDataExchange* dx, int id, int& value);
