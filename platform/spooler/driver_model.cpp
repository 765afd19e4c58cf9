/*
 * Turns a printer description file into a DriverModel and uses that model to build and merge
 * device modes. LoadDriverModel reads the file and opens the resource library that supplies
 * standard paper names; DriverModelFromGpd then fills in papers, resolutions and optional choices,
 * and accepts the description only as a whole. DefaultDevMode writes the model's defaults into a
 * byte buffer with a public and a driver part. MergeDevMode starts from a base buffer and takes
 * over only requested settings that pass its checks against the model, so a refused setting leaves
 * the base value standing.
 */
#include "platform/spooler/driver_model.h"

#include "platform/resources/resources.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <strings.h>

namespace orvella::spool {
namespace {

// The fields a default device mode marks as set. DefaultDevMode also fills in paper width and
// length, but these are not marked here; the paper is marked by its id and form name.
constexpr DWORD kDefaultFields = DM_ORIENTATION | DM_PAPERSIZE | DM_SCALE | DM_NUP | DM_COPIES |
                                 DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX |
                                 DM_YRESOLUTION | DM_TTOPTION | DM_COLLATE | DM_FORMNAME |
                                 DM_MEDIATYPE;

struct UpOption {
    const char* name;
    int pages;
};
// ReadChoices turns these page counts into driver codes with PagesPerSheetCode, so each count must
// also stand in kPagesPerSheetCounts.
constexpr UpOption kUpOptions[] = {{"ONE_UP", 1}, {"TWO_UP", 2},  {"FOUR_UP", 4},
                                   {"SIX_UP", 6}, {"NINE_UP", 9}, {"SIXTEEN_UP", 16}};

const GpdEntry* FindFeature(const GpdEntry& root, std::string_view name) {
    for (const GpdEntry& e : root.children)
        if (e.keyword == "Feature" && e.value == name)
            return &e;
    return nullptr;
}

// The pointers refer into feature.children, so the result is valid only while the parsed tree
// lives unchanged. File order is kept, and the indices from DefaultIndex depend on it.
std::vector<const GpdEntry*> Options(const GpdEntry& feature) {
    std::vector<const GpdEntry*> options;
    for (const GpdEntry& e : feature.children)
        if (e.keyword == "Option")
            options.push_back(&e);
    return options;
}

// Accepts 1 to 32767. Zero and negative values are refused too, so paper ids, paper sizes and
// resolutions in a model are positive.
bool ToShort(long v, SHORT& out) {
    if (v <= 0 || v > 32767)
        return false;
    out = static_cast<SHORT>(v);
    return true;
}

// Master units to tenths of a millimetre, rounded.
bool ToTenthMm(long units, long master, SHORT& out) {
    // An inch has 254 tenths of a millimetre, and adding half the divisor rounds to the nearest.
    // With 1200 units per inch, 9921 units give (2519934 + 600) / 1200 = 2100, where plain
    // division would give 2099.
    return master > 0 && ToShort((units * 254 + master / 2) / master, out);
}

// The index of the default option among options, or -1.
int DefaultIndex(const GpdEntry& feature, const std::vector<const GpdEntry*>& options) {
    std::string name = feature.ChildValue("DefaultOption");
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i]->value == name)
            return static_cast<int>(i);
    return -1;
}

bool ReadPapers(const GpdEntry& root, long masterX, long masterY, const StandardName& standardName,
                DriverModel& model) {
    const GpdEntry* feature = FindFeature(root, "PaperSize");
    if (!feature)
        return false;
    std::vector<const GpdEntry*> options = Options(*feature);
    for (const GpdEntry* option : options) {
        PaperForm form;
        long id = 0, w = 0, h = 0;
        std::string idText = option->ChildValue("OptionID");
        auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
        // The end check demands that the whole text is a number, so "9x" is refused instead of
        // being read as 9. One bad paper fails the whole description.
        if (idText.empty() || ec != std::errc() || end != idText.data() + idText.size() ||
            !ToShort(id, form.id) || !ParseGpdPair(option->ChildValue("PageDimensions"), w, h) ||
            !ToTenthMm(w, masterX, form.widthTenthMm) || !ToTenthMm(h, masterY, form.lengthTenthMm))
            return false;
        form.name = GpdUnquote(option->ChildValue("Name"));
        // A paper without a name of its own takes the library's string for its id. When that is
        // missing too, the description is refused.
        if (form.name.empty())
            form.name = standardName(form.id);
        if (form.name.empty() || form.name.size() >= CCHFORMNAME)
            return false;
        // Each option adds exactly one paper or ends the function, so an option's index is also
        // its paper's index.
        model.papers.push_back(form);
    }
    int def = DefaultIndex(*feature, options);
    // Without a matching default, -1 wraps to a huge index here, but the false result makes
    // DriverModelFromGpd discard the model.
    model.paper = static_cast<size_t>(def);
    return def >= 0;
}

