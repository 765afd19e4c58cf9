// The toolbar's button images, 16 x 15 pixels each, drawn for this program.
#include "viewer/res/toolbar_images.h"

// All pictures here are XPM data. The first string gives width, height, number of colours and
// characters per pixel; then come the colour lines, then one string per pixel row. Here that makes
// 1 + 6 + 15 = 22 strings. A new colour needs its own line and a higher count in the first string,
// or the reader takes a colour line for a pixel row. "None" is transparent and lets the toolbar
// show through. This one is a floppy disk.
const char* const kSaveAsImage[] = {
    "16 15 6 1",        ". c None",         "d c #000080",      "g c #808080",
    "k c #000000",      "l c #C0C0C0",      "w c #FFFFFF",      "................",
    ".kkkkkkkkkkkkkk.", ".kddkwwwwwwkddk.", ".kddkggggggkddk.", ".kddkwwwwwwkddk.",
    ".kddkwwwwwwkddk.", ".kddkkkkkkkkddk.", ".kddddddddddddk.", ".kddddddddddddk.",
    ".kddkkkkkkkkddk.", ".kddkllllddkddk.", ".kddkllllddkddk.", ".kddkllllddkddk.",
    ".kkkkkkkkkkkkkk.", "................",
};

// A printer with paper at top and bottom. The colour n is used for a single pixel, the green lamp;
// if that goes, its colour line and the count should go too.
const char* const kPrintImage[] = {
    "16 15 6 1",        ". c None",         "g c #808080",      "k c #000000",
    "l c #C0C0C0",      "n c #008000",      "w c #FFFFFF",      "................",
    "....kkkkkkkk....", "....kwwwwwwk....", "....kggggggk....", "....kwwwwwwk....",
    "....kgggggwk....", ".kkkkkkkkkkkkkk.", ".kwwwwwwwwwwwwk.", ".kllllllllllllk.",
    ".kllllllllllnlk.", ".kllllllllllllk.", ".kkkkkkkkkkkkkk.", "...kwwwwwwwwk...",
    "...kkkkkkkkkk...", "................",
};

// A page with a magnifying glass over its upper left part, the handle running down to the right.
// The drawing uses all 15 rows, so it has no blank edge above or below.
const char* const kPrintPreviewImage[] = {
    "16 15 4 1",        ". c None",         "g c #808080",      "k c #000000",
    "w c #FFFFFF",      "..kkkkkkkkkkk...", "..kkkkkwwwwwk...", "..kwwwwkgggwk...",
    ".kwwwwwwkwwwk...", ".kwwwwwwkggwk...", ".kwwwwwwkwwwk...", ".kwwwwwwkggwk...",
    "..kwwwwkwwwwk...", "..kkkkkgkkgwk...", "..kwwwwwkkkwk...", "..kwgggggkkkk...",
    "..kwwwwwwwkkk...", "..kwgggggggkkk..", "..kwwwwwwwwwkkk.", "..kkkkkkkkkkkk..",
};

// The printer of kPrintImage with a red tick over its right side. Red takes the place of green in
// the colour list, so the count stays 6. A change to the printer's shape belongs in both pictures.
const char* const kPrintSetupImage[] = {
    "16 15 6 1",        ". c None",         "g c #808080",      "k c #000000",
    "l c #C0C0C0",      "r c #C00000",      "w c #FFFFFF",      "................",
    "....kkkkkkkk....", "....kwwwwwwk....", "....kggggggk....", "....kwwwwwwk....",
    "....kgggggwk....", ".kkkkkkkkkkkkkr.", ".kwwwwwwwwwwwrr.", ".kllllllllllrrk.",
    ".klllllllrlrrlk.", ".klllllllrrrllk.", ".kkkkkkkkkrkkkk.", "...kwwwwwwwwk...",
    "...kkkkkkkkkk...", "................",
};

// A page with a red cross at its lower right. The cross reaches the last column, beyond the page's
// edge, so there is no free column on that side.
const char* const kDeletePageImage[] = {
    "16 15 5 1",        ". c None",         "g c #808080",      "k c #000000",
    "r c #C00000",      "w c #FFFFFF",      ".kkkkkkkkkkk....", ".kwwwwwwwwwk....",
    ".kwgggggggwk....", ".kwwwwwwwwwk....", ".kwgggggggwk....", ".kwwwwwwwwwk....",
    ".kwgggrrggwk..rr", ".kwwwwwrrwwk.rr.", ".kwgggggrrwkrr..", ".kwwwwwwwrrrr...",
    ".kwgggggggrr....", ".kwwwwwwwrrrr...", ".kwgggggrrwkrr..", ".kwwwwwrrwwk.rr.",
    ".kkkkkrrkkkk..rr",
};

