// Byte layouts of enhanced-metafile records, little-endian as in the files.
// A record's fixed part is read by copying it out of the file bytes, so none
// of these needs more than 4-byte alignment.
#pragma once

#include "platform/gdi/gdi_types.h"

#include <cstddef>

// These numbers are the ones stored in the files, so they must not be renumbered. WalkRecords
// checks a record's size but not its type, so a visitor can also meet numbers that have no name
// here, such as 69.
inline constexpr DWORD EMR_HEADER = 1;
inline constexpr DWORD EMR_POLYBEZIER = 2;
inline constexpr DWORD EMR_POLYGON = 3;
inline constexpr DWORD EMR_POLYLINE = 4;
inline constexpr DWORD EMR_POLYBEZIERTO = 5;
inline constexpr DWORD EMR_POLYLINETO = 6;
inline constexpr DWORD EMR_POLYPOLYLINE = 7;
inline constexpr DWORD EMR_POLYPOLYGON = 8;
inline constexpr DWORD EMR_SETWINDOWEXTEX = 9;
inline constexpr DWORD EMR_SETWINDOWORGEX = 10;
inline constexpr DWORD EMR_SETVIEWPORTEXTEX = 11;
inline constexpr DWORD EMR_SETVIEWPORTORGEX = 12;
inline constexpr DWORD EMR_SETBRUSHORGEX = 13;
inline constexpr DWORD EMR_EOF = 14;
inline constexpr DWORD EMR_SETPIXELV = 15;
// IsStateRecord tests the run from here to EMR_SETBKCOLOR as a range, so it relies on 16 to 25
// being attribute setters throughout.
inline constexpr DWORD EMR_SETMAPPERFLAGS = 16;
inline constexpr DWORD EMR_SETMAPMODE = 17;
inline constexpr DWORD EMR_SETBKMODE = 18;
inline constexpr DWORD EMR_SETPOLYFILLMODE = 19;
inline constexpr DWORD EMR_SETROP2 = 20;
inline constexpr DWORD EMR_SETSTRETCHBLTMODE = 21;
inline constexpr DWORD EMR_SETTEXTALIGN = 22;
inline constexpr DWORD EMR_SETCOLORADJUSTMENT = 23;
inline constexpr DWORD EMR_SETTEXTCOLOR = 24;
inline constexpr DWORD EMR_SETBKCOLOR = 25;
inline constexpr DWORD EMR_OFFSETCLIPRGN = 26;
inline constexpr DWORD EMR_MOVETOEX = 27;
inline constexpr DWORD EMR_SETMETARGN = 28;
inline constexpr DWORD EMR_EXCLUDECLIPRECT = 29;
inline constexpr DWORD EMR_INTERSECTCLIPRECT = 30;
inline constexpr DWORD EMR_SCALEVIEWPORTEXTEX = 31;
inline constexpr DWORD EMR_SCALEWINDOWEXTEX = 32;
inline constexpr DWORD EMR_SAVEDC = 33;
inline constexpr DWORD EMR_RESTOREDC = 34;
inline constexpr DWORD EMR_SETWORLDTRANSFORM = 35;
inline constexpr DWORD EMR_MODIFYWORLDTRANSFORM = 36;
inline constexpr DWORD EMR_SELECTOBJECT = 37;
inline constexpr DWORD EMR_CREATEPEN = 38;
inline constexpr DWORD EMR_CREATEBRUSHINDIRECT = 39;
inline constexpr DWORD EMR_DELETEOBJECT = 40;
inline constexpr DWORD EMR_ANGLEARC = 41;
inline constexpr DWORD EMR_ELLIPSE = 42;
inline constexpr DWORD EMR_RECTANGLE = 43;
inline constexpr DWORD EMR_ROUNDRECT = 44;
inline constexpr DWORD EMR_ARC = 45;
inline constexpr DWORD EMR_CHORD = 46;
inline constexpr DWORD EMR_PIE = 47;
inline constexpr DWORD EMR_SELECTPALETTE = 48;
inline constexpr DWORD EMR_CREATEPALETTE = 49;
inline constexpr DWORD EMR_SETPALETTEENTRIES = 50;
inline constexpr DWORD EMR_RESIZEPALETTE = 51;
inline constexpr DWORD EMR_REALIZEPALETTE = 52;
inline constexpr DWORD EMR_EXTFLOODFILL = 53;
inline constexpr DWORD EMR_LINETO = 54;
inline constexpr DWORD EMR_ARCTO = 55;
inline constexpr DWORD EMR_POLYDRAW = 56;
inline constexpr DWORD EMR_SETARCDIRECTION = 57;
inline constexpr DWORD EMR_SETMITERLIMIT = 58;
inline constexpr DWORD EMR_BEGINPATH = 59;
inline constexpr DWORD EMR_ENDPATH = 60;
inline constexpr DWORD EMR_CLOSEFIGURE = 61;
inline constexpr DWORD EMR_FILLPATH = 62;
inline constexpr DWORD EMR_STROKEANDFILLPATH = 63;
inline constexpr DWORD EMR_STROKEPATH = 64;
inline constexpr DWORD EMR_FLATTENPATH = 65;
inline constexpr DWORD EMR_WIDENPATH = 66;
inline constexpr DWORD EMR_SELECTCLIPPATH = 67;
inline constexpr DWORD EMR_ABORTPATH = 68;
inline constexpr DWORD EMR_GDICOMMENT = 70;
inline constexpr DWORD EMR_FILLRGN = 71;
inline constexpr DWORD EMR_FRAMERGN = 72;
inline constexpr DWORD EMR_INVERTRGN = 73;
inline constexpr DWORD EMR_PAINTRGN = 74;
inline constexpr DWORD EMR_EXTSELECTCLIPRGN = 75;
inline constexpr DWORD EMR_BITBLT = 76;
inline constexpr DWORD EMR_STRETCHBLT = 77;
inline constexpr DWORD EMR_MASKBLT = 78;
inline constexpr DWORD EMR_PLGBLT = 79;
inline constexpr DWORD EMR_SETDIBITSTODEVICE = 80;
inline constexpr DWORD EMR_STRETCHDIBITS = 81;
inline constexpr DWORD EMR_EXTCREATEFONTINDIRECTW = 82;
inline constexpr DWORD EMR_EXTTEXTOUTA = 83;
inline constexpr DWORD EMR_EXTTEXTOUTW = 84;
// The kinds ending in 16 store a point as two 16-bit values, 4 bytes in place of 8.
inline constexpr DWORD EMR_POLYBEZIER16 = 85;
inline constexpr DWORD EMR_POLYGON16 = 86;
inline constexpr DWORD EMR_POLYLINE16 = 87;
inline constexpr DWORD EMR_POLYBEZIERTO16 = 88;
inline constexpr DWORD EMR_POLYLINETO16 = 89;
inline constexpr DWORD EMR_POLYPOLYLINE16 = 90;
inline constexpr DWORD EMR_POLYPOLYGON16 = 91;
inline constexpr DWORD EMR_POLYDRAW16 = 92;
inline constexpr DWORD EMR_CREATEMONOBRUSH = 93;
inline constexpr DWORD EMR_CREATEDIBPATTERNBRUSHPT = 94;
inline constexpr DWORD EMR_EXTCREATEPEN = 95;
inline constexpr DWORD EMR_POLYTEXTOUTA = 96;
inline constexpr DWORD EMR_POLYTEXTOUTW = 97;
inline constexpr DWORD EMR_SETICMMODE = 98;
inline constexpr DWORD EMR_CREATECOLORSPACE = 99;
inline constexpr DWORD EMR_SETCOLORSPACE = 100;
inline constexpr DWORD EMR_DELETECOLORSPACE = 101;
inline constexpr DWORD EMR_SMALLTEXTOUT = 108;
inline constexpr DWORD EMR_ALPHABLEND = 114;
inline constexpr DWORD EMR_SETLAYOUT = 115;
inline constexpr DWORD EMR_TRANSPARENTBLT = 116;
inline constexpr DWORD EMR_GRADIENTFILL = 118;
inline constexpr DWORD EMR_SETTEXTJUSTIFICATION = 120;
inline constexpr DWORD EMR_MAX = 122;

