#pragma once

#include "Audio/KeMixer.h"
#include "Audio/KeSound.h"
#include "Audio/KeVoice.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

// The mix one output frame and one voice at a time, in the plainest scalar
// form: what every faster form of the mixer must reproduce bit for bit.
class ReferenceMix {
public:
    ReferenceMix(glm::vec3 position, glm::vec3 front, glm::vec3 up)
        : m_position(position), m_right(glm::cross(front, up))
    {
    }

    void Add(const KeVoice& voice) { m_voices.push_back(voice); }
    float Limiter() const { return m_limiter; }

    // One buffer of frames stereo frames, the ended voices removed after it.
    std::vector<int16_t> Mix(int frames)
    {
        std::vector<int16_t> out(2 * static_cast<size_t>(frames), 0);
        for (KeVoice& voice : m_voices) {
            voice.position = MixVoice(out, frames, voice);
        }
        std::erase_if(m_voices, [](KeVoice& voice) { return KeMixer::ReachedEnd(voice); });
        return out;
    }

private:
    // 32.32 fixed point, as the mixer steps its source positions.
    static uint64_t Fixed(double frames)
    {
        const double whole = std::floor(frames);
        return (static_cast<uint64_t>(whole) << 32) + static_cast<uint64_t>(std::ldexp(frames - whole, 32));
    }

    // The source frames from frame on, averaged over terms frames inside the
    // sound; speed 0 (no terms) is silent.
    static void Source(const KeVoice& voice, int64_t frame, int64_t terms, int32_t& left, int32_t& right)
    {
        const std::vector<int16_t>& samples = voice.sound->samples;
        const int64_t count = std::min(terms, static_cast<int64_t>(voice.sound->FrameCount()) - frame);
        const int64_t channels = voice.sound->channels; // a mono sound plays on both
        left = 0;
        right = 0;
        for (int64_t k = 0; k < count; ++k) {
            left += samples[static_cast<size_t>(channels * (frame + k))];
            right += samples[static_cast<size_t>(channels * (frame + k) + channels - 1)];
        }
        if (count > 1) {
            left /= static_cast<int32_t>(count);
            right /= static_cast<int32_t>(count);
        }
        if (voice.positional) {
            left = right = (left + right) >> 1;
        }
    }

    // Calls take(i, left, right) for every output frame i the voice reaches at
    // speed from its position; returns how many it reached.
    template <typename Take>
    static int Walk(const KeVoice& voice, float speed, int frames, Take take)
    {
        const double step = static_cast<double>(voice.sound->sampleRate) / 44100.0;
        const uint64_t end = static_cast<uint64_t>(voice.sound->FrameCount()) << 32;
        const uint64_t advance = Fixed(speed * step);
        const int64_t terms = static_cast<int64_t>(std::ceil(speed));
        uint64_t at = Fixed(voice.position * step);
        int i = 0;
        for (; i < frames; ++i, at += advance) {
            if (at >= end) {
                if (!voice.loop) {
                    break;
                }
                at %= end;
            }
            int32_t left = 0;
            int32_t right = 0;
            Source(voice, static_cast<int64_t>(at >> 32), terms, left, right);
            take(i, left, right);
        }
        return i;
    }

    double MixVoice(std::vector<int16_t>& out, int frames, const KeVoice& voice)
    {
        float gains[2] = {1.0f, 1.0f};
        if (voice.positional) {
            const glm::vec3 toSource = glm::vec3(voice.x, voice.y, voice.z) - m_position;
            const float side =
                glm::length(toSource) > 0.0f ? glm::dot(glm::normalize(m_right), glm::normalize(toSource)) : 0.0f;
            gains[0] = 0.5f - 0.5f * side;
            gains[1] = 0.5f + 0.5f * side;
        }
        // A master volume of 1 leaves the voice's volume as it is.
        const float amplitude[2] = {voice.volume * gains[0], voice.volume * gains[1]};
        // + 0.5 truncated toward zero, as the mixer rounds.
        auto scaled = [&](int32_t sample, int channel) {
            // NOLINTNEXTLINE(bugprone-incorrect-roundings)
            return static_cast<int32_t>(static_cast<float>(sample) * amplitude[channel] + 0.5f);
        };
        float peak = 1.0f;
        Walk(voice, 1.0f, frames, [&](int i, int32_t left, int32_t right) {
            peak = std::max(peak, std::abs(scaled(left, 0) + out[2 * i]) / 32767.0f);
            peak = std::max(peak, std::abs(scaled(right, 1) + out[2 * i + 1]) / 32767.0f);
        });
        if (m_limiter > peak) {
            peak = std::max(m_limiter - 0.01f, peak);
        }
        const float divisor = std::max(1.0f, peak);
        auto store = [&](int16_t& sample, int32_t sum) {
            sample = static_cast<int16_t>(
                std::clamp(static_cast<int32_t>(static_cast<float>(sum) / divisor), -32768, 32767));
        };
        const int mixed = Walk(voice, voice.speed, frames, [&](int i, int32_t left, int32_t right) {
            store(out[2 * i], scaled(left, 0) + out[2 * i]);
            store(out[2 * i + 1], scaled(right, 1) + out[2 * i + 1]);
        });
        m_limiter = divisor;
        return voice.position + static_cast<double>(static_cast<float>(mixed) * voice.speed);
    }

    glm::vec3 m_position;
    glm::vec3 m_right;
    std::vector<KeVoice> m_voices;
    float m_limiter = 1.0f;
};
