#include "Audio/KeMixer.h"

#include "App/KeFatalHalt.h"
#include "Audio/KeSound.h"
#include "Audio/KeVoice.h"
#include "Platform/AudioDevice.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Each voice is mixed in two steps: a scalar walk over its sound gathers the
// source samples under every output frame, then the arithmetic runs over them
// several samples at a time.

namespace {

// Source frames per output frame.
double FrameStep(const KeSound& sound)
{
    return static_cast<double>(sound.sampleRate) / platform::kAudioFrameRate;
}

struct Walk {
    const int16_t* samples;
    int64_t sourceFrames;
    double step;
    bool loop;
    bool positional;
};

Walk WalkOf(const KeVoice& voice)
{
    const KeSound& sound = *voice.sound;
    return {sound.samples.data(), static_cast<int64_t>(sound.FrameCount()), FrameStep(sound), voice.loop,
            voice.positional};
}

// How many source frames one output frame averages: faster than 1, the frames
// skipped over are averaged in (k < speed for whole k >= 0 means k below speed
// rounded up), as many as lie inside the sound.
enum class Terms { None, One, Two, Many };

// The stereo frame at frame, the way kind takes it, into to[0] and to[1].
template <Terms kind>
void SourceAt(const Walk& walk, int64_t frame, int64_t terms, int16_t* to)
{
    const int16_t* at = walk.samples + 2 * frame;
    if constexpr (kind == Terms::One) {
        std::memcpy(to, at, 2 * sizeof(int16_t)); // one 32-bit move
    } else if constexpr (kind == Terms::Two) {    // the hurry speeds
        // The last frame is averaged with itself: it stays as it is.
        const int64_t step = frame + 1 < walk.sourceFrames ? 2 : 0;
        to[0] = static_cast<int16_t>((at[0] + at[step]) / 2);
        to[1] = static_cast<int16_t>((at[1] + at[step + 1]) / 2);
    } else if constexpr (kind == Terms::Many) {
        const int64_t count = std::min(terms, walk.sourceFrames - frame);
        int32_t left = 0;
        int32_t right = 0;
        for (int64_t k = 0; k < count; ++k) {
            left += at[2 * k];
            right += at[2 * k + 1];
        }
        if (count > 1) {
            left /= static_cast<int32_t>(count);
            right /= static_cast<int32_t>(count);
        }
        to[0] = static_cast<int16_t>(left);
        to[1] = static_cast<int16_t>(right);
    } else {
        to[0] = 0; // speed 0 is silent
        to[1] = 0;
    }
}

// Source positions as 32.32 fixed point: stepping is one integer add per frame.
// Every buffer starts again from the voice's double position, so nothing
// drifts; the game's rates and speeds are exact in it.
constexpr int kFixedShift = 32;

uint64_t ToFixed(double frames)
{
    const double whole = std::floor(frames);
    const double fraction = std::ldexp(frames - whole, kFixedShift);
    return (static_cast<uint64_t>(whole) << kFixedShift) + static_cast<uint64_t>(fraction);
}

// Gathers the source samples of frames output frames from position on, moving
// by speed per frame. Returns how many come before a non-looping voice's end;
// position is left on the first frame not gathered. What is fixed for the
// whole voice is decided once, outside the loop.
template <Terms kind>
int GatherFrames(const Walk& walk, double speed, int64_t terms, int frames, double& position, int16_t* gathered)
{
    const uint64_t end = static_cast<uint64_t>(walk.sourceFrames) << kFixedShift;
    const uint64_t step = ToFixed(speed * walk.step);
    uint64_t at = ToFixed(position * walk.step);
    int i = 0;
    while (i < frames) {
        if (at >= end) {
            if (!walk.loop) {
                break;
            }
            at %= end; // a loop wraps by whole frames
        }
        // Exactly the frames before the end (or the wrap), so the loop below
        // tests nothing per frame.
        const uint64_t before = step == 0 ? UINT64_MAX : (end - at + step - 1) / step;
        const int run = static_cast<int>(std::min<uint64_t>(before, static_cast<uint64_t>(frames - i)));
        for (int k = i; k < i + run; ++k, at += step) {
            SourceAt<kind>(walk, static_cast<int64_t>(at >> kFixedShift), terms, gathered + 2 * k);
        }
        i += run;
    }
    position += i * speed;
    return i;
}

// One source frame per output frame (a 44100 Hz sound at speed 1): the frames
// follow each other from the whole part of position, so they are copied in
// runs up to the sound's end, wrapping there for a loop.
int GatherConsecutive(const Walk& walk, int frames, double& position, int16_t* gathered)
{
    int64_t frame = static_cast<int64_t>(position);
    int i = 0;
    while (i < frames) {
        if (frame >= walk.sourceFrames) {
            if (!walk.loop) {
                break;
            }
            frame %= walk.sourceFrames;
        }
        const int run = static_cast<int>(std::min<int64_t>(frames - i, walk.sourceFrames - frame));
        std::memcpy(gathered + 2 * i, walk.samples + 2 * frame, static_cast<size_t>(run) * 2 * sizeof(int16_t));
        i += run;
        frame += run;
    }
    position += i;
    return i;
}

// A positional voice is mixed as mono: both halves of each gathered frame
// become (left + right) >> 1.
void MixToMono(int16_t* gathered, int frames)
{
    int k = 0;
#if defined(__SSE2__)
    const __m128i ones = _mm_set1_epi16(1);
    for (; k + 4 <= frames; k += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(gathered + 2 * k);
        // Left + right of four frames as 32-bit sums, halved, then doubled up.
        const __m128i mono = _mm_srai_epi32(_mm_madd_epi16(_mm_loadu_si128(at), ones), 1);
        const __m128i packed = _mm_packs_epi32(mono, mono);
        _mm_storeu_si128(at, _mm_unpacklo_epi16(packed, packed));
    }
#endif
    for (; k < frames; ++k) {
        const auto mono = static_cast<int16_t>((gathered[2 * k] + gathered[2 * k + 1]) >> 1);
        gathered[2 * k] = mono;
        gathered[2 * k + 1] = mono;
    }
}

int GatherAtSpeed(const Walk& walk, float speed, int frames, double& position, int16_t* gathered)
{
    if (speed == 1.0f && walk.step == 1.0) {
        return GatherConsecutive(walk, frames, position, gathered);
    }
    const int64_t terms = static_cast<int64_t>(std::ceil(speed));
    switch (terms) {
    case 0: return GatherFrames<Terms::None>(walk, speed, terms, frames, position, gathered);
    case 1: return GatherFrames<Terms::One>(walk, speed, terms, frames, position, gathered);
    case 2: return GatherFrames<Terms::Two>(walk, speed, terms, frames, position, gathered);
    default: return GatherFrames<Terms::Many>(walk, speed, terms, frames, position, gathered);
    }
}

// The samples the mix adds: at output frame i the position is p0 + i × speed.
int GatherMix(const Walk& walk, float speed, int frames, double& position, int16_t* gathered)
{
    const int gatheredFrames = GatherAtSpeed(walk, speed, frames, position, gathered);
    if (walk.positional) {
        MixToMono(gathered, gatheredFrames);
    }
    return gatheredFrames;
}

// The samples the limiter measures: one frame at p0 + i, whatever the speed,
// so it can underestimate a sped-up voice; the mix saturates what it misses.
int GatherPeak(const Walk& walk, int frames, double start, int16_t* gathered)
{
    return GatherMix(walk, 1.0f, frames, start, gathered);
}

// x + 0.5 truncated toward zero, as every mixed sample is rounded.
inline int32_t Scaled(int32_t sample, float amplitude)
{
    return static_cast<int32_t>(static_cast<float>(sample) * amplitude + 0.5f); // NOLINT(bugprone-incorrect-roundings)
}

#if defined(__SSE2__)
// Eight samples (four frames) at a time with the very operations of the scalar
// code: SSE2 is part of every x86-64 processor.
constexpr int kLanes = 8;

struct Eight {
    __m128 low;
    __m128 high;
};

// Scaled gathered samples plus what out holds, as floats (exact: whole numbers
// far below 2^24).
inline Eight Sums8(const int16_t* gathered, const int16_t* out, __m128 amplitude)
{
    const __m128 half = _mm_set1_ps(0.5f);
    // Sign-extended to 32 bits: each sample into the high half, shifted down.
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gathered));
    const __m128i lowIn = _mm_srai_epi32(_mm_unpacklo_epi16(in, in), 16);
    const __m128i highIn = _mm_srai_epi32(_mm_unpackhi_epi16(in, in), 16);
    const __m128i scaledLow = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(lowIn), amplitude), half));
    const __m128i scaledHigh = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(highIn), amplitude), half));
    const __m128i held = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    const __m128i heldLow = _mm_srai_epi32(_mm_unpacklo_epi16(held, held), 16);
    const __m128i heldHigh = _mm_srai_epi32(_mm_unpackhi_epi16(held, held), 16);
    return {_mm_cvtepi32_ps(_mm_add_epi32(scaledLow, heldLow)), _mm_cvtepi32_ps(_mm_add_epi32(scaledHigh, heldHigh))};
}
#else
constexpr int kLanes = 1; // the scalar loops below do everything
#endif

