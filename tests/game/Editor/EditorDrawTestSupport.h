#pragma once

#include "EditorTestSupport.h"

#include <cstdint>
#include <string>

class KeSurface;

namespace editortest {

// The editor's frames of EditorFixture read by their pixels on the fixture's
// 640 x 640 surface.
class EditorDrawFixture : public EditorFixture {
protected:
    // EditorFrame: the coordinator's level step over the 2D map.
    void DrawnFrame();
    // Frames until neither map-redraw flag is left from the start or an edit.
    void Settle();
    // Every pixel of the picture but its key colour shows at (x, y), leaving
    // out a border of inset pixels.
    bool ShowsPicture(int32_t x, int32_t y, const KeSurface& picture, int32_t inset = 0) const;
    // The fixture's surface as build/EditorFrames/<name>.png.
    void WriteEditorFrame(const std::string& name) const;
    // The clock at this many milliseconds into the blink.
    void AtBlinkPhase(int64_t phase);
};

} // namespace editortest
