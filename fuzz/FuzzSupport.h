// What every fuzz target needs besides the game: a scratch folder holding
// `maps` to run in, and the input's parts written there as files.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz_support {

inline std::string& ScratchFolder() {
    static std::string folder;
    return folder;
}

inline void RemoveScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(ScratchFolder(), ec);
}

// Makes a fresh folder with an empty "maps" inside and enters it; it is
// removed when the fuzzer exits.
inline void EnterScratchFolder() {
    char templ[] = "/tmp/virnalo-fuzz-XXXXXX";
    const char* dir = mkdtemp(templ);
    if (!dir || chdir(dir) != 0) std::abort();
    ScratchFolder() = dir;
    std::filesystem::create_directory("maps");
    std::atexit(RemoveScratchFolder);
}

inline void WriteFile(const char* path, const uint8_t* data, size_t size) {
    std::FILE* out = std::fopen(path, "wb");
    if (!out) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);
}

}  // namespace fuzz_support