inline constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520;
inline constexpr DWORD ENHMETA_VERSION = 0x00010000;

// Starts every record. nSize counts the whole record, these 8 bytes and any trailing data
// included, and is the step to the next one.
struct EMR {
    DWORD iType;
    DWORD nSize;
};

struct ENHMETAHEADER {
    DWORD iType;
    DWORD nSize;
    RECTL rclBounds;
    RECTL rclFrame;
    DWORD dSignature;
    DWORD nVersion;
    DWORD nBytes;
    DWORD nRecords;
    // Two 16-bit fields share one 4-byte slot, which keeps nDescription at offset 60 without
    // padding.
    WORD nHandles;
    WORD sReserved;
    DWORD nDescription;
    DWORD offDescription;
    DWORD nPalEntries;
    SIZEL szlDevice;
    SIZEL szlMillimeters;
    // An 88-byte header ends just before this field. ReadHeader then leaves it and the rest at
    // zero, so a reader must take zero in szlMicrometers as absent.
    DWORD cbPixelFormat;
    DWORD offPixelFormat;
    DWORD bOpenGL;
    SIZEL szlMicrometers;
};
// Pins the layout to the file's: 8 bytes of EMR and two 16-byte rectangles put dSignature at 40,
// and 32 more bytes put szlDevice at 72.
static_assert(sizeof(ENHMETAHEADER) == 108);
static_assert(offsetof(ENHMETAHEADER, rclFrame) == 24);
static_assert(offsetof(ENHMETAHEADER, dSignature) == 40);
static_assert(offsetof(ENHMETAHEADER, szlDevice) == 72);
// Older producers write the header without the last three fields.
inline constexpr DWORD ENHMETAHEADER_MIN_SIZE = 88;

