#pragma once

#include <string>
#include <utility>
#include <vector>

// The map store's start-up over files a fuzz target makes up. Every run
// starts from a fresh user data folder holding canary files outside "Maps"
// and "Cache" (and one beside the user data folder); the run's files go into
// "Maps"; then the game starts twice over them. A canary that changes, or a
// file that appears outside "Maps" and "Cache", is a finding.
namespace fuzz {

// A file below the user's "Maps" (a relative path) and its bytes.
using MapsFile = std::pair<std::string, std::string>;

void RunMapStoreStartUp(const std::vector<MapsFile>& files);

// The data lines in the form the game writes them.
std::string DataFile(const std::vector<std::string>& lines);

// A small valid tour: "tours.dat" naming "T", its "tour.dat" and two levels.
std::vector<MapsFile> SmallTour();

} // namespace fuzz