// Two overlapping pages. The front one starts in row 5 and covers the corner of the back one,
// whose outline stops where the front page begins.
const char* const kCopyPageImage[] = {
    "16 15 4 1",        ". c None",         "g c #808080",      "k c #000000",
    "w c #FFFFFF",      ".kkkkkkkkk......", ".kwwwwwwwk......", ".kwgggggwk......",
    ".kwwwwwwwk......", ".kwgggkkkkkkkkk.", ".kwwwwkwwwwwwwk.", ".kwgggkwgggggwk.",
    ".kwwwwkwwwwwwwk.", ".kwgggkwgggggwk.", ".kwwwwkwwwwwwwk.", ".kkkkkkwgggggwk.",
    "......kwwwwwwwk.", "......kwgggggwk.", "......kwwwwwwwk.", "......kkkkkkkkk.",
};

// A blue arrow pointing into a page. Its shaft is three rows thick and is drawn over the page's
// left border, which is why the border is broken there.
const char* const kGotoPageImage[] = {
    "16 15 4 1",        ". c None",         "b c #0000C0",      "k c #000000",
    "w c #FFFFFF",      "......kkkkkkkkk.", "......kwwwwwwwk.", "......kwwwwwwwk.",
    "......kwbwwwwwk.", "......kwbbwwwwk.", "......kwbbbwwwk.", ".bbbbbbbbbbbwwk.",
    ".bbbbbbbbbbbwwk.", ".bbbbbbbbbbbwwk.", "......kwbbbwwwk.", "......kwbbwwwwk.",
    "......kwbwwwwwk.", "......kwwwwwwwk.", "......kwwwwwwwk.", "......kkkkkkkkk.",
};

// Two arrowheads pointing left at a black bar. There is no white here, so everything around the
// shapes is transparent. The picture is the exact mirror image of kLastPageImage.
const char* const kFirstPageImage[] = {
    "16 15 3 1",        ". c None",         "b c #0000C0",      "k c #000000",
    "................", "................", "..kk............", "..kk....b....b..",
    "..kk...bb...bb..", "..kk..bbb..bbb..", "..kk.bbbb.bbbb..", "..kkbbbbbbbbbb..",
    "..kk.bbbb.bbbb..", "..kk..bbb..bbb..", "..kk...bb...bb..", "..kk....b....b..",
    "..kk............", "................", "................",
};

// A single arrow to the left, without the bar that marks the first page. With two colours it has
// only 1 + 2 + 15 = 18 strings.
const char* const kPreviousPageImage[] = {
    "16 15 2 1",        ". c None",         "b c #0000C0",      "................",
    "................", "................", ".........b......", "........bb......",
    ".......bbb......", "......bbbbbbb...", ".....bbbbbbbb...", "......bbbbbbb...",
    ".......bbb......", "........bb......", ".........b......", "................",
    "................", "................",
};

// The mirror image of kPreviousPageImage, row by row, so a change to one arrow should be made in
// reverse in the other.
const char* const kNextPageImage[] = {
    "16 15 2 1",        ". c None",         "b c #0000C0",      "................",
    "................", "................", "......b.........", "......bb........",
    "......bbb.......", "...bbbbbbb......", "...bbbbbbbb.....", "...bbbbbbb......",
    "......bbb.......", "......bb........", "......b.........", "................",
    "................", "................",
};

// Two arrowheads pointing right at a bar. Each row is the matching row of kFirstPageImage read
// backwards.
const char* const kLastPageImage[] = {
    "16 15 3 1",        ". c None",         "b c #0000C0",      "k c #000000",
    "................", "................", "............kk..", "..b....b....kk..",
    "..bb...bb...kk..", "..bbb..bbb..kk..", "..bbbb.bbbb.kk..", "..bbbbbbbbbbkk..",
    "..bbbb.bbbb.kk..", "..bbb..bbb..kk..", "..bb...bb...kk..", "..b....b....kk..",
    "............kk..", "................", "................",
};

