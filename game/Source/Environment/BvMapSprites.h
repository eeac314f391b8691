#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class BvBlockSprite;
class BvSpriteSheet;
class KeImage;

// Every picture the block renderer draws a level with: the tile backgrounds,
// one sprite record per kind of tile (pictures at 64, 32 and 16 pixels with
// their textures), the forest tileset and the decoration sheets. A missing or
// unreadable picture halts the program where it is loaded, and so does a sheet
// that holds fewer tiles than the sheet its rows and columns are counted on.
class BvMapSprites {
public:
    BvMapSprites();
    BvMapSprites(const BvMapSprites&) = delete;
    BvMapSprites& operator=(const BvMapSprites&) = delete;
    ~BvMapSprites();

    // The picture of a record for a block size: surface 64 for 64, otherwise
    // the record's picture for that size (3 is the 3D picture); none for others.
    static KeImage* Picture(const BvBlockSprite& sprite, int32_t size);

    void LoadBackgrounds();
    // The records, in their load order; each fire frame is handed to
    // paintFire (its index) right after it is built.
    void LoadRecords(const std::function<void(int32_t)>& paintFire);
    void LoadTileset();
    void LoadDecorations();

    // The backgrounds and every record, each record once.
    void ReleaseRecords();
    // The sheets last: the tileset and decoration records show their tiles.
    void ReleaseSheets();

    // 16 gives the 16-pixel background, 32 the 32-pixel one, anything else the 64-pixel one.
    KeImage* Background(int32_t size) const;
    // BackgroundSurface's rule: 16 gives the 16-pixel background, anything else the 64-pixel one.
    KeImage* BackgroundForSurface(int32_t size) const;

    BvBlockSprite* Finish() const { return m_finish; }
    BvBlockSprite* FireFrame(int32_t frame) const;
    BvBlockSprite* Character() const { return m_character; }
    BvBlockSprite* JumpImpulse() const { return m_jumpImpulse; }
    BvBlockSprite* SpeedUp() const { return m_speedUp; }
    BvBlockSprite* FlipVision() const { return m_flipVision; }
    BvBlockSprite* RedGateKey() const { return m_redGateKey; }
    BvBlockSprite* RedGate() const { return m_redGate; }
    BvBlockSprite* Disco() const { return m_disco; }
    BvBlockSprite* Border() const { return m_border; }
    BvBlockSprite* EditorCursor() const { return m_editorCursor; }
    BvBlockSprite* EditorFlash() const { return m_editorFlash; }
    // Index: solid block code (0 Blank, 1 to 5 the plain blocks, then one per tileset row).
    const std::vector<BvBlockSprite*>& Blocks() const { return m_blocks; }
    // The first six block records (the same records).
    const std::vector<BvBlockSprite*>& PlainBlocks() const { return m_plainBlocks; }
    // Index: decoration tile code - 150.
    const std::vector<BvBlockSprite*>& Decorations() const { return m_decorations; }

private:
    // Hands the record to m_records and gives it back.
    BvBlockSprite* Keep(std::unique_ptr<BvBlockSprite> sprite);

    std::array<std::unique_ptr<KeImage>, 3> m_backgrounds; // 64, 32, 16
    // Every record in load order, which is also the order they are freed in.
    std::vector<std::unique_ptr<BvBlockSprite>> m_records;
    // The records by role, each in m_records; not owned.
    BvBlockSprite* m_finish = nullptr;
    std::array<BvBlockSprite*, 6> m_fire{};
    BvBlockSprite* m_character = nullptr;
    BvBlockSprite* m_jumpImpulse = nullptr;
    BvBlockSprite* m_speedUp = nullptr;
    BvBlockSprite* m_flipVision = nullptr;
    BvBlockSprite* m_redGateKey = nullptr;
    BvBlockSprite* m_redGate = nullptr;
    BvBlockSprite* m_disco = nullptr;
    BvBlockSprite* m_border = nullptr;
    BvBlockSprite* m_editorCursor = nullptr;
    BvBlockSprite* m_editorFlash = nullptr;
    std::vector<BvBlockSprite*> m_blocks;
    std::vector<BvBlockSprite*> m_plainBlocks;
    std::vector<BvBlockSprite*> m_decorations;
    std::array<std::unique_ptr<BvSpriteSheet>, 3> m_tilesets;         // 16, 32, 64
    std::array<std::unique_ptr<BvSpriteSheet>, 3> m_decorationSheets; // 16, 32, 64
};
