#pragma once

#include "Core/BvMenuDevices.h"
#include "Core/BvMenuScreen.h"

#include <cstdint>
#include <memory>

class BvGameLinks;
class KeImage;
class KeText;

// The first screen: the logo in the middle and a line of text fading in and
// out below it, until Space, Return, keypad Enter or a click, or six seconds
// after it was built; then the main menu.
class BvSplashScreen : public BvMenuScreen {
public:
    static constexpr uint64_t kTimeoutMs = 6000;

    BvSplashScreen(BvGameLinks* game, const BvMenuDevices& devices);
    BvSplashScreen(const BvSplashScreen&) = delete;
    BvSplashScreen& operator=(const BvSplashScreen&) = delete;
    ~BvSplashScreen();

    void Init();
    void Run() override;
    void Update();

    const KeText& Text() const { return *m_text; }

private:
    BvGameLinks* m_game;
    BvMenuDevices m_devices;
    std::unique_ptr<KeImage> m_logo;
    uint64_t m_startTime = 0;
    float m_logoX = 0.0f;
    float m_logoY = 0.0f;
    std::unique_ptr<KeText> m_text;
    std::unique_ptr<KeText> m_textShadow;
    float m_textX = 0.0f;
    float m_textY = 0.0f;
};
