/*
 * Holds dib::ColorMapper against a plain search through the whole colour table. Random colours,
 * cell edges and runs of one colour go through both the single lookup and the row lookup, and both
 * must give the index the search finds. Two smaller tests pin down greys and the empty table.
 */
#include "platform/dib/color_mapper.h"
#include "platform/dib/color_tables.h"

#include <gtest/gtest.h>
#include <random>

namespace orvella::test {
namespace {

// Compares squared distances, at most 3 * 255 * 255 = 195075 and so below the starting value. The
// strict comparison keeps the lowest index on a tie, alpha plays no part, and an empty table gives
// 0.
int BruteNearest(std::span<const QRgb> table, QRgb c) {
    int best = 0, bestDistance = 1 << 30;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int dr = qRed(c) - qRed(table[i]), dg = qGreen(c) - qGreen(table[i]),
                  db = qBlue(c) - qBlue(table[i]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

std::vector<QRgb> Greys() {
    std::vector<QRgb> t;
    for (int i = 0; i < 256; ++i)
        t.push_back(qRgb(i, i, i));
    return t;
}

// Returns n + 1 opaque entries and needs n of at least 1 for the duplicate.
std::vector<QRgb> RandomTable(std::size_t n, std::mt19937& rng) {
    std::vector<QRgb> t;
    for (std::size_t i = 0; i < n; ++i)
        t.push_back(rng() | 0xFF000000u);
    t.push_back(t.front()); // a duplicate: the lower index wins
    return t;
}

// Colours on the edges of the mapper's cells, where a wrong candidate bound shows.
std::vector<QRgb> EdgeColours() {
    std::vector<QRgb> colours;
    for (int r = 0; r < 32; ++r)
        for (int g = 0; g < 32; ++g)
            for (int b = 0; b < 32; ++b) {
                // Gives the first and last value of each step of 16: 0, 15, 16, 31 and so on up to
                // 255 for i = 31.
                auto edge = [](int i) { return (i / 2) * 16 + (i % 2) * 15; };
                colours.push_back(qRgb(edge(r), edge(g), edge(b)));
            }
    return colours;
}

TEST(ColorMapper, AgreesWithAFullSearchOnEveryTable) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 rng(11);
    const std::vector<QRgb> tables[] = {
        {dib::StandardColors(1).begin(), dib::StandardColors(1).end()},
        {dib::StandardColors(4).begin(), dib::StandardColors(4).end()},
        {dib::StandardColors(8).begin(), dib::StandardColors(8).end()},
        Greys(),
        RandomTable(37, rng),
        {qRgb(9, 9, 9)},
    };
    for (const auto& table : tables) {
        const dib::ColorMapper mapper(table);
        // Pixels 99 to 199 end up alike, and 32768 edge colours follow the 4000, all in one MapRow
        // call. The random values include the alpha byte, which must not change the result.
        std::vector<QRgb> row(4000);
        for (QRgb& c : row)
            c = rng();
        // Runs of one colour go through the row's shortcut.
        std::fill(row.begin() + 100, row.begin() + 200, row[99]);
        const auto edges = EdgeColours();
        row.insert(row.end(), edges.begin(), edges.end());
        std::vector<BYTE> indices(row.size());
        mapper.MapRow(row.data(), static_cast<int>(row.size()), indices.data());
        for (std::size_t i = 0; i < row.size(); ++i) {
            ASSERT_EQ(mapper.Nearest(row[i]), BruteNearest(table, row[i])) << std::hex << row[i];
            ASSERT_EQ(indices[i], BruteNearest(table, row[i]));
        }
    }
}

TEST(ColorMapper, GreysLandOnTheirOwnEntry) {
    const auto greys = Greys();
    const dib::ColorMapper mapper(greys);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(mapper.Nearest(qRgb(i, i, i)), i);
    // The squared distance from red to grey i is (255 - i)² + 2i², smallest at i = 255 / 3 = 85.
    EXPECT_EQ(mapper.Nearest(qRgb(255, 0, 0)), 85);
}

TEST(ColorMapper, EmptyTableMapsToZero) {
    const dib::ColorMapper mapper({});
    EXPECT_EQ(mapper.Nearest(qRgb(1, 2, 3)), 0);
    EXPECT_TRUE(mapper.Colors().empty());
}

} // namespace
} // namespace orvella::test
