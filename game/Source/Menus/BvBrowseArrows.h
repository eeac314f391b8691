#pragma once

#include "Input/KeKey.h"
#include "Screen/KeColours.h"

#include <cstdint>

class BvGameLinks;
class KeButtonList;
class KeInput;
class KeSurface;

// The tour banner and the arrows beside it (previous and next tour) and at
// half the screen's height (previous and next level), shared by the level
// browser and the tour editor. Arrows light up red under the pointer in mouse
// mode or while their key is held by the row that has the focus; lighting up
// hands that row the focus and takes it from the screen's button list. They
// only draw and report: the screens change tours and levels themselves.
// Every area includes its edges; the screen size is BvScreenSize's.
class BvBrowseArrows {
public:
    static constexpr uint32_t kNormal = kPaleGrey;
    static constexpr uint32_t kLit = kRed;

    // The tours and levels it counts are the environment of the game handed in.
    BvBrowseArrows(const BvGameLinks& game, KeSurface* target, const KeInput* input)
        : m_game(game), m_target(target), m_input(input)
    {
    }

    // The current tour's number (tour + 1) and name in a darkened frame.
    void DrawTourBanner(int32_t tour) const;
    static bool HitTourBanner(float x, float y, bool onlyInMouseMode, bool mouseMode);
    // Returns whether the tour row has the focus afterwards; hover becomes
    // true when the pointer lights an arrow and is never cleared here.
    bool RunTourArrows(int32_t tour, bool tourRowFocused, KeButtonList& list, bool mouseMode, bool& hover) const;
    // Returns whether the level row has the focus afterwards; the count of
    // levels is that of the downloaded maps in the shared view.
    bool RunLevelArrows(int32_t level, bool tourRowFocused, KeButtonList& list, bool mouseMode, bool& hover,
                        bool sharedView) const;
    static bool HitLeftArrow(bool onlyInMouseMode, bool tourRow, bool mouseMode, float x, float y);
    static bool HitRightArrow(bool onlyInMouseMode, bool tourRow, bool mouseMode, float x, float y);
    // A filled arrow: its back edge upright at x back from top to bottom, its
    // tip at (tip, tipY); drawn with the bounds halt on.
    static void DrawTriangle(KeSurface& target, int32_t back, int32_t tip, int32_t top, int32_t bottom, int32_t tipY,
                             uint32_t colour);

private:
    // Draws one arrow and returns whether it is lit.
    bool RunArrow(bool left, bool tourRow, bool keyLights, bool mouseMode, bool& hover) const;
    void DrawArrow(bool left, bool tourRow, uint32_t colour) const;
    bool PointerOver(bool left, bool tourRow) const;
    bool Held(KeKey key, KeKey other) const;

    const BvGameLinks& m_game;
    KeSurface* m_target;
    const KeInput* m_input;
};
