#include "Audio/KeMixer.h"

#include "App/KeMessageBox.h"
#include "Audio/KeSound.h"
#include "Audio/KeVoice.h"
#include "Platform/AudioDevice.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Source frames per output frame.
double FrameStep(const KeSound& sound)
{
    return static_cast<double>(sound.sampleRate) / platform::kAudioFrameRate;
}

// The source frame under an output position; past the end a looping voice
// wraps by whole frames, any other gives -1.
int64_t SourceFrame(double position, double step, int64_t frames, bool loop)
{
    int64_t frame = static_cast<int64_t>(position * step);
    if (frame >= frames) {
        if (!loop) {
            return -1;
        }
        frame %= frames;
    }
    return frame;
}

// x + 0.5 truncated toward zero, as every mixed sample is rounded.
int32_t Scaled(int32_t sample, float amplitude)
{
    return static_cast<int32_t>(static_cast<float>(sample) * amplitude + 0.5f);
}

int16_t Saturated(float value)
{
    const int32_t whole = static_cast<int32_t>(value);
    return static_cast<int16_t>(std::clamp(whole, -32768, 32767));
}

} // namespace

KeMixer::KeMixer(std::string errorSuffix) : m_errorSuffix(std::move(errorSuffix)) {}

void KeMixer::SetListener(const glm::vec3& position, const glm::vec3& front, const glm::vec3& up)
{
    m_listenerPosition = position;
    m_listenerFront = front;
    m_listenerUp = up;
}

KeMixer::Gains KeMixer::PanGains(const KeVoice& voice) const
{
    if (!voice.positional) {
        return {1.0f, 1.0f};
    }
    const glm::vec3 toSource = glm::vec3(voice.x, voice.y, voice.z) - m_listenerPosition;
    const glm::vec3 right = glm::cross(m_listenerFront, m_listenerUp);
    float side = 0.0f; // a source on the listener has no direction: both halves
    if (glm::length(toSource) > 0.0f && glm::length(right) > 0.0f) {
        side = glm::dot(glm::normalize(right), glm::normalize(toSource));
    }
    return {0.5f - 0.5f * side, 0.5f + 0.5f * side};
}

// The loudest sample this voice would leave in out, relative to full scale,
// at least 1. It looks at the unscaled positions, so it can underestimate a
// sped-up voice; the mix pass saturates what it misses.
float KeMixer::Peak(const int16_t* out, int frames, const KeVoice& voice, Gains amplitude) const
{
    const KeSound& sound = *voice.sound;
    const int16_t* samples = sound.samples.data();
    const int64_t sourceFrames = static_cast<int64_t>(sound.FrameCount());
    const double step = FrameStep(sound);
    int32_t loudest = 32767;
    for (int i = 0; i < frames; ++i) {
        const int64_t frame = SourceFrame(i + voice.position, step, sourceFrames, voice.loop);
        if (frame < 0) {
            break;
        }
        int32_t left = samples[2 * frame];
        int32_t right = samples[2 * frame + 1];
        if (voice.positional) {
            left = right = (left + right) >> 1;
        }
        loudest = std::max(loudest, std::abs(Scaled(left, amplitude.left) + out[2 * i]));
        loudest = std::max(loudest, std::abs(Scaled(right, amplitude.right) + out[2 * i + 1]));
    }
    return static_cast<float>(loudest) / 32767.0f;
}

// Returns the position after the last frame mixed.
double KeMixer::MixPass(int16_t* out, int frames, const KeVoice& voice, Gains amplitude, float divisor) const
{
    const KeSound& sound = *voice.sound;
    const int16_t* samples = sound.samples.data();
    const int64_t sourceFrames = static_cast<int64_t>(sound.FrameCount());
    const double step = FrameStep(sound);
    const float speed = voice.speed;
    double position = voice.position;
    for (int i = 0; i < frames; ++i, position += speed) {
        const int64_t frame = SourceFrame(position, step, sourceFrames, voice.loop);
        if (frame < 0) {
            break;
        }
        // Faster than 1: the frames skipped over are averaged in.
        int32_t left = 0;
        int32_t right = 0;
        int32_t count = 0;
        for (int64_t k = 0; k < speed && frame + k < sourceFrames; ++k, ++count) {
            left += samples[2 * (frame + k)];
            right += samples[2 * (frame + k) + 1];
        }
        if (count > 1) {
            left /= count;
            right /= count;
        }
        if (voice.positional) {
            left = right = (left + right) >> 1;
        }
        out[2 * i] = Saturated(static_cast<float>(Scaled(left, amplitude.left) + out[2 * i]) / divisor);
        out[2 * i + 1] = Saturated(static_cast<float>(Scaled(right, amplitude.right) + out[2 * i + 1]) / divisor);
    }
    return position;
}

double KeMixer::MixVoice(int16_t* out, int frames, const KeVoice& voice)
{
    if (voice.sound == nullptr) {
        KeMessageBox("Error: Audio Manager failed to mix buffers", "The input buffer is empty." + m_errorSuffix,
                     KeMessageBox::Fatal);
    }
    if (voice.sound->FrameCount() == 0) {
        return voice.position;
    }
    const Gains pan = PanGains(voice);
    const float volume = m_masterVolume * voice.volume;
    const Gains amplitude{volume * pan.left, volume * pan.right};
    float divisor = Peak(out, frames, voice, amplitude);
    // The divisor rises at once to this voice's peak and falls by at most 0.01
    // per voice mixed.
    if (m_limiter > divisor) {
        divisor = std::max(m_limiter - 0.01f, divisor);
    }
    divisor = std::max(1.0f, divisor);
    const double position = MixPass(out, frames, voice, amplitude, divisor);
    m_limiter = divisor;
    return std::floor(position);
}

bool KeMixer::ReachedEnd(KeVoice& voice)
{
    const int64_t sourceFrames = static_cast<int64_t>(voice.sound->FrameCount());
    const double step = FrameStep(*voice.sound);
    const int64_t frame = static_cast<int64_t>(voice.position * step);
    if (frame < sourceFrames) {
        return false;
    }
    if (!voice.loop || sourceFrames == 0) {
        return true;
    }
    // Back by whole lengths, to the frame the mix pass went on with.
    const int64_t lengths = frame / sourceFrames;
    voice.position = std::max(0.0, voice.position - static_cast<double>(lengths * sourceFrames) / step);
    return false;
}