// The points follow at offset 28. Three of them take 24 bytes as POINTL, or 12 in the 16-bit
// kinds, which share this fixed part.
struct EMRPOINTS_ {
    EMR emr;
    RECTL rclBounds;
    DWORD count;
};
using EMRPOLYLINE = EMRPOINTS_;
static_assert(sizeof(EMRPOLYLINE) == 28);

// nPolys DWORD counts follow at offset 32, then count points for all the figures together. With
// nPolys 2 the points start at 32 + 2 * 4 = 40. The counts come from the file, so their sum has to
// be checked against count before they index the points.
struct EMRPOLYPOLYLINE {
    EMR emr;
    RECTL rclBounds;
    DWORD nPolys;
    DWORD count;
};
static_assert(sizeof(EMRPOLYPOLYLINE) == 32);

struct EMRPOINTL_ {
    EMR emr;
    POINTL ptl;
};
using EMRMOVETOEX = EMRPOINTL_;
using EMRLINETO = EMRPOINTL_;
using EMRSETWINDOWORGEX = EMRPOINTL_;
using EMRSETVIEWPORTORGEX = EMRPOINTL_;
using EMRSETBRUSHORGEX = EMRPOINTL_;
using EMROFFSETCLIPRGN = EMRPOINTL_;
static_assert(sizeof(EMRPOINTL_) == 16);

struct EMRSIZEL_ {
    EMR emr;
    SIZEL szl;
};
using EMRSETWINDOWEXTEX = EMRSIZEL_;
using EMRSETVIEWPORTEXTEX = EMRSIZEL_;

struct EMRDWORD_ {
    EMR emr;
    // EMR_RESTOREDC keeps a signed level here, so 0xFFFFFFFF has to be read as -1. For
    // EMR_SELECTOBJECT a set top bit marks a stock object and not a handle index.
    DWORD value;
};
using EMRSETMAPMODE = EMRDWORD_;
using EMRSELECTOBJECT = EMRDWORD_;
using EMRRESTOREDC = EMRDWORD_;
static_assert(sizeof(EMRDWORD_) == 12);

struct EMREOF {
    EMR emr;
    DWORD nPalEntries;
    DWORD offPalEntries;
    // Lies at this offset only when nPalEntries is 0; otherwise the palette entries come before it
    // and it is the last DWORD of the record.
    DWORD nSizeLast;
};

struct EMRSETPIXELV {
    EMR emr;
    POINTL ptlPixel;
    COLORREF crColor;
};