// At least 1: the peak of this voice's contribution relative to full scale.
float Peak(const int16_t* gathered, int frames, const float* amplitude, const int16_t* out)
{
    const int count = 2 * frames;
    const int whole = count - count % kLanes;
    float loudest = 32767.0f;
#if defined(__SSE2__)
    const __m128 amplitude4 = _mm_setr_ps(amplitude[0], amplitude[1], amplitude[0], amplitude[1]);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    // Two running maxima, so neither waits on the other.
    __m128 loudestLow = _mm_set1_ps(loudest);
    __m128 loudestHigh = loudestLow;
    for (int k = 0; k < whole; k += kLanes) {
        const Eight sums = Sums8(gathered + k, out + k, amplitude4);
        loudestLow = _mm_max_ps(loudestLow, _mm_and_ps(sums.low, magnitude));
        loudestHigh = _mm_max_ps(loudestHigh, _mm_and_ps(sums.high, magnitude));
    }
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, _mm_max_ps(loudestLow, loudestHigh));
    loudest = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
#endif
    for (int k = whole; k < count; ++k) {
        loudest = std::max(loudest, static_cast<float>(std::abs(Scaled(gathered[k], amplitude[k & 1]) + out[k])));
    }
    return loudest / 32767.0f;
}

// Adds the gathered samples into out and divides the sums by the divisor,
// saturating what still lies outside 16 bits.
void MixInto(const int16_t* gathered, int frames, const float* amplitude, int16_t* out, float divisor)
{
    const int count = 2 * frames;
    const int whole = count - count % kLanes;
#if defined(__SSE2__)
    const __m128 amplitude4 = _mm_setr_ps(amplitude[0], amplitude[1], amplitude[0], amplitude[1]);
    const __m128 divisor4 = _mm_set1_ps(divisor);
    for (int k = 0; k < whole; k += kLanes) {
        Eight sums = Sums8(gathered + k, out + k, amplitude4);
        if (divisor != 1.0f) { // dividing by 1 changes nothing
            sums.low = _mm_div_ps(sums.low, divisor4);
            sums.high = _mm_div_ps(sums.high, divisor4);
        }
        // Truncated, then packed to 16 bits with saturation.
        const __m128i packed = _mm_packs_epi32(_mm_cvttps_epi32(sums.low), _mm_cvttps_epi32(sums.high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), packed);
    }
#endif
    for (int k = whole; k < count; ++k) {
        const float sum = static_cast<float>(Scaled(gathered[k], amplitude[k & 1]) + out[k]) / divisor;
        out[k] = static_cast<int16_t>(std::clamp(static_cast<int32_t>(sum), -32768, 32767));
    }
}

} // namespace

