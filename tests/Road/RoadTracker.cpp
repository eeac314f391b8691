/*
 * Finds the racer and the ghost in pictures by counting matching pixels, and measures how far a
 * point lies from a recorded path. Both finders give FindSquare a test for a single pixel; it
 * turns the answers into a table of running sums and picks the square with the most matches. The
 * path functions work on timed positions supplied by the caller.
 */
#include "Road/RoadTracker.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace road {
namespace {
constexpr int32_t kBlock = 64;
constexpr double kRacerShare = 0.8;
// The ghost's square loses the rows the race's texts cross and its eyes.
constexpr double kGhostShare = 0.5;
constexpr double kGhostAlpha = 0.3;
constexpr int32_t kGhostTolerance = 6;
constexpr uint32_t kWhiteFloor = 0xF0;

bool IsWhite(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) >= kWhiteFloor && ((pixel >> 8) & 0xFF) >= kWhiteFloor &&
           (pixel & 0xFF) >= kWhiteFloor;
}

uint32_t Blend(uint32_t under, uint32_t over, double alpha)
{
    uint32_t mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = static_cast<double>((under >> shift) & 0xFF);
        const double b = static_cast<double>((over >> shift) & 0xFF);
        mixed |= static_cast<uint32_t>(std::lround(a + (b - a) * alpha)) << shift;
    }
    return mixed;
}
} // namespace

std::optional<Point> FindSquare(const RoadPicture& picture, int32_t size, double share,
                                const std::function<bool(int32_t x, int32_t y)>& ofItsKind)
{
    const int32_t w = picture.Width();
    const int32_t h = picture.Height();
    if (w < size || h < size) {
        return std::nullopt;
    }
    // Sums over the rectangle from the origin, one row and column larger.
    std::vector<int32_t> sums(static_cast<size_t>((w + 1) * (h + 1)), 0);
    const auto sum = [&](int32_t x, int32_t y) -> int32_t& { return sums[static_cast<size_t>(y * (w + 1) + x)]; };
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // Each entry counts the matches above and to the left of its corner. The left and
            // upper sums both contain their overlap, so it is taken off once; the extra row and
            // column of zeros spare the edges a special case.
            sum(x + 1, y + 1) = sum(x, y + 1) + sum(x + 1, y) - sum(x, y) + (ofItsKind(x, y) ? 1 : 0);
        }
    }
    int32_t best = -1;
    Point where;
    for (int32_t y = 0; y + size <= h; ++y) {
        for (int32_t x = 0; x + size <= w; ++x) {
            // Four lookups count any square, whatever its size.
            const int32_t count = sum(x + size, y + size) - sum(x, y + size) - sum(x + size, y) + sum(x, y);
            // The strict comparison keeps the first of equal squares: the topmost, then the
            // leftmost.
            if (count > best) {
                best = count;
                where = {x, y};
            }
        }
    }
    // For size 64, a share of 0.8 asks for 3276 pixels (3276.8 cut down) and 0.5 for 2048.
    if (best < static_cast<int32_t>(share * size * size)) {
        return std::nullopt;
    }
    return where;
}

std::optional<Point> FindRacer2D(const RoadPicture& picture)
{
    return FindSquare(picture, kBlock, kRacerShare, [&](int32_t x, int32_t y) { return IsWhite(picture.At(x, y)); });
}

std::optional<Point> FindGhost2D(const RoadPicture& picture, const RoadPicture& before)
{
    if (before.Width() != picture.Width() || before.Height() != picture.Height()) {
        return std::nullopt;
    }
    return FindSquare(picture, kBlock, kGhostShare, [&](int32_t x, int32_t y) {
        const uint32_t under = before.At(x, y);
        const uint32_t now = picture.At(x, y);
        // Unchanged pixels must be ruled out first: white blended over white is still white, so a
        // plain white background would otherwise pass as ghost.
        return now != under && ChannelDistance(now, Blend(under, 0xFFFFFF, kGhostAlpha)) <= kGhostTolerance;
    });
}

double DistanceToPath(const std::vector<Sighting>& path, Point p)
{
    // An empty path leaves this at infinity.
    double nearest = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < path.size(); ++i) {
        const Point a = path[i].at;
        // The last sighting is paired with itself, so a path of one sighting still gives a
        // distance. Such a segment has length 0, which the check below keeps out of the division.
        const Point b = path[i + 1 < path.size() ? i + 1 : i].at;
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = dx * dx + dy * dy;
        // length is the squared length, and t is where p falls along the segment, held to its
        // ends. From (0, 0) to (10, 0), the point (4, 3) gives t = 0.4 and distance 3; (13, 4)
        // gives 1.3, held to 1, and distance 5.
        const double t = length == 0.0 ? 0.0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
    }
    return nearest;
}

void WritePaths(const std::filesystem::path& file,
                const std::vector<std::pair<std::string, std::vector<Sighting>>>& paths)
{
    std::ofstream out(file);
    for (const auto& [name, path] : paths) {
        for (const Sighting& seen : path) {
            out << name << ' ' << seen.ms << ' ' << seen.at.x << ' ' << seen.at.y << '\n';
        }
    }
}

} // namespace road