struct EMRRECT_ {
    EMR emr;
    RECTL rcl;
};
using EMRELLIPSE = EMRRECT_;
using EMRRECTANGLE = EMRRECT_;
using EMRINTERSECTCLIPRECT = EMRRECT_;
using EMRFILLPATH = EMRRECT_;
static_assert(sizeof(EMRRECT_) == 24);

// Multiplies an extent by xNum / xDenom and yNum / yDenom. The values are as the file has them, so
// a zero denominator must be caught before dividing.
struct EMRSCALEEXTEX {
    EMR emr;
    LONG xNum;
    LONG xDenom;
    LONG yNum;
    LONG yDenom;
};

struct EMRSETWORLDTRANSFORM {
    EMR emr;
    XFORM xform;
};

// The 24-byte XFORM leaves iMode at offset 32; the mode tells how the matrix combines with the
// current one.
struct EMRMODIFYWORLDTRANSFORM {
    EMR emr;
    XFORM xform;
    DWORD iMode;
};
static_assert(sizeof(EMRMODIFYWORLDTRANSFORM) == 36);

struct LOGPEN {
    UINT lopnStyle;
    // Only x is the pen width; y is unused but has to stay, as it makes up 4 of the record's 28
    // bytes.
    POINT lopnWidth;
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // Must be 32 bits wide as in the file; an 8-byte ULONG would break the 24-byte assert on
    // EMRCREATEBRUSHINDIRECT.
    ULONG lbHatch;
};

struct EMRCREATEPEN {
    EMR emr;
    // Slot in the metafile's handle table that the new pen takes, and that later select and delete
    // records name. It should be tested against the table's size before use.
    DWORD ihPen;
    LOGPEN lopn;
};
static_assert(sizeof(EMRCREATEPEN) == 28);

struct EMRCREATEBRUSHINDIRECT {
    EMR emr;
    DWORD ihBrush;
    LOGBRUSH lb;
};
static_assert(sizeof(EMRCREATEBRUSHINDIRECT) == 24);

struct EMRROUNDRECT {
    EMR emr;
    RECTL rclBox;
    SIZEL szlCorner;
};

// Shared by EMR_ARC, EMR_ARCTO, EMR_CHORD and EMR_PIE. The start and end points only give
// directions from the centre of the box, so they need not lie on the curve.
struct EMRARC {
    EMR emr;
    RECTL rclBox;
    POINTL ptlStart;
    POINTL ptlEnd;
};
static_assert(sizeof(EMRARC) == 40);

struct EMRANGLEARC {
    EMR emr;
    POINTL ptlCenter;
    DWORD nRadius;
    FLOAT eStartAngle;
    FLOAT eSweepAngle;
};

struct EMRSETMITERLIMIT {
    EMR emr;
    FLOAT eMiterLimit;
};

struct EMRGDICOMMENT {
    EMR emr;
    // Counts the data bytes from offset 12 without the padding: 5 bytes end at 17, yet nSize is
    // 20, since WalkRecords takes only multiples of 4.
    DWORD cbData;
};

// nCount rectangles of 16 bytes follow, so a region of one rectangle takes 48 bytes in all.
struct RGNDATAHEADER {
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
};
static_assert(sizeof(RGNDATAHEADER) == 32);

// The region data starts right after the fixed part, at 32 here, 40 in EMRFRAMERGN, 28 in
// EMRINVERTRGN and 16 in EMREXTSELECTCLIPRGN.
struct EMRFILLRGN {
    EMR emr;
    RECTL rclBounds;
    DWORD cbRgnData;
    DWORD ihBrush;
};
struct EMRFRAMERGN {
    EMR emr;
    RECTL rclBounds;
    DWORD cbRgnData;
    DWORD ihBrush;
    SIZEL szlStroke;
};
struct EMRINVERTRGN {
    EMR emr;
    RECTL rclBounds;
    DWORD cbRgnData;
};
struct EMREXTSELECTCLIPRGN {
    EMR emr;
    // May be 0 when iMode is the copy mode: no region follows and the clip is reset.
    DWORD cbRgnData;
    DWORD iMode;
};

