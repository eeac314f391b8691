// Builds the shipped tours and levels from their readable sources:
//     blinkvale_levels <source folder> <data folder>
// reads <source folder>/Legend.txt and every <source folder>/*.tour in name
// order (the order of the tours), and writes <data folder>/Maps/. Every fault
// of the sources is reported, and then nothing is written.
#include "Legend.h"
#include "Problems.h"
#include "ShippedMaps.h"
#include "TourSource.h"

#include "Platform/FileSystem.h"

#include <iostream>
#include <string>
#include <vector>

namespace {
constexpr size_t kSuffixLength = 5;

std::vector<std::string> TourSources(const std::string& folder)
{
    std::vector<std::string> paths;
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(folder)) {
        const std::string& name = entry.name;
        if (!entry.isDirectory && name.size() > kSuffixLength && name.ends_with(".tour")) {
            paths.push_back(folder + "/" + name);
        }
    }
    return paths;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " <source folder> <data folder>\n";
        return 2;
    }
    const std::string sources = argv[1];
    levels::Problems problems;
    const levels::Legend legend = levels::Legend::Read(sources + "/Legend.txt", problems);
    levels::ShippedMaps maps(legend);
    const std::vector<std::string> tours = TourSources(sources);
    if (tours.empty()) {
        problems.Add(sources, "holds no tour (*.tour)");
    }
    for (const std::string& path : tours) {
        maps.Add(levels::TourSource::Read(path, problems), problems);
    }
    for (const std::string& message : problems.Messages()) {
        std::cerr << message << "\n";
    }
    if (!problems.Empty()) {
        return 1;
    }
    std::string failedPath;
    if (!maps.Write(argv[2], failedPath)) {
        std::cerr << argv[0] << ": cannot write " << failedPath << "\n";
        return 1;
    }
    return 0;
}
