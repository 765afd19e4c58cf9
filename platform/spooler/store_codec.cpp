#include "platform/spooler/store_codec.h"

#include "platform/kernel/hex.h"

#include <algorithm>
#include <charconv>
#include <concepts>
#include <type_traits>

namespace orvella::spool {
namespace {

constexpr std::string_view kMagic = "orvella-spooler 1";

bool NeedsEscape(std::uint8_t c) {
    return c <= ' ' || c == 0x7F;
}

// Appends one field per call, each after a blank.
class FieldWriter {
  public:
    explicit FieldWriter(std::string_view kind) : m_line(kind) {}
    void operator()(const std::string& s) {
        m_line += ' ';
        AppendPercentEscaped(m_line, s, NeedsEscape, HexLetters::Lower);
    }
    void operator()(const DWORD& n) { m_line += ' ' + std::to_string(n); }
    void operator()(const std::int64_t& n) { m_line += ' ' + std::to_string(n); }
    void operator()(const std::vector<BYTE>& bytes) {
        m_line += ' ';
        AppendHex(m_line, bytes.data(), bytes.size(), HexLetters::Lower);
    }
    std::string Line() const { return m_line + '\n'; }

  private:
    std::string m_line;
};

// Takes one field per call; any malformed or missing field fails the line.
class FieldReader {
  public:
    explicit FieldReader(std::vector<std::string_view> fields) : m_fields(std::move(fields)) {}
    void operator()(std::string& s) {
        if (!PercentUnescape(Next(), s))
            m_ok = false;
    }
    void operator()(DWORD& n) { Number(n); }
    void operator()(std::int64_t& n) { Number(n); }
    void operator()(std::vector<BYTE>& bytes) {
        if (!DecodeHex(Next(), bytes))
            m_ok = false;
    }
    bool Complete() const { return m_ok && m_next == m_fields.size(); }

  private:
    std::string_view Next() {
        if (m_next >= m_fields.size()) {
            m_ok = false;
            return {};
        }
        return m_fields[m_next++];
    }
    template <class N> void Number(N& n) {
        std::string_view f = Next();
        auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), n);
        if (f.empty() || ec != std::errc() || end != f.data() + f.size())
            m_ok = false;
    }

    std::vector<std::string_view> m_fields;
    size_t m_next = 0;
    bool m_ok = true;
};

// One field list per record serves both directions: the writer gets const
// records, the reader fills fresh ones.
template <class R, class T>
concept RecordOf = std::same_as<std::remove_const_t<R>, T>;

template <class F, RecordOf<MonitorRecord> R> void Fields(F& f, R& r) {
    f(r.name);
    f(r.environment);
    f(r.dllName);
}
template <class F, RecordOf<PortRecord> R> void Fields(F& f, R& r) {
    f(r.name);
    f(r.monitor);
}
template <class F, RecordOf<DriverRecord> R> void Fields(F& f, R& r) {
    f(r.name);
    f(r.environment);
    f(r.version);
    f(r.driverPath);
    f(r.dataFile);
    f(r.configFile);
}
template <class F, RecordOf<PrinterRecord> R> void Fields(F& f, R& r) {
    f(r.name);
    f(r.shareName);
    f(r.port);
    f(r.driver);
    f(r.comment);
    f(r.location);
    f(r.sepFile);
    f(r.printProcessor);
    f(r.datatype);
    f(r.parameters);
    f(r.attributes);
    f(r.priority);
    f(r.defaultPriority);
    f(r.startTime);
    f(r.untilTime);
    f(r.devMode);
}
template <class F, RecordOf<JobRecord> R> void Fields(F& f, R& r) {
    f(r.id);
    f(r.printer);
    f(r.document);
    f(r.user);
    f(r.machine);
    f(r.datatype);
    f(r.status);
    f(r.priority);
    f(r.pages);
    f(r.size);
    f(r.submittedMs);
    f(r.devMode);
}

template <class R>
void WriteAll(std::string& out, std::string_view kind, const std::vector<R>& records) {
    for (const R& record : records) {
        FieldWriter w(kind);
        Fields(w, record);
        out += w.Line();
    }
}

template <class R> bool ReadOne(FieldReader& r, std::vector<R>& records) {
    R record;
    Fields(r, record);
    if (!r.Complete())
        return false;
    records.push_back(std::move(record));
    return true;
}

std::vector<std::string_view> SplitBlanks(std::string_view line) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t blank = line.find(' ', start);
        parts.push_back(line.substr(start, blank - start));
        if (blank == std::string_view::npos)
            return parts;
        start = blank + 1;
    }
}

bool ReadLine(std::string_view line, StoreState& s) {
    std::vector<std::string_view> parts = SplitBlanks(line);
    std::string_view kind = parts.front();
    FieldReader r({parts.begin() + 1, parts.end()});
    if (kind == "next-job") {
        r(s.nextJobId);
        return r.Complete();
    }
    if (kind == "default") {
        r(s.defaultPrinter);
        return r.Complete();
    }
    if (kind == "monitor")
        return ReadOne(r, s.monitors);
    if (kind == "port")
        return ReadOne(r, s.ports);
    if (kind == "driver")
        return ReadOne(r, s.drivers);
    if (kind == "printer")
        return ReadOne(r, s.printers);
    if (kind == "job")
        return ReadOne(r, s.jobs);
    return false;
}

} // namespace

std::string EncodeStore(const StoreState& state) {
    std::string out(kMagic);
    out += '\n';
    FieldWriter next("next-job");
    next(state.nextJobId);
    out += next.Line();
    FieldWriter def("default");
    def(state.defaultPrinter);
    out += def.Line();
    WriteAll(out, "monitor", state.monitors);
    WriteAll(out, "port", state.ports);
    WriteAll(out, "driver", state.drivers);
    WriteAll(out, "printer", state.printers);
    WriteAll(out, "job", state.jobs);
    return out;
}

bool DecodeStore(std::string_view text, StoreState& state) {
    if (text.substr(0, kMagic.size()) != kMagic || text.size() <= kMagic.size() ||
        text[kMagic.size()] != '\n' || text.back() != '\n')
        return false;
    StoreState s;
    text.remove_prefix(kMagic.size() + 1);
    while (!text.empty()) {
        size_t end = text.find('\n');
        if (!ReadLine(text.substr(0, end), s))
            return false;
        text.remove_prefix(end + 1);
    }
    // Ids must keep growing even if a job line names one past the counter.
    for (const JobRecord& job : s.jobs)
        if (job.id >= s.nextJobId) {
            if (job.id == 0xFFFFFFFF)
                return false;
            s.nextJobId = job.id + 1;
        }
    state = std::move(s);
    return true;
}

} // namespace orvella::spool