struct EMRBITBLT {
    EMR emr;
    RECTL rclBounds;
    LONG xDest;
    LONG yDest;
    LONG cxDest;
    LONG cyDest;
    DWORD dwRop;
    LONG xSrc;
    LONG ySrc;
    XFORM xformSrc;
    COLORREF crBkColorSrc;
    DWORD iUsageSrc;
    // The off fields count from the record's start, so they fit Record::Slice as they are. A blit
    // without a source has zero sizes here, and Slice returns an empty span for that as well as
    // for a range that does not fit; Has tells the two apart.
    DWORD offBmiSrc;
    DWORD cbBmiSrc;
    DWORD offBitsSrc;
    DWORD cbBitsSrc;
};
static_assert(sizeof(EMRBITBLT) == 100);

// Also the layout of EMR_ALPHABLEND and EMR_TRANSPARENTBLT, whose dwRop
// holds the blend function or the transparent colour.
struct EMRSTRETCHBLT {
    // The fixed part of EMR_BITBLT comes first, which puts cxSrc at offset 100. A plain EMR_BITBLT
    // has no source size, because its source is as large as its destination.
    EMRBITBLT blt;
    LONG cxSrc;
    LONG cySrc;
};
static_assert(sizeof(EMRSTRETCHBLT) == 108);

struct EMRMASKBLT {
    EMRBITBLT blt;
    LONG xMask;
    LONG yMask;
    DWORD iUsageMask;
    DWORD offBmiMask;
    DWORD cbBmiMask;
    DWORD offBitsMask;
    DWORD cbBitsMask;
};
static_assert(sizeof(EMRMASKBLT) == 128);

// The source rectangle lands on the parallelogram of its top-left,
// top-right and bottom-left corners; a 1-bit mask may keep the destination.
struct EMRPLGBLT {
    EMR emr;
    RECTL rclBounds;
    // The fourth corner is not stored; it is top-right plus bottom-left minus top-left: (0,0),
    // (10,2) and (3,8) give (13,10).
    POINTL aptlDest[3];
    LONG xSrc;
    LONG ySrc;
    LONG cxSrc;
    LONG cySrc;
    XFORM xformSrc;
    COLORREF crBkColorSrc;
    DWORD iUsageSrc;
    DWORD offBmiSrc;
    DWORD cbBmiSrc;
    DWORD offBitsSrc;
    DWORD cbBitsSrc;
    LONG xMask;
    LONG yMask;
    DWORD iUsageMask;
    DWORD offBmiMask;
    DWORD cbBmiMask;
    DWORD offBitsMask;
    DWORD cbBitsMask;
};
static_assert(sizeof(EMRPLGBLT) == 140);

struct EMREXTFLOODFILL {
    EMR emr;
    POINTL ptlStart;
    COLORREF crColor;
    DWORD iMode;
};
static_assert(sizeof(EMREXTFLOODFILL) == 24);

// Has no destination size, since the pixels are copied one to one.
struct EMRSETDIBITSTODEVICE {
    EMR emr;
    RECTL rclBounds;
    LONG xDest;
    LONG yDest;
    LONG xSrc;
    LONG ySrc;
    LONG cxSrc;
    LONG cySrc;
    DWORD offBmiSrc;
    DWORD cbBmiSrc;
    DWORD offBitsSrc;
    DWORD cbBitsSrc;
    DWORD iUsageSrc;
    // The bits hold only cScans rows, beginning with row iStartScan, so their size must not be
    // worked out from the bitmap's full height.
    DWORD iStartScan;
    DWORD cScans;
};
static_assert(sizeof(EMRSETDIBITSTODEVICE) == 76);

// Unlike EMRBITBLT, the source rectangle comes before the bitmap fields and the destination size
// comes last, at offsets 72 and 76.
struct EMRSTRETCHDIBITS {
    EMR emr;
    RECTL rclBounds;
    LONG xDest;
    LONG yDest;
    LONG xSrc;
    LONG ySrc;
    LONG cxSrc;
    LONG cySrc;
    DWORD offBmiSrc;
    DWORD cbBmiSrc;
    DWORD offBitsSrc;
    DWORD cbBitsSrc;
    DWORD iUsageSrc;
    DWORD dwRop;
    LONG cxDest;
    LONG cyDest;
};
static_assert(sizeof(EMRSTRETCHDIBITS) == 80);