bool ReadResolutions(const GpdEntry& root, DriverModel& model) {
    const GpdEntry* feature = FindFeature(root, "Resolution");
    if (!feature)
        return false;
    std::vector<const GpdEntry*> options = Options(*feature);
    for (const GpdEntry* option : options) {
        long x = 0, y = 0;
        Resolution r;
        if (!ParseGpdPair(option->ChildValue("DPI"), x, y) || !ToShort(x, r.x) || !ToShort(y, r.y))
            return false;
        model.resolutions.push_back(r);
    }
    int def = DefaultIndex(*feature, options);
    // As with the papers, options and resolutions share their indices, and a wrapped -1 is
    // discarded with the model.
    model.resolution = static_cast<size_t>(def);
    return def >= 0;
}

// Optional features: absent ones offer their first setting only.
bool ReadChoices(const GpdEntry& root, DriverModel& model) {
    if (const GpdEntry* f = FindFeature(root, "Orientation")) {
        std::vector<const GpdEntry*> options = Options(*f);
        for (const GpdEntry* o : options)
            model.landscape = model.landscape || o->value == "LANDSCAPE_CC90";
        // A feature that is present must name one of its own options as the default; only a
        // missing feature is excused.
        int def = DefaultIndex(*f, options);
        if (def < 0)
            return false;
        model.orientation =
            options[def]->value == "LANDSCAPE_CC90" ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    }
    if (const GpdEntry* f = FindFeature(root, "PageOutputOrder")) {
        std::vector<const GpdEntry*> options = Options(*f);
        for (const GpdEntry* o : options)
            model.reverse = model.reverse || o->value == "BACK_TO_FRONT";
        int def = DefaultIndex(*f, options);
        if (def < 0)
            return false;
        model.layout.reverse = options[def]->value == "BACK_TO_FRONT";
    }
    // Without the feature, only code 0, one page per sheet, is on offer.
    model.pagesPerSheetCodes = {0};
    if (const GpdEntry* f = FindFeature(root, "PagesPerSheet")) {
        std::vector<const GpdEntry*> options = Options(*f);
        model.pagesPerSheetCodes.clear();
        for (const GpdEntry* o : options)
            for (const UpOption& up : kUpOptions)
                if (o->value == up.name)
                    model.pagesPerSheetCodes.push_back(PagesPerSheetCode(up.pages));
        int def = DefaultIndex(*f, options);
        // Option names are matched against kUpOptions, and an unknown one adds no code. Equal
        // sizes therefore prove that every option was recognised and that def fits both lists:
        // ONE_UP and FOUR_UP give codes 0 and 2, so FOUR_UP as default has index 1 and code 2.
        if (def < 0 || model.pagesPerSheetCodes.size() != options.size())
            return false;
        model.layout.pagesPerSheetCode = model.pagesPerSheetCodes[static_cast<size_t>(def)];
    }
    return true;
}

// Names longer than 31 bytes are cut. The field is zeroed first, so it always ends in a NUL and
// holds no leftover bytes of an earlier name.
void SetName(BYTE (&field)[32], const std::string& name) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, name.data(), std::min(name.size(), sizeof field - 1));
}

// Sets id, size and name together, so the four fields always describe the same form.
void ApplyPaper(DEVMODEA& dm, const PaperForm& form) {
    dm.dmPaperSize = form.id;
    dm.dmPaperWidth = form.widthTenthMm;
    dm.dmPaperLength = form.lengthTenthMm;
    SetName(dm.dmFormName, form.name);
}

