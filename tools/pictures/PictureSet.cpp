/*
 * Gathers the pictures of all the families in a fixed order and finds them by path, where the
 * first match wins and an unknown path ends the program.
 */
#include "PictureSet.h"

#include "Families.h"

#include <cstdio>
#include <cstdlib>

namespace pictures {

void PictureSet::Add(std::string path, Canvas canvas)
{
    m_pictures.push_back(Picture{std::move(path), std::move(canvas)});
}

// A later Add can move the stored pictures, so do not keep this reference across one.
const Canvas& PictureSet::Find(const std::string& path) const
{
    for (const Picture& picture : m_pictures) {
        if (picture.path == path) {
            return picture.canvas;
        }
    }
    std::fprintf(stderr, "No picture %s\n", path.c_str());
    std::abort();
}

PictureSet MakeAllPictures()
{
    PictureSet set;
    AddMenuPictures(set);
    AddBlocks(set);
    AddForestTileset(set);
    AddForestDecorations(set);
    AddPickups(set);
    AddCharacters(set);
    AddCow(set);
    AddBadges(set);
    AddPartyPictures(set);
    AddFlags(set);
    AddEditorGui(set);
    return set;
}

} // namespace pictures
