#pragma once

#include "Screen/KeCubeBatch.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class BvClientEnvironmentManager;
class KeTexture;
class KeTextureArray;

// The first draw of each of the 3D view's programs in each state a race
// draws it in (its pass's target, its blending, the kind of picture it reads,
// its mesh), the resolve of the scene and the present's draws over it, made
// ahead one at a time, each once what it draws with is there (the game's
// start takes the resolve, the menus the others, one a frame): a software
// rasteriser makes a program's code for a state at its first draw in it, and
// a race's first frame would wait for all of it at once. Each draw reaches
// one pixel of the view's targets, which the view then draws whole again
// (BvSceneResources::TargetsDrawnOver), or of the screen's, which the present
// draws over: no pixel the player sees changes.
class BvDrawRehearsal {
public:
    explicit BvDrawRehearsal(BvClientEnvironmentManager& environment);
    BvDrawRehearsal(const BvDrawRehearsal&) = delete;
    BvDrawRehearsal& operator=(const BvDrawRehearsal&) = delete;
    ~BvDrawRehearsal();

    // On OpenGL, once the scene target is made: the resolve and the
    // present's draws, which need nothing else, and the others once the
    // programs are linked and the shadow map is made too.
    bool CanDrawNext();
    // The next draw, when it can be made.
    void Step();
    bool Done() const;
    // The draws made so far, and how many there are in all (known from the first step on).
    int32_t Made() const { return static_cast<int32_t>(m_next); }
    int32_t Draws() const { return static_cast<int32_t>(m_draws.size()); }
    // Its OpenGL objects, while the context is current.
    void Release();

private:
    struct Draw {
        size_t row = 0;
        // The kind of picture it reads (a bit of the source's kinds), 0 for none.
        uint8_t picture = 0;
        // Of the present's (KeScreen::RehearseSceneDraw).
        int32_t presentDraw = 0;
    };
    void Plan();
    // False when it could not draw yet.
    bool Make(const Draw& draw);
    void DrawInPass(const Draw& draw);
    void DrawMesh(const Draw& draw);
    // A picture of the game's of that kind; none when it has none.
    const KeTexture* PictureOf(uint8_t kind) const;
    // The cube batch's picture as an array texture.
    const KeTextureArray& LayersOf(const KeTexture& picture);

    BvClientEnvironmentManager& m_environment;
    std::vector<Draw> m_draws;
    bool m_planned = false;
    size_t m_next = 0;
    KeCubeBatch m_batch;
    std::map<const KeTexture*, std::unique_ptr<KeTextureArray>> m_layers;
};
