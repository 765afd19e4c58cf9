// Bytes in text: two hexadecimal digits per byte, and percent escapes that
// keep chosen bytes out of a line ("%" and the byte's two digits).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvella {

enum class HexLetters { Upper, Lower };

// 0 to 15 for a hexadecimal digit of either case, else -1.
int HexDigitValue(char c);

// The byte two digits spell, or -1 when either is not a digit.
int HexPairValue(char high, char low);

void AppendHexByte(std::string& out, std::uint8_t byte, HexLetters letters = HexLetters::Upper);
void AppendHex(std::string& out, const void* bytes, std::size_t size,
               HexLetters letters = HexLetters::Upper);

// Fills bytes only when text is an even number of digits (either case).
bool DecodeHex(std::string_view text, std::vector<std::uint8_t>& bytes);

// Writes "%" and every byte for which escaped(byte) holds as "%" and two
// digits, so the text reads back to the same bytes.
void AppendPercentEscaped(std::string& out, std::string_view bytes, bool (*escaped)(std::uint8_t),
                          HexLetters letters = HexLetters::Upper);

// Undoes AppendPercentEscaped; false for a "%" without two digits after it.
bool PercentUnescape(std::string_view text, std::string& out);

} // namespace orvella
