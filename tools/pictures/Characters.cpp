// The block hero: a white block with two eyes. The race repaints the 64 and 32
// pictures white every frame and draws the eye pictures and a blink overlay
// over them at fixed places, so the pictures here follow the same layout:
// eyes at (16, 20) and (42, 20) at 64 pixels, (8, 10) and (22, 10) at 32.
#include "Draw.h"
#include "Families.h"
#include "Palette.h"

#include <algorithm>
#include <string>

namespace pictures {

namespace {

using namespace palette;

constexpr int kBlinkFrames = 6;

struct FaceLayout {
    int leftEye;
    int rightEye;
    int eyeTop;
    int eyeWidth;
    int eyeHeight;
    int reach; // how far the race moves the eyes from their rest place
};

FaceLayout LayoutFor(int size)
{
    if (size == 64) {
        return FaceLayout{16, 42, 20, 10, 16, 3};
    }
    if (size == 32) {
        return FaceLayout{8, 22, 10, 5, 8, 1};
    }
    return FaceLayout{4, 10, 5, 2, 4, 0};
}

const Rgb kPupil = Hex(0x15171C);

Canvas Eye(int size)
{
    const FaceLayout face = LayoutFor(size);
    Canvas eye(face.eyeWidth, face.eyeHeight);
    Mask pupil = Mask::Of(eye);
    pupil.RoundRect(0, 0, static_cast<float>(face.eyeWidth), static_cast<float>(face.eyeHeight),
                    static_cast<float>(face.eyeWidth) / 2.0f);
    pupil.Paint(eye, kPupil);
    // A glint in the upper left, so the eye reads as looking out.
    const int glint = std::max(1, face.eyeWidth / 4);
    eye.FillRect(glint, glint + size / 32, glint + size / 64, glint + size / 64, kWhite);
    return eye;
}

Canvas Body(int size)
{
    Canvas body(size, size, kWhite);
    const FaceLayout face = LayoutFor(size);
    const Canvas eye = size == 16 ? Canvas(face.eyeWidth, face.eyeHeight, kPupil) : Eye(size);
    body.PasteKeyed(eye, face.leftEye, face.eyeTop);
    body.PasteKeyed(eye, face.rightEye, face.eyeTop);
    return body;
}

Canvas Sides(int size)
{
    Canvas sides(size, size, kWhite);
    ShadeEdges(sides, OutlineFor(size), 0.0f, 0.08f);
    return sides;
}

// Frame 0 is open (nothing drawn); frames 1 to 5 lower a white lid over the
// whole area the eyes can move in, its edge a dark lash line, until frame 5
// shows the eyes shut.
Canvas BlinkFrame(int size, int frame)
{
    Canvas overlay(size, size);
    if (frame == 0) {
        return overlay;
    }
    const FaceLayout face = LayoutFor(size);
    const int top = face.eyeTop - face.reach;
    const int height = face.eyeHeight + 2 * face.reach;
    const int lid = height * frame / (kBlinkFrames - 1);
    const int lash = OutlineFor(size);
    for (const int eyeLeft : {face.leftEye, face.rightEye}) {
        const int left = eyeLeft - face.reach;
        const int width = face.eyeWidth + 2 * face.reach;
        overlay.FillRect(left, top, width, lid, kWhite);
        const int lashY = frame == kBlinkFrames - 1 ? face.eyeTop + face.eyeHeight * 2 / 3 : top + lid - lash;
        overlay.FillRect(eyeLeft - lash, lashY, face.eyeWidth + 2 * lash, lash, kPupil);
        if (frame == kBlinkFrames - 1) {
            overlay.Set(eyeLeft - lash, lashY - 1, kPupil);
            overlay.Set(eyeLeft + face.eyeWidth + lash - 1, lashY - 1, kPupil);
        }
    }
    return overlay;
}

} // namespace

void AddCharacters(PictureSet& set)
{
    const std::string folder = "Assets/Characters/";
    set.Add(folder + "Default.png", Body(64));
    set.Add(folder + "Default_Sides.png", Sides(64));
    set.Add(folder + "Default_32.png", Body(32));
    set.Add(folder + "Default_32_Sides.png", Sides(32));
    set.Add(folder + "Default_16.png", Body(16));
    set.Add(folder + "Default_16_Sides.png", Sides(16));
    set.Add(folder + "Eye.png", Eye(64));
    set.Add(folder + "Eye_32.png", Eye(32));
    for (int frame = 0; frame < kBlinkFrames; ++frame) {
        set.Add(folder + "DefaultAnimation/" + std::to_string(frame) + ".png", BlinkFrame(64, frame));
    }
    for (int frame = 0; frame < kBlinkFrames; ++frame) {
        set.Add(folder + "DefaultAnimation/32/" + std::to_string(frame) + ".png", BlinkFrame(32, frame));
    }
}

} // namespace pictures
