#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

struct KeSound;
struct KeVoice;

// Adds voices into 44100 Hz stereo 16-bit buffers: volume, speed, the pan of a
// positional voice by the listener, and the peak limiter that scales a mix
// down instead of clipping it. Called by the audio manager under its voice lock.
class KeMixer {
public:
    explicit KeMixer(std::string errorSuffix);

    // Only the direction of front × up (the listener's right) matters.
    void SetListener(const glm::vec3& position, const glm::vec3& front, const glm::vec3& up);
    void SetMasterVolume(float volume) { m_masterVolume = volume; }
    // The divisor of the last voice mixed, at least 1.
    float Limiter() const { return m_limiter; }

    // Adds the voice into out (frames stereo frames) from its position and
    // returns its new position.
    double MixVoice(int16_t* out, int frames, const KeVoice& voice);

    // True when a voice has played its last frame. A looping voice is wound back
    // by whole lengths of its sound instead, so it plays on without a seam.
    static bool ReachedEnd(KeVoice& voice);

private:
    struct Gains {
        float left;
        float right;
    };

    Gains PanGains(const KeVoice& voice) const;

    std::string m_errorSuffix;
    // The voice's source samples per output frame (one or two, interleaved),
    // for the mix and (when they differ) for the peak measure; averages and
    // mono mixes of 16-bit samples stay within 16 bits. Kept, so mixing
    // allocates nothing.
    std::vector<int16_t> m_mixSamples;
    std::vector<int16_t> m_peakSamples;
    float m_limiter = 1.0f;
    float m_masterVolume = 1.0f;
    glm::vec3 m_listenerPosition{0.0f, 0.0f, 0.0f};
    glm::vec3 m_listenerFront{0.0f, 0.0f, 1.0f};
    glm::vec3 m_listenerUp{0.0f, -1.0f, 0.0f};
};
