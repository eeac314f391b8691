#include "Audio/KeMixer.h"

#include "App/KeFatalHalt.h"
#include "Audio/KeMixKernels.h"
#include "Audio/KeSound.h"
#include "Audio/KeVoice.h"
#include "Platform/AudioDevice.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Each voice is mixed in two steps: a walk over its sound gathers the source
// samples under every output frame, four frames at a time where it can, then
// the arithmetic runs over the whole buffer in vector loops. A voice heard
// the same on both channels (a mono sound, or a voice mixed to mono by its
// position) is gathered one sample a frame, else two.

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
    bool mono; // one sample a frame, played on both channels
};

Walk WalkOf(const KeVoice& voice)
{
    const KeSound& sound = *voice.sound;
    return {sound.samples.data(), static_cast<int64_t>(sound.FrameCount()),
            FrameStep(sound),     voice.loop,
            voice.positional,     sound.channels == 1};
}

// How many source frames one output frame averages: faster than 1, the frames
// skipped over are averaged in (k < speed for whole k >= 0 means k below speed
// rounded up), as many as lie inside the sound.
enum class Terms { None, One, Two, Many };

// The frame at frame, the way kind takes it, into to[0] and (for stereo)
// to[1]; a sound of channels samples a frame, the right one channels - 1
// after the left.
template <Terms kind, int channels>
void SourceAt(const Walk& walk, int64_t frame, int64_t terms, int16_t* to)
{
    constexpr int right = channels - 1;
    const int16_t* at = walk.samples + channels * frame;
    int16_t both[2] = {0, 0}; // speed 0 is silent
    if constexpr (kind == Terms::One) {
        both[0] = at[0];
        both[1] = at[right];
    } else if constexpr (kind == Terms::Two) { // the hurry speeds
        // The last frame is averaged with itself: it stays as it is.
        const int64_t step = frame + 1 < walk.sourceFrames ? channels : 0;
        both[0] = static_cast<int16_t>((at[0] + at[step]) / 2);
        both[1] = static_cast<int16_t>((at[right] + at[step + right]) / 2);
    } else if constexpr (kind == Terms::Many) {
        const int64_t count = std::min(terms, walk.sourceFrames - frame);
        int32_t left = 0;
        int32_t right = 0;
        for (int64_t k = 0; k < count; ++k) {
            left += at[channels * k];
            right += at[channels * k + channels - 1];
        }
        if (count > 1) {
            left /= static_cast<int32_t>(count);
            right /= static_cast<int32_t>(count);
        }
        both[0] = static_cast<int16_t>(left);
        both[1] = static_cast<int16_t>(right);
    }
    std::copy_n(both, channels, to);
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

// How many steps from at stay below limit (all of them for a step of 0).
uint64_t FramesBefore(uint64_t limit, uint64_t at, uint64_t step)
{
    if (at >= limit) {
        return 0;
    }
    return step == 0 ? UINT64_MAX : (limit - at + step - 1) / step;
}

#if defined(__SSE2__)
// The four frames at at, at + step, ... taken as kind takes them, into
// 4 × channels samples. SSE2 is part of every x86-64 processor.
template <Terms kind, int channels>
void GatherFour(const int16_t* samples, uint64_t at, uint64_t step, int16_t* to)
{
    const auto frame = [samples, at, step](int n) { return samples + channels * ((at + n * step) >> kFixedShift); };
    // The bytes at frame n: one frame (kind One) or it and the next (Two).
    auto load = [&frame](int n) {
        constexpr size_t bytes = (kind == Terms::One ? 1 : 2) * channels * sizeof(int16_t);
        if constexpr (bytes == 8) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(frame(n)));
        } else {
            int32_t word = 0;
            std::memcpy(&word, frame(n), bytes);
            return _mm_cvtsi32_si128(word);
        }
    };
    // Sums of pairs of 16-bit samples, halved toward zero as the integer
    // division does.
    auto halved = [](__m128i pairs) {
        const __m128i sums = _mm_madd_epi16(pairs, _mm_set1_epi16(1));
        return _mm_srai_epi32(_mm_add_epi32(sums, _mm_srli_epi32(sums, 31)), 1);
    };
    if constexpr (kind == Terms::One && channels == 2) {
        const __m128i four =
            _mm_unpacklo_epi64(_mm_unpacklo_epi32(load(0), load(1)), _mm_unpacklo_epi32(load(2), load(3)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), four);
    } else if constexpr (kind == Terms::One) {
        const __m128i four =
            _mm_unpacklo_epi32(_mm_unpacklo_epi16(load(0), load(1)), _mm_unpacklo_epi16(load(2), load(3)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to), four);
    } else if constexpr (channels == 2) {
        // Each frame with the one after it (left, right, left', right'),
        // reordered to left, left', right, right' and added pairwise.
        auto two = [&](int n) {
            const __m128i both = _mm_unpacklo_epi64(load(n), load(n + 1));
            return halved(
                _mm_shufflehi_epi16(_mm_shufflelo_epi16(both, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0)));
        };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_packs_epi32(two(0), two(2)));
    } else {
        // Each sample with the one after it, averaged.
        const __m128i pairs =
            _mm_unpacklo_epi64(_mm_unpacklo_epi32(load(0), load(1)), _mm_unpacklo_epi32(load(2), load(3)));
        const __m128i averages = halved(pairs);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packs_epi32(averages, averages));
    }
}
#endif

// Gathers the source samples of frames output frames from position on, moving
// by speed per frame. Returns how many come before a non-looping voice's end;
// position is left on the first frame not gathered. What is fixed for the
// whole voice is decided once, outside the loop.
template <Terms kind, int channels>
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
        const int run =
            static_cast<int>(std::min<uint64_t>(FramesBefore(end, at, step), static_cast<uint64_t>(frames - i)));
        int k = i;
