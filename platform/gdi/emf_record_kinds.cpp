/*
 * Sorts record types into mapping, clip and state groups by type number alone, without looking at
 * a record's contents. IsStateRecord builds on the other two tests, so a type added to either of
 * them counts as a state record as well. A type in none of the lists, such as EMR_LINETO, gets
 * false.
 */
#include "platform/gdi/emf_record_kinds.h"

namespace orvella::gdi {

bool IsMappingRecord(DWORD type) {
    switch (type) {
    case EMR_SETMAPMODE:
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX:
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX:
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM:
        return true;
    default:
        return false;
    }
}

bool IsClipRecord(DWORD type) {
    return type == EMR_INTERSECTCLIPRECT || type == EMR_EXCLUDECLIPRECT ||
           type == EMR_OFFSETCLIPRGN || type == EMR_EXTSELECTCLIPRGN || type == EMR_SELECTCLIPPATH;
}

bool IsStateRecord(DWORD type) {
    if (IsMappingRecord(type) || IsClipRecord(type))
        return true;
    // EMR_SETMAPPERFLAGS to EMR_SETBKCOLOR are the attribute setters.
    if (type >= EMR_SETMAPPERFLAGS && type <= EMR_SETBKCOLOR)
        return true;
    // These numbers are scattered, so they are listed one by one; path records such as
    // EMR_BEGINPATH are not among them and get false.
    switch (type) {
    case EMR_SAVEDC:
    case EMR_RESTOREDC:
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT:
    case EMR_CREATEPEN:
    case EMR_EXTCREATEPEN:
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_CREATEMONOBRUSH:
    case EMR_EXTCREATEFONTINDIRECTW:
    case EMR_CREATEPALETTE:
    case EMR_SELECTPALETTE:
    case EMR_REALIZEPALETTE:
    case EMR_SETPALETTEENTRIES:
    case EMR_RESIZEPALETTE:
    case EMR_MOVETOEX:
    case EMR_SETARCDIRECTION:
    case EMR_SETMITERLIMIT:
    case EMR_SETBRUSHORGEX:
    case EMR_SETMETARGN:
    case EMR_SETICMMODE:
    case EMR_SETLAYOUT:
        return true;
    default:
        return false;
    }
}

} // namespace orvella::gdi
