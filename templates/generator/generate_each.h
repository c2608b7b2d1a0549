#pragma once
// The build's template generators: each description file named on the command line becomes
// <output folder>/<stem><extension>, written under a temporary name and renamed when whole.
// Usage: <generator> <output folder> <description.txt>...

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace generator {

// write(description text, file name of the description, path to write)
template <class Write>
int generateEach(int argc, char** argv, const std::string& extension, Write write)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output folder> <description.txt>...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path source = argv[i];
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read\n", argv[i]);
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        try {
            const auto target = folder / (source.stem().string() + extension);
            const auto partial = folder / (source.stem().string() + extension + ".part");
            write(text.str(), source.filename().string(), partial.string());
            std::filesystem::rename(partial, target);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", argv[i], e.what());
            return 1;
        }
    }
    return 0;
}

}  // namespace generator
