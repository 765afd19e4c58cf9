/*
 * Turns the command line into ConvertOptions and holds the usage text. ParseConvertOptions walks
 * the arguments once, sets plain flags itself and finds options that take a value in
 * kValueOptions, whose parsers check and store it. All of this fills a local copy, so the caller's
 * options change only on success; on failure error says why.
 */
#include "components/orvella-convert/convert_options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace orvella::convert {

// Nothing ties this text to the parsers, so a new option or bit depth has to be added here as
// well.
const char kConvertUsage[] =
    "Usage: orvella-convert [--dpi N|XxY] [--size WxH] [--bits 1|4|8|16|24|32]\n"
    "                       [--gray] [--method 0|1] [--no-antialias] IN.emf... -o OUT\n"
    "\n"
    "Draws each enhanced metafile (EMF) page as an uncompressed BMP file. With\n"
    "one input OUT is the file to write (or a folder to write it in); with\n"
    "several, or when OUT ends in /, OUT is a folder, made when missing, and\n"
    "each page keeps its name with the extension .bmp. No input is replaced.\n"
    "\n"
    "  --dpi N|XxY      resolution; without it one screen pixel per pixel\n"
    "  --size WxH       pixel size instead; 0 for a side follows the other\n"
    "  --bits N         bits per pixel (default 24, or the screen's with --method 1)\n"
    "  --gray           turn every pixel to grey\n"
    "  --method 0|1     0 draws into the mapped file (default), 1 in memory\n"
    "  --no-antialias   draw without smoothing\n"
    "  -o OUT           the output file or folder\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 when every file was written, 1 otherwise.\n";

namespace {

// The whole text must be the number: "300dpi", " 300", "+300" and an empty text all fail, as does
// a value out of range for T.
template <class T> bool Number(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// "A" or "AxB"; a single value is both.
template <class T> bool Pair(const std::string& text, T& a, T& b) {
    // The split is at the first x, so "1x2x3" leaves "2x3" for the second number and fails, and so
    // does "x300" with its empty first half.
    const auto x = text.find('x');
    if (x == std::string::npos)
        return Number(text, a) && Number(text, b);
    return Number(std::string_view(text).substr(0, x), a) &&
           Number(std::string_view(text).substr(x + 1), b);
}

// For floating-point values from_chars also accepts "inf" and "nan", which isfinite turns away.
bool Resolution(const std::string& text, ConvertOptions& o) {
    return Pair(text, o.xdpi, o.ydpi) && std::isfinite(o.xdpi) && std::isfinite(o.ydpi) &&
           o.xdpi > 0 && o.ydpi > 0;
}

// Both sides must be written, since Pair would read "800" as a square. "800x0" passes, but "0x0"
// leaves no side to follow.
bool Size(const std::string& text, ConvertOptions& o) {
    o.specifySize = true;
    return text.find('x') != std::string::npos && Pair(text, o.width, o.height) && o.width >= 0 &&
           o.height >= 0 && (o.width > 0 || o.height > 0);
}

bool Bits(const std::string& text, ConvertOptions& o) {
    // Comparing as text keeps out other spellings such as "08".
    for (int bits : {1, 4, 8, 16, 24, 32})
        if (text == std::to_string(bits)) {
            o.bits = bits;
            return true;
        }
    return false;
}

// A bad text still sets method, which does no harm because the caller drops o on failure.
bool Method(const std::string& text, ConvertOptions& o) {
    o.method = text == "1" ? 1 : 0;
    return text == "0" || text == "1";
}

bool Output(const std::string& text, ConvertOptions& o) {
    o.output = text;
    return !text.empty();
}

using ValueParser = bool (*)(const std::string&, ConvertOptions&);

struct ValueOption {
    const char* name;
    ValueParser parse;
};

// Each entry takes exactly one following argument. Options without a value are handled in
// ParseConvertOptions instead.
constexpr ValueOption kValueOptions[] = {
    {"--dpi", Resolution}, {"--size", Size}, {"--bits", Bits}, {"--method", Method}, {"-o", Output},
};

} // namespace

bool ParseConvertOptions(const std::vector<std::string>& args, ConvertOptions& options,
                         std::string& error) {
    ConvertOptions o;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty argument and a lone "-" are inputs, and after "--" so is everything else.
        if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
            o.inputs.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "--help") {
            // Parsing goes on, so a later bad option is still an error; help only lifts the need
            // for an input and an output.
            o.help = true;
        } else if (a == "--gray") {
            o.gray = true;
        } else if (a == "--no-antialias") {
            o.antialias = false;
        } else {
            const ValueOption* option = nullptr;
            for (const ValueOption& v : kValueOptions)
                if (a == v.name)
                    option = &v;
            if (!option) {
                error = "unknown option " + a;
                return false;
            }
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like, so "-o --gray" names a file
            // "--gray". When an option is repeated, the last value wins.
            if (!option->parse(args[++i], o)) {
                error = "bad value for " + a + ": " + args[i];
                return false;
            }
        }
    }
    if (!o.help && o.inputs.empty()) {
        error = "no input file";
        return false;
    }
    if (!o.help && o.output.empty()) {
        error = "no output given (-o OUT)";
        return false;
    }
    options = o;
    return true;
}

} // namespace orvella::convert
