// Arbitrary bytes as an INI file: every lookup must stay inside its buffer,
// and a write must read back while leaving the other keys as they were.
#include "platform/kernel/locations.h"
#include "platform/profile/ini_lines.h"
#include "platform/profile/profile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The process id in the folder name keeps parallel runs apart. The error_code overloads report
// failure without throwing, which matters most in the destructor.
class Scratch {
  public:
    Scratch() {
        m_dir = orvella::TempDir() + "/orvella-fuzz-ini-" + std::to_string(getpid());
        std::filesystem::create_directories(m_dir, m_ec);
    }
    ~Scratch() { std::filesystem::remove_all(m_dir, m_ec); }
    std::string File() const { return m_dir + "/fuzz.ini"; }

  private:
    std::string m_dir;
    std::error_code m_ec;
};

// The first names of a NUL-separated list.
std::vector<std::string> Names(const std::vector<char>& list, DWORD used, std::size_t most) {
    std::vector<std::string> names;
    for (DWORD pos = 0; pos < used && names.size() < most;) {
        std::string name(list.data() + pos);
        // Steps over the name and its NUL: for "a", "bc" and a used count of 5, pos goes 0, 2, 5
        // and the loop ends.
        pos += static_cast<DWORD>(name.size()) + 1;
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> List(const char* section, const char* file) {
    std::vector<char> out(2048);
    // A null key asks for the section's key names, and a null section for the section names.
    DWORD used = GetPrivateProfileStringA(section, nullptr, "", out.data(),
                                          static_cast<DWORD>(out.size()), file);
    // Two NULs must close the list, so the count may reach 2046 of 2048. The bound is tested
    // first, which keeps both reads inside the buffer.
    if (used > out.size() - 2 || out[used] != '\0' || out[used + 1] != '\0')
        std::abort();
    return Names(out, used, 8);
}

std::string Value(const std::string& section, const std::string& key, const char* file) {
    char out[64];
    // The unusual default tells a missing key from an empty value. Longer values are cut to fit,
    // so comparisons see at most 63 characters.
    DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), "\x01", out, sizeof out, file);
    if (n >= sizeof out || out[n] != '\0')
        std::abort();
    return std::string(out, n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scratch scratch;
    const std::string path = scratch.File();
    {
        // The inner scope closes the file, so its bytes are flushed before the first lookup.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const char* file = path.c_str();

    // These stand in when the file lists no section or no key.
    std::string someSection = "Fuzz";
    std::string someKey = "k";
    // List returns at most 8 names, so one input reads no more than 64 keys.
    for (const std::string& section : List(nullptr, file)) {
        someSection = section;
        for (const std::string& key : List(section.c_str(), file)) {
            someKey = key;
            // The value is dropped; the call is made for the bounds checks inside Value.
            Value(section, key, file);
            GetPrivateProfileIntA(section.c_str(), key.c_str(), 5, file);
            BYTE bytes[4];
            GetPrivateProfileStructA(section.c_str(), key.c_str(), bytes, sizeof bytes, file);
        }
    }

    // Write one key into the last section seen; the last key seen elsewhere
    // must keep its value.
    const std::string before = Value(someSection, someKey, file);
    // If the last key seen is FuzzKey itself, the write is meant to change it, so the comparison
    // below is skipped.
    bool sameKey = orvella::ini::SameName(orvella::ini::Trim(someKey), "FuzzKey");
    // A refused write is an accepted outcome and ends the run without a failure.
    if (!WritePrivateProfileStringA(someSection.c_str(), "FuzzKey", "fuzz value", file))
        return 0;
    if (Value(someSection, "FuzzKey", file) != "fuzz value")
        std::abort();
    if (!sameKey && Value(someSection, someKey, file) != before)
        std::abort();
    return 0;
}