KeMixer::KeMixer(std::string errorSuffix)
    : m_errorSuffix(std::move(errorSuffix)), m_mixSamples(2 * platform::kAudioBufferFrames),
      m_peakSamples(2 * platform::kAudioBufferFrames)
{
}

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

double KeMixer::MixVoice(int16_t* out, int frames, const KeVoice& voice)
{
    if (voice.sound == nullptr) {
        KeFatalHalt("Error: Audio Manager failed to mix buffers", "The input buffer is empty." + m_errorSuffix);
    }
    if (voice.sound->FrameCount() == 0 || frames <= 0) {
        return voice.position;
    }
    if (m_mixSamples.size() < 2 * static_cast<size_t>(frames)) { // only for a device with larger buffers
        m_mixSamples.resize(2 * static_cast<size_t>(frames));
        m_peakSamples.resize(2 * static_cast<size_t>(frames));
    }
    const Gains pan = PanGains(voice);
    const float volume = m_masterVolume * voice.volume;
    const float amplitude[2] = {volume * pan.left, volume * pan.right};
    const Walk walk = WalkOf(voice);

    double position = voice.position;
    const int mixed = GatherMix(walk, voice.speed, frames, position, m_mixSamples.data());
    // At speed 1 the limiter measures exactly the samples the mix adds.
    const bool samePositions = voice.speed == 1.0f;
    const int measured = samePositions ? mixed : GatherPeak(walk, frames, voice.position, m_peakSamples.data());
    const int16_t* measuredSamples = samePositions ? m_mixSamples.data() : m_peakSamples.data();
    float divisor = Peak(measuredSamples, measured, amplitude, out);
    // The divisor rises at once to this voice's peak and falls by at most 0.01
    // per voice mixed.
    if (m_limiter > divisor) {
        divisor = std::max(m_limiter - 0.01f, divisor);
    }
    divisor = std::max(1.0f, divisor);
    MixInto(m_mixSamples.data(), mixed, amplitude, out, divisor);
    m_limiter = divisor;
    // Kept with its fraction: floored, a voice slower than one source frame per
    // output frame could be put back before its end at every buffer.
    return position;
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
