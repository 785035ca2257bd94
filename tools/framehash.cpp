// Records the hashes of the frames that the shipped solutions present, for
// the test that proves a change of structure leaves every frame as it was.
// Run it only when art or levels change on purpose:
//
//   framehash MAPS SOLUTIONS OUT     e.g. build/maps data/solutions tests/frame_hashes.txt
#include <cstdio>
#include <fstream>
#include <iostream>

#include "support/LevelReplay.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: framehash MAPS SOLUTIONS OUT\n";
        return 2;
    }
    std::string error;
    const auto table = support::RecordFrameHashTable(std::filesystem::absolute(argv[1]),
                                                     std::filesystem::absolute(argv[2]), error);
    if (!error.empty()) {
        std::cerr << "framehash: " << error << "\n";
        return 1;
    }
    std::ofstream out(argv[3], std::ios::trunc);
    out << "# level view tick hash: written by tools/framehash, never by hand\n";
    for (const auto& row : table) {
        char hash[32];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(row.Hash));
        out << row.Level << ' ' << row.View << ' ' << row.Tick << ' ' << hash << '\n';
    }
    std::cerr << "framehash: " << table.size() << " frames recorded\n";
    return out ? 0 : 1;
}
