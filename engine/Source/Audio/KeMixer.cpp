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
// the arithmetic runs over the whole buffer in vectorised loops.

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

// The frame at frame, the way kind takes it, into to[0] and to[1]; a sound
// of channels samples a frame, the right one channels - 1 after the left.
template <Terms kind, int channels>
void SourceAt(const Walk& walk, int64_t frame, int64_t terms, int16_t* to)
{
    constexpr int right = channels - 1;
    const int16_t* at = walk.samples + channels * frame;
    if constexpr (kind == Terms::One) {
        to[0] = at[0];
        to[1] = at[right];
    } else if constexpr (kind == Terms::Two) { // the hurry speeds
        // The last frame is averaged with itself: it stays as it is.
        const int64_t step = frame + 1 < walk.sourceFrames ? channels : 0;
        to[0] = static_cast<int16_t>((at[0] + at[step]) / 2);
        to[1] = static_cast<int16_t>((at[right] + at[step + right]) / 2);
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

// How many steps from at stay below limit (all of them for a step of 0).
uint64_t FramesBefore(uint64_t limit, uint64_t at, uint64_t step)
{
    if (at >= limit) {
        return 0;
    }
    return step == 0 ? UINT64_MAX : (limit - at + step - 1) / step;
}

#if defined(__SSE2__)
// The four frames at at, at + step, ... taken as kind takes them, into eight
// samples. SSE2 is part of every x86-64 processor.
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
    __m128i four;
    if constexpr (kind == Terms::One && channels == 2) {
        four = _mm_unpacklo_epi64(_mm_unpacklo_epi32(load(0), load(1)), _mm_unpacklo_epi32(load(2), load(3)));
    } else if constexpr (kind == Terms::One) {
        // Each sample twice.
        const __m128i samples4 =
            _mm_unpacklo_epi32(_mm_unpacklo_epi16(load(0), load(1)), _mm_unpacklo_epi16(load(2), load(3)));
        four = _mm_unpacklo_epi16(samples4, samples4);
    } else if constexpr (channels == 2) {
        // Each frame with the one after it (left, right, left', right'),
        // reordered to left, left', right, right' and added pairwise.
        auto two = [&](int n) {
            const __m128i both = _mm_unpacklo_epi64(load(n), load(n + 1));
            return halved(
                _mm_shufflehi_epi16(_mm_shufflelo_epi16(both, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0)));
        };
        four = _mm_packs_epi32(two(0), two(2));
    } else {
        // Each sample with the one after it, averaged, then twice.
        const __m128i pairs =
            _mm_unpacklo_epi64(_mm_unpacklo_epi32(load(0), load(1)), _mm_unpacklo_epi32(load(2), load(3)));
        const __m128i averages = halved(pairs);
        const __m128i packed = _mm_packs_epi32(averages, averages);
        four = _mm_unpacklo_epi16(packed, packed);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), four);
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
            for (; k + 4 <= i + wide; k += 4, at += 4 * step) {
                GatherFour<kind, channels>(walk.samples, at, step, gathered + 2 * k);
            }
        }
#endif
        for (; k < i + run; ++k, at += step) {
            SourceAt<kind, channels>(walk, static_cast<int64_t>(at >> kFixedShift), terms, gathered + 2 * k);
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
        if (walk.mono) {
            const int16_t* from = walk.samples + frame;
            int16_t* to = gathered + 2 * i;
            for (int k = 0; k < run; ++k) {
                to[2 * k] = from[k];
                to[2 * k + 1] = from[k];
            }
        } else {
            std::memcpy(gathered + 2 * i, walk.samples + 2 * frame, static_cast<size_t>(run) * 2 * sizeof(int16_t));
        }
        i += run;
        frame += run;
    }
    position += i;
    return i;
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

int GatherAtSpeed(const Walk& walk, float speed, int frames, double& position, int16_t* gathered)
{
    if (speed == 1.0f && walk.step == 1.0) {
        return GatherConsecutive(walk, frames, position, gathered);
    }
    const int64_t terms = static_cast<int64_t>(std::ceil(speed));
    return walk.mono ? GatherByTerms<1>(walk, speed, terms, frames, position, gathered)
                     : GatherByTerms<2>(walk, speed, terms, frames, position, gathered);
}

// The samples the mix adds: at output frame i the position is p0 + i × speed.
int GatherMix(const Walk& walk, float speed, int frames, double& position, int16_t* gathered)
{
    const int gatheredFrames = GatherAtSpeed(walk, speed, frames, position, gathered);
    if (walk.positional) {
        mixkernels::Current().mixToMono(gathered, gatheredFrames);
    }
    return gatheredFrames;
}

// The samples the limiter measures: one frame at p0 + i, whatever the speed,
// so it can underestimate a sped-up voice; the mix saturates what it misses.
int GatherPeak(const Walk& walk, int frames, double start, int16_t* gathered)
{
    return GatherMix(walk, 1.0f, frames, start, gathered);
}

} // namespace

KeMixer::KeMixer(std::string errorSuffix)
    : m_errorSuffix(std::move(errorSuffix)), m_mixSamples(2 * platform::kAudioBufferFrames),
      m_peakSamples(2 * platform::kAudioBufferFrames), m_sums(2 * platform::kAudioBufferFrames)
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
        m_sums.resize(2 * static_cast<size_t>(frames));
    }
    const Gains pan = PanGains(voice);
    const float volume = m_masterVolume * voice.volume;
    const float amplitude[2] = {volume * pan.left, volume * pan.right};
    const Walk walk = WalkOf(voice);

    double position = voice.position;
    const int mixed = GatherMix(walk, voice.speed, frames, position, m_mixSamples.data());
    // At speed 1 the limiter measures exactly the sums the mix adds.
    const mixkernels::Width& kernels = mixkernels::Current();
    int32_t loudest = 0;
    if (voice.speed != 1.0f) {
        const int measured = GatherPeak(walk, frames, voice.position, m_peakSamples.data());
        loudest = kernels.scaledSums(m_peakSamples.data(), out, 2 * measured, amplitude, m_sums.data());
        kernels.scaledSums(m_mixSamples.data(), out, 2 * mixed, amplitude, m_sums.data());
    } else {
        loudest = kernels.scaledSums(m_mixSamples.data(), out, 2 * mixed, amplitude, m_sums.data());
    }
    // At least 1: the peak of this voice's contribution relative to full scale.
    float divisor = static_cast<float>(std::max(loudest, 32767)) / 32767.0f;
    // The divisor rises at once to this voice's peak and falls by at most 0.01
    // per voice mixed.
    if (m_limiter > divisor) {
        divisor = std::max(m_limiter - 0.01f, divisor);
    }
    divisor = std::max(1.0f, divisor);
    kernels.divideInto(m_sums.data(), 2 * mixed, divisor, out);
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
