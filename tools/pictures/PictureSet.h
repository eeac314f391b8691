#pragma once
// Every picture of the data folder, in the order the families make them,
// each with its path under the data folder ("Assets/Blocks/Red_64.png").

#include "Canvas.h"

#include <string>
#include <vector>

namespace pictures {

struct Picture {
    std::string path;
    Canvas canvas;
};

class PictureSet {
public:
    void Add(std::string path, Canvas canvas);
    const std::vector<Picture>& All() const { return m_pictures; }
    // The picture of that path; the path must have been added.
    const Canvas& Find(const std::string& path) const;

private:
    std::vector<Picture> m_pictures;
};

// Fills the set with every picture that the game loads.
PictureSet MakeAllPictures();

} // namespace pictures