// A magnifying glass with a minus sign. The three zoom pictures share the same lens outline and
// handle and differ only in the blue sign, so a change to the glass has to be made in all three.
const char* const kZoomOutImage[] = {
    "16 15 4 1",        ". c None",         "b c #0000C0",      "k c #000000",
    "w c #FFFFFF",      "................", "...kkkk.........", "..kwwwwk........",
    ".kwwwwwwk.......", ".kwwwwwwk.......", ".kwbbbbbk.......", ".kwwwwwwk.......",
    "..kwwwwk........", "...kkkk.kk......", "........kkk.....", ".........kkk....",
    "..........kkk...", "...........kkk..", "............kkk.", ".............k..",
};

// The shared glass with a figure 1 for normal size; its foot sits in the last row inside the lens.
const char* const kZoomNormalImage[] = {
    "16 15 4 1",        ". c None",         "b c #0000C0",      "k c #000000",
    "w c #FFFFFF",      "................", "...kkkk.........", "..kwwwwk........",
    ".kwwwbwwk.......", ".kwwbbwwk.......", ".kwwwbwwk.......", ".kwwwbwwk.......",
    "..kwbbbk........", "...kkkk.kk......", "........kkk.....", ".........kkk....",
    "..........kkk...", "...........kkk..", "............kkk.", ".............k..",
};

// The shared glass with a plus sign. Its crossbar lies in the same row as the minus of
// kZoomOutImage, so the two signs line up.
const char* const kZoomInImage[] = {
    "16 15 4 1",        ". c None",         "b c #0000C0",      "k c #000000",
    "w c #FFFFFF",      "................", "...kkkk.........", "..kwwwwk........",
    ".kwwwbwwk.......", ".kwwwbwwk.......", ".kwbbbbbk.......", ".kwwwbwwk.......",
    "..kwwbwk........", "...kkkk.kk......", "........kkk.....", ".........kkk....",
    "..........kkk...", "...........kkk..", "............kkk.", ".............k..",
};

// An upright sheet with four grey lines of text. It is the only one of the sheet layouts with
// text, as the others use grey for the dividing lines.
const char* const kOneUpImage[] = {
    "16 15 4 1",        ". c None",         "g c #808080",      "k c #000000",
    "w c #FFFFFF",      "................", "..kkkkkkkkkkkk..", "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..", "..kwwggggggwwk..", "..kwwwwwwwwwwk..", "..kwwggggggwwk..",
    "..kwwwwwwwwwwk..", "..kwwggggggwwk..", "..kwwwwwwwwwwk..", "..kwwggggggwwk..",
    "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..", "..kkkkkkkkkkkk..", "................",
};

// A wide sheet split by one upright line. Inside the border are 14 columns; the line takes one,
// and the other 13 are shared as 7 and 6, so the halves cannot be equal.
const char* const kTwoUpImage[] = {
    "16 15 4 1",        ". c None",         "g c #808080",      "k c #000000",
    "w c #FFFFFF",      "................", "................", "kkkkkkkkgkkkkkkk",
    "kwwwwwwwgwwwwwwk", "kwwwwwwwgwwwwwwk", "kwwwwwwwgwwwwwwk", "kwwwwwwwgwwwwwwk",
    "kwwwwwwwgwwwwwwk", "kwwwwwwwgwwwwwwk", "kwwwwwwwgwwwwwwk", "kwwwwwwwgwwwwwwk",
    "kwwwwwwwgwwwwwwk", "kkkkkkkkgkkkkkkk", "................", "................",
};

// An upright sheet split into two by two. The cells are 5 and 4 columns wide, but both rows of
// cells are 5 pixels high.
const char* const kFourUpImage[] = {
    "16 15 4 1",        ". c None",         "g c #808080",      "k c #000000",
    "w c #FFFFFF",      "................", "..kkkkkkgkkkkk..", "..kwwwwwgwwwwk..",
    "..kwwwwwgwwwwk..", "..kwwwwwgwwwwk..", "..kwwwwwgwwwwk..", "..kwwwwwgwwwwk..",
    "..gggggggggggg..", "..kwwwwwgwwwwk..", "..kwwwwwgwwwwk..", "..kwwwwwgwwwwk..",
    "..kwwwwwgwwwwk..", "..kwwwwwgwwwwk..", "..kkkkkkgkkkkk..", "................",
};

// A wide sheet with three cells across and two down. Here the width divides evenly: three cells of
// 4, two lines and two borders make 16.
const char* const kSixUpImage[] = {
    "16 15 4 1",        ". c None",         "g c #808080",      "k c #000000",
    "w c #FFFFFF",      "................", "................", "kkkkkgkkkkgkkkkk",
    "kwwwwgwwwwgwwwwk", "kwwwwgwwwwgwwwwk", "kwwwwgwwwwgwwwwk", "kwwwwgwwwwgwwwwk",
    "gggggggggggggggg", "kwwwwgwwwwgwwwwk", "kwwwwgwwwwgwwwwk", "kwwwwgwwwwgwwwwk",
    "kwwwwgwwwwgwwwwk", "kkkkkgkkkkgkkkkk", "................", "................",
};

