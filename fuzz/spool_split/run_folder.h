// A folder of one fuzz run's own, removed when the run ends.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

struct RunFolder {
    // subfolder, when given, is made inside it.
    explicit RunFolder(const char* name, const char* subfolder = nullptr) {
        std::string pattern =
            std::filesystem::temp_directory_path().string() + "/" + name + "-XXXXXX";
        if (mkdtemp(pattern.data()))
            path = pattern;
        std::error_code ec;
        if (subfolder)
            std::filesystem::create_directories(path + "/" + subfolder, ec);
    }
    ~RunFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};
