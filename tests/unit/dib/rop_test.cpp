/*
 * Checks raster operations, which combine destination, source and pattern bit by bit. Each of the
 * 256 ternary indices is compared with a slow reference that reads the index as a truth table, and
 * the named codes with plain expressions. Further tests cover which operands an index depends on,
 * whole rows with absent operands, and the 16 binary line modes that map onto ternary indices.
 * Random operands come from fixed seeds, so failures repeat.
 */
#include "platform/dib/rop.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace orvella::test {
namespace {

using dib::RopIndex;

// The meaning of a ternary index, one bit at a time.
DWORD ByDefinition(int index, DWORD d, DWORD s, DWORD p) {
    DWORD result = 0;
    for (int bit = 0; bit < 32; ++bit) {
        // The three operand bits form a number from 0 to 7, with pattern as 4, source as 2 and
        // destination as 1, and that bit of the index is the result. For 0xCC, bits 2, 3, 6 and 7
        // are set, which are the terms with the source bit on, so the source is copied.
        const int term = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
        result |= static_cast<DWORD>((index >> term) & 1) << bit;
    }
    return result;
}

TEST(Rop3, EveryIndexMatchesItsBooleanFunction) {
    std::mt19937 rng(3);
    constexpr int n = 64;
    std::vector<QRgb> dst(n), src(n), pat(n);
    for (int index = 0; index < 256; ++index) {
        for (int i = 0; i < n; ++i) {
            dst[static_cast<std::size_t>(i)] = rng();
            src[static_cast<std::size_t>(i)] = rng();
            pat[static_cast<std::size_t>(i)] = rng();
        }
        // The row function overwrites its destination, so it gets a copy and the original stays
        // available for the expected value.
        std::vector<QRgb> row = dst;
        dib::ApplyRop3Row(static_cast<BYTE>(index), row.data(), src.data(), pat.data(), n);
        for (std::size_t i = 0; i < n; ++i) {
            const DWORD want = ByDefinition(index, dst[i], src[i], pat[i]);
            ASSERT_EQ(dib::ApplyRop3(static_cast<BYTE>(index), dst[i], src[i], pat[i]), want)
                << "index " << index;
            // Rows hold opaque pixels, so the top byte is forced to 0xFF, while the single-value
            // function returns all 32 bits as computed.
            ASSERT_EQ(row[i], want | 0xFF000000u) << "index " << index;
        }
    }
}

TEST(Rop3, NamedCodesHaveTheirMeaning) {
    using F = std::function<DWORD(DWORD, DWORD, DWORD)>;
    // The lambdas take destination, source, pattern, the same order as ApplyRop3; swapping two
    // would go unnoticed by the compiler.
    const std::pair<DWORD, F> cases[] = {
        {SRCCOPY, [](DWORD, DWORD s, DWORD) { return s; }},
        {SRCPAINT, [](DWORD d, DWORD s, DWORD) { return s | d; }},
        {SRCAND, [](DWORD d, DWORD s, DWORD) { return s & d; }},
        {SRCINVERT, [](DWORD d, DWORD s, DWORD) { return s ^ d; }},
        {SRCERASE, [](DWORD d, DWORD s, DWORD) { return s & ~d; }},
        {NOTSRCCOPY, [](DWORD, DWORD s, DWORD) { return ~s; }},
        {NOTSRCERASE, [](DWORD d, DWORD s, DWORD) { return ~(s | d); }},
        {MERGECOPY, [](DWORD, DWORD s, DWORD p) { return p & s; }},
        {MERGEPAINT, [](DWORD d, DWORD s, DWORD) { return ~s | d; }},
        {PATCOPY, [](DWORD, DWORD, DWORD p) { return p; }},
        {PATPAINT, [](DWORD d, DWORD s, DWORD p) { return p | ~s | d; }},
        {PATINVERT, [](DWORD d, DWORD, DWORD p) { return p ^ d; }},
        {DSTINVERT, [](DWORD d, DWORD, DWORD) { return ~d; }},
        {BLACKNESS, [](DWORD, DWORD, DWORD) { return DWORD{0}; }},
        {WHITENESS, [](DWORD, DWORD, DWORD) { return ~DWORD{0}; }},
        {ROP_NOP, [](DWORD d, DWORD, DWORD) { return d; }},
    };
    std::mt19937 rng(5);
    for (const auto& [rop, f] : cases) {
        for (int i = 0; i < 16; ++i) {
            const DWORD d = rng(), s = rng(), p = rng();
            EXPECT_EQ(dib::ApplyRop3(RopIndex(rop), d, s, p), f(d, s, p)) << std::hex << rop;
        }
    }
    // The second code's index lands in the top byte: 0xAA from ROP_NOP above 0xCC0020 from
    // SRCCOPY.
    EXPECT_EQ(MAKEROP4(SRCCOPY, ROP_NOP), 0xAACC0020u);
}

TEST(Rop3, OperandUseFollowsTheFunction) {
    for (int index = 0; index < 256; ++index) {
        const auto rop = static_cast<BYTE>(index);
        bool usesS = false, usesP = false, usesD = false;
        // An operand matters if flipping it changes the result for at least one of the eight
        // combinations. Words of all ones or all zeros are enough, because each bit is computed
        // independently.
        for (int term = 0; term < 8; ++term) {
            const DWORD d = (term & 1) ? ~0u : 0, s = (term & 2) ? ~0u : 0,
                        p = (term & 4) ? ~0u : 0;
            const DWORD r = dib::ApplyRop3(rop, d, s, p);
            // The flags gather over the eight terms, as one combination may hide a dependence:
            // with p & s, flipping s changes nothing while p is 0.
            usesD |= r != dib::ApplyRop3(rop, ~d, s, p);
            usesS |= r != dib::ApplyRop3(rop, d, ~s, p);
            usesP |= r != dib::ApplyRop3(rop, d, s, ~p);
        }
        EXPECT_EQ(dib::RopUsesDestination(rop), usesD) << index;
        EXPECT_EQ(dib::RopUsesSource(rop), usesS) << index;
        EXPECT_EQ(dib::RopUsesPattern(rop), usesP) << index;
    }
}

TEST(Rop3, RowsWithoutUnusedOperandsAreFine) {
    QRgb row[2] = {0xFF112233, 0xFF445566};
    const QRgb pat[2] = {0xFF0000FF, 0xFF0000FF};
    // The source may be null because this operation does not read it. 0x112233 ^ 0x0000FF gives
    // 0x1122CC, and the top byte, cleared by the XOR, is set again.
    dib::ApplyRop3Row(RopIndex(PATINVERT), row, nullptr, pat, 2);
    EXPECT_EQ(row[0], 0xFF1122CCu);
    // Works on the result of the previous call: the second pixel was 0xFF445599 and inverts to
    // 0xFFBBAA66.
    dib::ApplyRop3Row(RopIndex(DSTINVERT), row, nullptr, nullptr, 2);
    EXPECT_EQ(row[1], 0xFFBBAA66u);
    // Again on the changed row: 0xBBAA66 | 0x0000FF is 0xBBAAFF, and its inverse is 0x445500.
    dib::ApplyRop3Row(0x05, row, nullptr, pat, 2); // ~(p | d), through the general path
    EXPECT_EQ(row[1], 0xFF445500u);
}

TEST(Rop2, EveryLineModeMatchesItsMeaning) {
    using F = std::function<DWORD(DWORD, DWORD)>;
    // Entries follow the numbering of the line modes, which starts at 1, so mode m is found at m -
    // 1. Reordering them breaks the test.
    const F modes[16] = {
        [](DWORD, DWORD) { return DWORD{0}; },   [](DWORD d, DWORD p) { return ~(p | d); },
        [](DWORD d, DWORD p) { return ~p & d; }, [](DWORD, DWORD p) { return ~p; },
        [](DWORD d, DWORD p) { return p & ~d; }, [](DWORD d, DWORD) { return ~d; },
        [](DWORD d, DWORD p) { return p ^ d; },  [](DWORD d, DWORD p) { return ~(p & d); },
        [](DWORD d, DWORD p) { return p & d; },  [](DWORD d, DWORD p) { return ~(p ^ d); },
        [](DWORD d, DWORD) { return d; },        [](DWORD d, DWORD p) { return ~p | d; },
        [](DWORD, DWORD p) { return p; },        [](DWORD d, DWORD p) { return p | ~d; },
        [](DWORD d, DWORD p) { return p | d; },  [](DWORD, DWORD) { return ~DWORD{0}; },
    };
    std::mt19937 rng(9);
    for (int mode = 1; mode <= 16; ++mode) {
        // The pen takes the pattern's place in the ternary index, so none of the 16 modes may
        // depend on a source.
        EXPECT_FALSE(dib::RopUsesSource(dib::Rop3FromRop2(mode))) << mode;
        for (int i = 0; i < 16; ++i) {
            const DWORD d = rng(), p = rng();
            EXPECT_EQ(dib::ApplyRop2(mode, d, p), modes[mode - 1](d, p)) << "mode " << mode;
        }
    }
    // Three fixed points tie the numbering to named codes: 13 copies the pen, 7 is XOR and 11
    // leaves the destination alone.
    EXPECT_EQ(dib::Rop3FromRop2(13), RopIndex(PATCOPY));
    EXPECT_EQ(dib::Rop3FromRop2(7), RopIndex(PATINVERT));
    EXPECT_EQ(dib::Rop3FromRop2(11), RopIndex(ROP_NOP));
}

} // namespace
} // namespace orvella::test