struct EMREXTCREATEFONTINDIRECTW {
    EMR emr;
    DWORD ihFont;
    // Kept as bytes because the face name is 16-bit text whatever the size of wchar_t: 28 bytes of
    // fields and 32 characters make 92.
    BYTE elfw[92]; // a LOGFONTW; producers append full name and style
};
static_assert(sizeof(EMREXTCREATEFONTINDIRECTW) == 104);

struct EMRTEXT {
    POINTL ptlReference;
    // Counts characters, not bytes: 5 take 10 bytes in the wide records and 5 in the ANSI ones.
    DWORD nChars;
    DWORD offString;
    DWORD fOptions;
    RECTL rcl;
    // Offset of the DWORD advances, one per character, or two when fOptions asks for vertical
    // advances as well.
    DWORD offDx;
};

struct EMREXTTEXTOUTW {
    EMR emr;
    RECTL rclBounds;
    DWORD iGraphicsMode;
    FLOAT exScale;
    FLOAT eyScale;
    EMRTEXT emrtext;
};
static_assert(sizeof(EMREXTTEXTOUTW) == 76);

// Followed by cStrings EMRTEXT entries, whose offsets count from the
// record's start.
struct EMRPOLYTEXTOUTW {
    EMR emr;
    RECTL rclBounds;
    DWORD iGraphicsMode;
    FLOAT exScale;
    FLOAT eyScale;
    // Signed in the file. A negative value turns into a huge count when passed to Record::Array,
    // which then returns false.
    LONG cStrings;
};
static_assert(sizeof(EMRPOLYTEXTOUTW) == 40);
static_assert(sizeof(EMRTEXT) == 40);

// The text follows the fixed part, with no offset field to find it. Depending on fuOptions a
// 16-byte rectangle comes first, so the text starts at 36 or 52, and a character takes one or two
// bytes.
struct EMRSMALLTEXTOUT {
    EMR emr;
    LONG x;
    LONG y;
    DWORD cChars;
    DWORD fuOptions;
    DWORD iGraphicsMode;
    FLOAT exScale;
    FLOAT eyScale;
};
static_assert(sizeof(EMRSMALLTEXTOUT) == 36);

// Holds a packed bitmap in two ranges, the header with its colours and then the bits, both counted
// from the record's start.
struct EMRCREATEDIBPATTERNBRUSHPT {
    EMR emr;
    DWORD ihBrush;
    DWORD iUsage;
    DWORD offBmi;
    DWORD cbBmi;
    DWORD offBits;
    DWORD cbBits;
};
static_assert(sizeof(EMRCREATEDIBPATTERNBRUSHPT) == 32);

struct EXTLOGPEN32 {
    DWORD elpPenStyle;
    DWORD elpWidth;
    UINT elpBrushStyle;
    COLORREF elpColor;
    // 32 bits wide in the file, even where the in-memory pen structure has a pointer-sized field.
    ULONG elpHatch;
    // Number of DWORD dash lengths that follow; in EMREXTCREATEPEN they begin at offset 52.
    DWORD elpNumEntries;
};

struct EMREXTCREATEPEN {
    EMR emr;
    DWORD ihPen;
    DWORD offBmi;
    DWORD cbBmi;
    DWORD offBits;
    DWORD cbBits;
    EXTLOGPEN32 elp;
};
static_assert(sizeof(EMREXTCREATEPEN) == 52);

struct TRIVERTEX {
    LONG x;
    LONG y;
    // Colour channels are 16 bits wide with the 8-bit value in the high byte, so full red is
    // 0xFF00.
    USHORT Red;
    USHORT Green;
    USHORT Blue;
    USHORT Alpha;
};
static_assert(sizeof(TRIVERTEX) == 16);

// nVer vertices follow at offset 36, then the mesh: 2 vertices put it at 36 + 2 * 16 = 68. ulMode
// decides whether a mesh entry has two indices for a rectangle or three for a triangle, and an
// index must be below nVer.
struct EMRGRADIENTFILL {
    EMR emr;
    RECTL rclBounds;
    DWORD nVer;
    DWORD nTri;
    DWORD ulMode;
};
static_assert(sizeof(EMRGRADIENTFILL) == 36);
