// Playing enhanced metafiles: records become drawing calls on any context.
#pragma once

#include "platform/gdi/gdi_types.h"

struct HANDLETABLE {
    HGDIOBJ objectHandle[1];
};

struct ENHMETARECORD {
    DWORD iType;
    DWORD nSize;
    DWORD dParm[1];
};

// Returns 0 to stop the enumeration.
using ENHMFENUMPROC = int (*)(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int handles,
                              LPARAM data);

// Maps the metafile's frame onto rect (logical units of hdc); the context's
// state is as before afterwards. A malformed record ends the playback.
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE hemf, const RECT* rect);
// Hands every record to proc; with a NULL hdc nothing is drawn.
BOOL EnumEnhMetaFile(HDC hdc, HENHMETAFILE hemf, ENHMFENUMPROC proc, LPVOID data, const RECT* rect);
BOOL PlayEnhMetaFileRecord(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, UINT handles);
