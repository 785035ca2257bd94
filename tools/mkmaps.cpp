// Builds the maps folder the game runs in from the reviewable sources in
// data/: each level drawn as text becomes its .map byte file, the shipped
// texts are refreshed, and the player's own files are only seeded.
//
//   mkmaps DATA_DIR MAPS_DIR
//
// A level source holds one line per map row and one character per cell;
// lines starting with ';' are comments. The cell characters are the
// game's level legend (src/game/Cells.h).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/Cells.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Written beside the target and renamed over it, so a cut-short build never
// leaves half a file in the folder the game reads.
bool WriteAtomically(const fs::path& target, const std::string& bytes) {
    fs::path temp = target;
    temp += ".mkmaps-tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    return !ec;
}

// The level text as rows of cell codes; an error names the place.
bool CompileLevel(const fs::path& source, std::string& bytes, std::string& error) {
    std::istringstream in(ReadAll(source));
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == ';') continue;
        rows.push_back(line);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    size_t width = 0;
    for (const auto& r : rows) width = std::max(width, r.size());
    if (rows.empty() || width == 0) {
        error = "no cells";
        return false;
    }
    if (width > 200 || rows.size() > 200) {
        error = "larger than 200 x 200";
        return false;
    }
    bytes.clear();
    bytes.push_back(char(uint8_t(width)));
    bytes.push_back(char(uint8_t(rows.size())));
    for (size_t c = 0; c < width; ++c) {
        for (size_t r = 0; r < rows.size(); ++r) {
            char ch = c < rows[r].size() ? rows[r][c] : '.';
            uint8_t code = 0;
            if (!LegendCode(ch, code)) {
                error = "unknown cell '" + std::string(1, ch) + "' at row " +
                        std::to_string(r + 1) + ", column " + std::to_string(c + 1);
                return false;
            }
            bytes.push_back(char(code));
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mkmaps DATA_DIR MAPS_DIR\n";
        return 2;
    }
    fs::path data = argv[1];
    fs::path maps = argv[2];
    std::error_code ec;
    fs::create_directories(maps, ec);
    if (ec) {
        std::cerr << "mkmaps: cannot create " << maps << ": " << ec.message() << "\n";
        return 1;
    }
    int failures = 0;
    for (const char* shipped : {"names.dat", "waterlevel.dat"}) {
        if (!WriteAtomically(maps / shipped, ReadAll(data / shipped))) {
            std::cerr << "mkmaps: cannot write " << (maps / shipped) << "\n";
            ++failures;
        }
    }
    // The player's progress and bank: never overwritten by a rebuild.
    for (const char* seeded : {"log.dat", "misc.dat"}) {
        if (fs::exists(maps / seeded)) continue;
        if (!WriteAtomically(maps / seeded, ReadAll(data / seeded))) {
            std::cerr << "mkmaps: cannot write " << (maps / seeded) << "\n";
            ++failures;
        }
    }
    for (const auto& entry : fs::directory_iterator(data / "levels")) {
        if (entry.path().extension() != ".txt") continue;
        std::string bytes, error;
        if (!CompileLevel(entry.path(), bytes, error)) {
            std::cerr << "mkmaps: " << entry.path().string() << ": " << error << "\n";
            ++failures;
            continue;
        }
        fs::path out = maps / entry.path().stem();
        out += ".map";
        if (!WriteAtomically(out, bytes)) {
            std::cerr << "mkmaps: cannot write " << out << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