DEVMODEA PublicPart(const std::vector<BYTE>& devMode) {
    DEVMODEA dm;
    std::memcpy(&dm, devMode.data(), sizeof dm);
    return dm;
}

// The public fields given marks and the driver accepts, onto dm.
void MergePublic(const DriverModel& model, const DEVMODEA& given, DEVMODEA& dm) {
    const DWORD f = given.dmFields;
    // Each setting is judged by itself: one that is unmarked or not accepted leaves dm's value
    // alone and does not fail the merge. dm.dmFields is not changed either.
    if ((f & DM_ORIENTATION) && (given.dmOrientation == DMORIENT_PORTRAIT ||
                                 (given.dmOrientation == DMORIENT_LANDSCAPE && model.landscape)))
        dm.dmOrientation = given.dmOrientation;
    auto form = model.papers.end();
    if (f & DM_PAPERSIZE)
        form = std::find_if(model.papers.begin(), model.papers.end(),
                            [&](const PaperForm& p) { return p.id == given.dmPaperSize; });
    // The id comes first; the form name is tried only when the id is unmarked or unknown. A width
    // or length in given is not used, since ApplyPaper takes the size from the model.
    if (form == model.papers.end() && (f & DM_FORMNAME)) {
        // The given name may fill its field without a NUL, so the length is bounded by the field.
        std::string name(reinterpret_cast<const char*>(given.dmFormName),
                         strnlen(reinterpret_cast<const char*>(given.dmFormName), CCHFORMNAME));
        form = std::find_if(model.papers.begin(), model.papers.end(), [&](const PaperForm& p) {
            return strcasecmp(p.name.c_str(), name.c_str()) == 0;
        });
    }
    if (form != model.papers.end())
        ApplyPaper(dm, *form);
    if (f & DM_PRINTQUALITY) {
        // Without a marked vertical resolution the quality stands for both directions: 600 alone
        // matches 600 by 600, but not 1200 by 600. Both values must belong to one resolution of
        // the model.
        SHORT y = (f & DM_YRESOLUTION) ? given.dmYResolution : given.dmPrintQuality;
        if (std::any_of(
                model.resolutions.begin(), model.resolutions.end(),
                [&](const Resolution& r) { return r.x == given.dmPrintQuality && r.y == y; })) {
            dm.dmPrintQuality = given.dmPrintQuality;
            dm.dmYResolution = y;
        }
    }
    if ((f & DM_COPIES) && given.dmCopies > 0)
        dm.dmCopies = given.dmCopies;
    if ((f & DM_SCALE) && given.dmScale > 0)
        dm.dmScale = given.dmScale;
    if ((f & DM_COLOR) && (given.dmColor == 1 || given.dmColor == 2))
        dm.dmColor = given.dmColor;
    if ((f & DM_DUPLEX) && given.dmDuplex >= 1 && given.dmDuplex <= 3)
        dm.dmDuplex = given.dmDuplex;
    if ((f & DM_COLLATE) && (given.dmCollate == 0 || given.dmCollate == 1))
        dm.dmCollate = given.dmCollate;
}

} // namespace

bool DriverModelFromGpd(const GpdEntry& root, const StandardName& standardName,
                        DriverModel& model) {
    // Filled separately and moved out only at the end, so a refused description leaves the
    // caller's model untouched.
    DriverModel m;
    long masterX = 0, masterY = 0;
    if (!ParseGpdPair(root.ChildValue("MasterUnits"), masterX, masterY) || masterX <= 0 ||
        masterY <= 0 || !ReadPapers(root, masterX, masterY, standardName, m) ||
        !ReadResolutions(root, m) || !ReadChoices(root, m))
        return false;
    model = std::move(m);
    return true;
}