#if defined(__SSE2__)
        if constexpr (kind == Terms::One || kind == Terms::Two) {
            // Two reads the frame after each one: the last frame is left to
            // the scalar step, which averages it with itself.
            const uint64_t last = end - (kind == Terms::Two ? uint64_t{1} << kFixedShift : 0);
            const int wide =
                static_cast<int>(std::min<uint64_t>(FramesBefore(last, at, step), static_cast<uint64_t>(run)));
            if (const auto gather = mixkernels::Current().gather) {
                const int blocks = gather(walk.samples, channels, kind == Terms::Two ? 2 : 1, at, step, wide,
                                          walk.sourceFrames, gathered + channels * k);
                k += blocks;
                at += static_cast<uint64_t>(blocks) * step;
            }
            for (; k + 4 <= i + wide; k += 4, at += 4 * step) {
                GatherFour<kind, channels>(walk.samples, at, step, gathered + channels * k);
            }
        }
#endif
        for (; k < i + run; ++k, at += step) {
            SourceAt<kind, channels>(walk, static_cast<int64_t>(at >> kFixedShift), terms, gathered + channels * k);
        }
        i += run;
    }
    position += i * speed;
    return i;
}

// A voice's source frames under the output frames: where they lie, one or
// two samples a frame as the sound has them, and how many come before a
// non-looping voice's end.
struct Gathered {
    const int16_t* samples;
    int frames;
};

// One source frame per output frame (a 44100 Hz sound at speed 1): the frames
// follow each other from the whole part of position. Inside the sound the mix
// reads them where they lie; a loop that wraps within the buffer is copied
// into buffer in runs up to the sound's end.
Gathered Consecutive(const Walk& walk, int frames, double& position, int16_t* buffer)
{
    const int channels = walk.mono ? 1 : 2;
    int64_t frame = static_cast<int64_t>(position);
    if (frame >= walk.sourceFrames) {
        if (!walk.loop) {
            return {walk.samples, 0};
        }
        frame %= walk.sourceFrames;
    }
    if (!walk.loop || walk.sourceFrames - frame >= frames) {
        const int run = static_cast<int>(std::min<int64_t>(frames, walk.sourceFrames - frame));
        position += run;
        return {walk.samples + channels * frame, run};
    }
    int i = 0;
    while (i < frames) {
        frame %= walk.sourceFrames;
        const int run = static_cast<int>(std::min<int64_t>(frames - i, walk.sourceFrames - frame));
        std::memcpy(buffer + channels * i, walk.samples + channels * frame,
                    static_cast<size_t>(run) * channels * sizeof(int16_t));
        i += run;
        frame += run;
    }
    position += i;
    return {buffer, i};
}

template <int channels>
int GatherByTerms(const Walk& walk, float speed, int64_t terms, int frames, double& position, int16_t* gathered)
{
    switch (terms) {
    case 0: return GatherFrames<Terms::None, channels>(walk, speed, terms, frames, position, gathered);
    case 1: return GatherFrames<Terms::One, channels>(walk, speed, terms, frames, position, gathered);
    case 2: return GatherFrames<Terms::Two, channels>(walk, speed, terms, frames, position, gathered);
    default: return GatherFrames<Terms::Many, channels>(walk, speed, terms, frames, position, gathered);
    }
}

// The samples the mix adds: at output frame i the position is p0 + i × speed;
// position is left on the first frame not taken. The limiter measures one
// frame at p0 + i whatever the speed (speed 1 from the voice's position), so
// it can underestimate a sped-up voice; the mix saturates what it misses.
Gathered GatherAtSpeed(const Walk& walk, float speed, int frames, double& position, int16_t* buffer)
{
    if (speed == 1.0f && walk.step == 1.0) {
        return Consecutive(walk, frames, position, buffer);
    }
    const int64_t terms = static_cast<int64_t>(std::ceil(speed));
    return {buffer, walk.mono ? GatherByTerms<1>(walk, speed, terms, frames, position, buffer)
                              : GatherByTerms<2>(walk, speed, terms, frames, position, buffer)};
}

mixkernels::Layout LayoutOf(const Walk& walk)
{
    if (walk.mono) {
        return mixkernels::Layout::Mono;
    }
    return walk.positional ? mixkernels::Layout::StereoAsMono : mixkernels::Layout::Stereo;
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
    const Gathered mix = GatherAtSpeed(walk, voice.speed, frames, position, m_mixSamples.data());
    // At speed 1 the limiter measures exactly the samples the mix adds.
    const mixkernels::Width& kernels = mixkernels::Current();
    const mixkernels::Layout layout = LayoutOf(walk);
    int32_t loudest = 0;
    if (voice.speed != 1.0f) {
        double start = voice.position;
        const Gathered measured = GatherAtSpeed(walk, 1.0f, frames, start, m_peakSamples.data());
        loudest = kernels.peak(measured.samples, layout, out, measured.frames, amplitude);
    } else {
        loudest = kernels.peak(mix.samples, layout, out, mix.frames, amplitude);
    }
    // At least 1: the peak of this voice's contribution relative to full scale.
    float divisor = static_cast<float>(std::max(loudest, 32767)) / 32767.0f;
    // The divisor rises at once to this voice's peak and falls by at most 0.01
    // per voice mixed.
    if (m_limiter > divisor) {
        divisor = std::max(m_limiter - 0.01f, divisor);
    }
    divisor = std::max(1.0f, divisor);
    kernels.mixInto(mix.samples, layout, mix.frames, amplitude, divisor, out);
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