// A wide sheet with four cells across and two down. Three lines leave 11 columns for the cells,
// shared as 3, 3, 2 and 3.
const char* const kEightUpImage[] = {
    "16 15 4 1",        ". c None",         "g c #808080",      "k c #000000",
    "w c #FFFFFF",      "................", "................", "kkkkgkkkgkkgkkkk",
    "kwwwgwwwgwwgwwwk", "kwwwgwwwgwwgwwwk", "kwwwgwwwgwwgwwwk", "kwwwgwwwgwwgwwwk",
    "gggggggggggggggg", "kwwwgwwwgwwgwwwk", "kwwwgwwwgwwgwwwk", "kwwwgwwwgwwgwwwk",
    "kwwwgwwwgwwgwwwk", "kkkkgkkkgkkgkkkk", "................", "................",
};

// An upright sheet with four cells each way. Every cell is 2 pixels high, but the widths are 2, 2,
// 1 and 2, because only 7 columns are left between the lines.
const char* const kSixteenUpImage[] = {
    "16 15 4 1",        ". c None",         "g c #808080",      "k c #000000",
    "w c #FFFFFF",      "................", "..kkkgkkgkgkkk..", "..kwwgwwgwgwwk..",
    "..kwwgwwgwgwwk..", "..gggggggggggg..", "..kwwgwwgwgwwk..", "..kwwgwwgwgwwk..",
    "..gggggggggggg..", "..kwwgwwgwgwwk..", "..kwwgwwgwgwwk..", "..gggggggggggg..",
    "..kwwgwwgwgwwk..", "..kwwgwwgwgwwk..", "..kkkgkkgkgkkk..", "................",
};

// The sheet of kFourUpImage with a blue path over it: down the left column, slanting back up, then
// down the right one. The path is drawn over the grey lines, which breaks them where they cross.
const char* const kPageOrderingImage[] = {
    "16 15 5 1",        ". c None",         "b c #0000C0",      "g c #808080",
    "k c #000000",      "w c #FFFFFF",      "................", "..kkkkkkgkkkkk..",
    "..kwwwwwgwwwwk..", "..kwwbwwgwbwwk..", "..kwwbwwgbbwwk..", "..kwwbwwgbbwwk..",
    "..kwwbwwbwbwwk..", "..gggbggbgbggg..", "..kwwbwbgwbwwk..", "..kwbbbwgbbbwk..",
    "..kwwbbwgwbwwk..", "..kwwbwwgwbwwk..", "..kwwwwwgwwwwk..", "..kkkkkkgkkkkk..",
    "................",
};

// The sheet of kFourUpImage with the same blue block in all four cells, standing for one page
// repeated. Each block is 3 columns wide and 4 rows high.
const char* const kPageRepeatImage[] = {
    "16 15 5 1",        ". c None",         "b c #0000C0",      "g c #808080",
    "k c #000000",      "w c #FFFFFF",      "................", "..kkkkkkgkkkkk..",
    "..kbbbwwgbbbwk..", "..kbbbwwgbbbwk..", "..kbbbwwgbbbwk..", "..kbbbwwgbbbwk..",
    "..kwwwwwgwwwwk..", "..gggggggggggg..", "..kbbbwwgbbbwk..", "..kbbbwwgbbbwk..",
    "..kbbbwwgbbbwk..", "..kbbbwwgbbbwk..", "..kwwwwwgwwwwk..", "..kkkkkkgkkkkk..",
    "................",
};

// A question mark in a speech bubble, whose tail ends in row 13. The bubble is filled with white,
// so it looks the same on any toolbar colour.
const char* const kAboutImage[] = {
    "16 15 4 1",        ". c None",         "b c #0000C0",      "k c #000000",
    "w c #FFFFFF",      "....kkkkkkk.....", "...kwwwwwwwk....", "..kwwwbbbwwwk...",
    ".kwwwbbwbbwwwk..", ".kwwwwwwbbwwwk..", ".kwwwwwbbwwwwk..", ".kwwwwbbwwwwwk..",
    ".kwwwwbbwwwwwk..", "..kwwwwwwwwwk...", "...kwwbbwwwk....", "....kkwwkkk.....",
    "......kwk.......", ".......kk.......", "................", "................",
};