bool LoadDriverModel(const std::string& gpdPath, DriverModel& model) {
    GpdEntry root;
    if (!ReadGpdFile(gpdPath, root))
        return false;
    std::string library = GpdUnquote(root.ChildValue("ResourceDLL"));
    // Keeps the final slash: "/a/b.gpd" gives "/a/". A path without a slash gives an empty folder,
    // so the library is then looked up relative to the current one.
    std::string folder = gpdPath.substr(0, gpdPath.rfind('/') + 1);
    HMODULE names = nullptr;
    // A name with a slash is ignored, so the library comes from the description's folder or its
    // "3" subfolder. Failing to load it is no error yet: it matters only when a paper needs a
    // standard name.
    if (!library.empty() && library.find('/') == std::string::npos) {
        names = LoadLibraryA((folder + library).c_str());
        if (!names)
            names = LoadLibraryA((folder + "3/" + library).c_str());
    }
    auto standardName = [&](int id) {
        char text[CCHFORMNAME];
        return names && LoadStringA(names, static_cast<UINT>(id), text, sizeof text) > 0
                   ? std::string(text)
                   : std::string();
    };
    bool ok = DriverModelFromGpd(root, standardName, model);
    // Standard names were copied into strings, so the model needs nothing from the library once it
    // is unloaded.
    if (names)
        FreeLibrary(names);
    return ok;
}

// The model must come from a successful DriverModelFromGpd: the default paper and resolution are
// used as indices without a check.
std::vector<BYTE> DefaultDevMode(const DriverModel& model, const std::string& printerName) {
    DEVMODEA dm{};
    SetName(dm.dmDeviceName, printerName);
    dm.dmSpecVersion = kDevModeSpecVersion;
    dm.dmDriverVersion = kDriverVersion;
    dm.dmSize = sizeof(DEVMODEA);
    dm.dmDriverExtra = kDriverExtraBytes;
    dm.dmFields = kDefaultFields;
    dm.dmOrientation = model.orientation;
    ApplyPaper(dm, model.papers[model.paper]);
    dm.dmScale = 100;
    dm.dmCopies = 1;
    dm.dmDefaultSource = 15; // the form's own source
    dm.dmPrintQuality = model.resolutions[model.resolution].x;
    dm.dmYResolution = model.resolutions[model.resolution].y;
    dm.dmColor = 2;
    dm.dmDuplex = 1;
    dm.dmTTOption = 3;
    dm.dmCollate = 1;
    dm.dmNup = 1;
    dm.dmICMMethod = 1;
    dm.dmICMIntent = 2;
    dm.dmMediaType = 256;
    std::vector<BYTE> bytes(sizeof dm + kDriverExtraBytes, 0);
    std::memcpy(bytes.data(), &dm, sizeof dm);
    // Must follow the copy of the public part, because WriteDriverLayout reads the sizes declared
    // there and refuses a buffer without them.
    WriteDriverLayout(bytes, model.layout);
    return bytes;
}

// base must hold at least a whole public part, which PublicPart copies without checking. False
// means given is missing, too short or of another public size, and merged is then left unchanged.
bool MergeDevMode(const DriverModel& model, const std::vector<BYTE>& base, const BYTE* given,
                  size_t givenSize, std::vector<BYTE>& merged) {
    if (!given || givenSize < sizeof(DEVMODEA))
        return false;
    DEVMODEA in;
    std::memcpy(&in, given, sizeof in);
    // The declared driver part must lie within givenSize, which also keeps the two reads from it
    // below in bounds. Extra bytes behind it are allowed.
    if (in.dmSize != sizeof(DEVMODEA) || givenSize < sizeof(DEVMODEA) + in.dmDriverExtra)
        return false;
    merged = base;
    DEVMODEA dm = PublicPart(merged);
    MergePublic(model, in, dm);
    std::memcpy(merged.data(), &dm, sizeof dm);
    // A driver part of another size is ignored, while the public fields already merged still
    // count.
    if (in.dmDriverExtra == kDriverExtraBytes) {
        DWORD order, code;
        std::memcpy(&order, given + sizeof(DEVMODEA) + kPageOrderOffset, sizeof order);
        std::memcpy(&code, given + sizeof(DEVMODEA) + kPagesPerSheetOffset, sizeof code);
        bool valid = (order == 0 || (order == 1 && model.reverse)) &&
                     std::find(model.pagesPerSheetCodes.begin(), model.pagesPerSheetCodes.end(),
                               static_cast<int>(code)) != model.pagesPerSheetCodes.end();
        // Order and code are taken together or not at all: back to front with a valid code, on a
        // model without reverse, keeps both of the base's values. Other private bytes always stay
        // those of base.
        if (valid)
            WriteDriverLayout(merged, DriverLayout{order == 1, static_cast<int>(code)});
    }
    return true;
}

} // namespace orvella::spool
