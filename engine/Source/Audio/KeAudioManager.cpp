/*
 * Loads WAV files as named sounds, starts voices on them, and mixes those voices into each buffer
 * the device asks for. A sound must be loaded before it is played, because a voice holds a plain
 * pointer to it. Stopping only marks a voice; the next mix takes it out of the list. The voice
 * lock guards the voice list, the handles and the mixer's settings, which the device's callback
 * shares with the callers, while the sound map is used without it.
 */
#include "Audio/KeAudioManager.h"

#include "App/KeAssert.h"
#include "App/KeFatalHalt.h"
#include "App/KeUtilities.h"
#include "Audio/KeSound.h"
#include "Audio/KeWavFile.h"
#include "Platform/AudioDevice.h"
#include "Platform/FileSystem.h"
#include "Threads/KwScopedLock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {
KeAudioManager::EarlySource g_earlySource = nullptr;
} // namespace

KeAudioManager::KeAudioManager(bool debug, std::string errorSuffix)
    : KeAudioManager(debug, std::move(errorSuffix), platform::CreateSystemAudioDevice())
{
}

// The mixer is given the member, not the parameter, which has been moved from by then; this relies
// on m_errorSuffix being declared before m_mixer. The device starts in the body, once every member
// its callback uses exists.
KeAudioManager::KeAudioManager(bool debug, std::string errorSuffix, std::unique_ptr<platform::AudioDevice> device)
    : m_debug(debug), m_errorSuffix(std::move(errorSuffix)), m_device(std::move(device)), m_mixer(m_errorSuffix)
{
    KE_ASSERT(m_device != nullptr);
    Open();
}

KeAudioManager::~KeAudioManager()
{
    Close();
}

void KeAudioManager::Open()
{
    std::string reason;
    // The callback keeps this pointer, so the manager must stay at its address until the device is
    // stopped.
    const bool started = m_device->Start([this](int16_t* out, int frames) { MixNextBuffer(out, frames); }, reason);
    if (!started) {
        KeFatalHalt("Error: Failed to start Audio Manager",
                    "An error occured while opening the audio device (" + reason + ")." + m_errorSuffix);
    }
}

void KeAudioManager::Close()
{
    // The device stops first because its callback reads the voices, and the voices go before the
    // sounds they point to.
    m_device->Stop();
    m_voices.clear();
    m_sounds.clear();
    m_replacedSounds.clear();
}

void KeAudioManager::SetEarlySource(EarlySource source)
{
    g_earlySource = source;
}

void KeAudioManager::LoadWav(const std::string& name, const std::string& path, float defaultVolume)
{
    // A sound read ahead and one read here have the same form, so the checks below cover both.
    std::optional<KePreparedWav> early = g_earlySource != nullptr ? g_earlySource(path) : std::nullopt;
    KePreparedWav wav = early ? std::move(*early) : PrepareWav(path);
    if (!wav.opened) {
        KeFatalHalt("Error: Audio file not found", "Failed to open audio file: '" + path + "'." + m_errorSuffix);
    }
    switch (wav.result) {
    case KeWavResult::Loaded: break;
    case KeWavResult::NotRiff:
    case KeWavResult::Invalid:
        KeFatalHalt("Error: Audio file invalid",
                    "Could not load audio file: '" + path + "'. Invalid format." + m_errorSuffix);
    case KeWavResult::NotWave:
        KeFatalHalt("Error: Audio file invalid",
                    "Could not load audio file: '" + path + "'. The file is not a valid wave file." + m_errorSuffix);
    }
    std::unique_ptr<KeSound> sound = std::move(wav.sound);
    sound->defaultVolume = defaultVolume;
    if (m_debug) {
        std::printf("Loading WAV file \"%s\"..", path.c_str());
        if (wav.mono) { // both channels play its one
            std::printf(" Converted to 2 channels.");
        }
        std::printf(" Loaded.\n");
    }
    // A new name creates an empty slot here. For a known name, moving the old pointer aside leaves
    // the sound itself at its address, so voices playing it are not disturbed.
    std::unique_ptr<KeSound>& slot = m_sounds[name];
    if (slot) {
        m_replacedSounds.push_back(std::move(slot));
    }
    slot = std::move(sound);
}

const KeSound* KeAudioManager::FindSound(const std::string& name) const
{
    const auto found = m_sounds.find(name);
    return found == m_sounds.end() ? nullptr : found->second.get();
}

// Play calls this under the voice lock. The counter skips 0 when it wraps, since 0 stands for no
// voice.
KeVoiceHandle KeAudioManager::NextHandle()
{
    const KeVoiceHandle handle = m_nextHandle++;
    if (m_nextHandle == 0) {
        m_nextHandle = 1;
    }
    return handle;
}

KeVoiceHandle KeAudioManager::Play(const std::string& name, const KePlayOptions& options)
{
    KE_ASSERT(options.index >= 0);
    const auto found = m_sounds.find(name);
    if (found == m_sounds.end()) {
        KeFatalHalt("Error: Audio file not loaded", "Failed to play audio: '" + name + "'. The file was not loaded");
    }
    auto voice = std::make_unique<KeVoice>();
    voice->sound = found->second.get();
    voice->name = name;
    voice->volume = std::clamp(found->second->defaultVolume, 0.0f, 1.0f);
    voice->loop = options.loop;
    voice->positional = options.positional;
    voice->x = options.x;
    voice->y = options.y;
    voice->z = options.z;
    // With index 2 and a spacing of 150, the voice is due 300 ms from now.
    voice->startTime = GetMilliseconds() + static_cast<uint64_t>(options.index) * options.spacingMs;
    voice->speed = std::max(options.speed, 0.0f);
    KeVoiceHandle handle = 0;
    {
        KwScopedLock lock(m_voiceLock);
        handle = voice->handle = NextHandle();
        m_voices.push_back(std::move(voice));
    }
    // For count 3 and index 0 this starts indexes 1 and 2, and then 3 < 3 ends the chain. The lock
    // is already released, as each nested call takes it again. The later handles are dropped, so
    // those voices can be reached by name but not through the returned handle.
    if (options.count > 0 && options.index + 1 < options.count) {
        KePlayOptions next = options;
        next.index += 1;
        Play(name, next);
    }
    return handle;
}

KeVoiceHandle KeAudioManager::PlaySingle(const std::string& name, const KePlayOptions& options)
{
    StopByName(name);
    return Play(name, options);
}

KeVoiceHandle KeAudioManager::PlayAt(const std::string& name, float x, float y, float z)
{
    StopByName(name);
    return Play(name, {.positional = true, .x = x, .y = y, .z = z});
}

// Only under the voice lock.
KeVoice* KeAudioManager::FindVoice(KeVoiceHandle handle) const
{
    // Stopped voices waiting for removal carry handle 0, so without this test a search for 0 could
    // return one of them.
    if (handle == 0) {
        return nullptr;
    }
    for (const std::unique_ptr<KeVoice>& voice : m_voices) {
        if (voice->handle == handle) {
            return voice.get();
        }
    }
    return nullptr;
}

bool KeAudioManager::Stop(KeVoiceHandle handle)
{
    KwScopedLock lock(m_voiceLock);
    KeVoice* voice = FindVoice(handle);
    if (voice == nullptr) {
        return false;
    }
    voice->stopped = true;
    // Clearing the handle makes IsPlaying answer false at once, although the voice stays in the
    // list until the next mix.
    voice->handle = 0;
    return true;
}

void KeAudioManager::StopAll()
{
    KwScopedLock lock(m_voiceLock);
    for (std::unique_ptr<KeVoice>& voice : m_voices) {
        voice->stopped = true;
        voice->handle = 0;
    }
}

int32_t KeAudioManager::StopByName(const std::string& name)
{
    KwScopedLock lock(m_voiceLock);
    int32_t marked = 0;
    for (std::unique_ptr<KeVoice>& voice : m_voices) {
        // Voices already marked but not yet removed count again.
        if (voice->name == name) {
            voice->stopped = true;
            ++marked;
        }
    }
    return marked;
}

// Also true for a voice that is paused or still waiting for its start time.
bool KeAudioManager::IsPlaying(KeVoiceHandle handle) const
{
    KwScopedLock lock(m_voiceLock);
    return FindVoice(handle) != nullptr;
}

bool KeAudioManager::SetPaused(KeVoiceHandle handle, bool paused)
{
    KwScopedLock lock(m_voiceLock);
    KeVoice* voice = FindVoice(handle);
    if (voice != nullptr) {
        voice->paused = paused;
    }
    return voice != nullptr;
}

bool KeAudioManager::SetSpeed(KeVoiceHandle handle, float speed)
{
    KwScopedLock lock(m_voiceLock);
    KeVoice* voice = FindVoice(handle);
    if (voice != nullptr) {
        voice->speed = std::max(speed, 0.0f);
    }
    return voice != nullptr;
}

bool KeAudioManager::GetSpeed(KeVoiceHandle handle, float& speed) const
{
    KwScopedLock lock(m_voiceLock);
    const KeVoice* voice = FindVoice(handle);
    if (voice != nullptr) {
        speed = voice->speed;
    }
    return voice != nullptr;
}

void KeAudioManager::SetListener(const glm::vec3& position, const glm::vec3& front, const glm::vec3& up)
{
    KwScopedLock lock(m_voiceLock);
    m_mixer.SetListener(position, front, up);
}

void KeAudioManager::SetMasterVolume(float volume)
{
    KwScopedLock lock(m_voiceLock);
    m_mixer.SetMasterVolume(volume);
}

void KeAudioManager::MixNextBuffer(int16_t* out, int frames)
{
    // Two 16-bit samples per frame, so 512 frames clear 2048 bytes. With no voice due, the buffer
    // stays silent.
    std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(int16_t));
    KwScopedLock lock(m_voiceLock);
    // One reading serves the whole buffer, so voices due at the same time begin together. A voice
    // due at 1004 when now is 1000 waits for a later buffer.
    const uint64_t now = GetMilliseconds();
    size_t kept = 0;
    for (size_t i = 0; i < m_voices.size(); ++i) {
        KeVoice& voice = *m_voices[i];
        // A paused or waiting voice keeps its position, but the removal test below still applies
        // to it.
        if (!voice.paused && now >= voice.startTime) {
            voice.position = m_mixer.MixVoice(out, frames, voice);
        }
        const bool ended = KeMixer::ReachedEnd(voice);
        if (!voice.stopped && !ended) {
            // Survivors slide down in order: of A, B and C with B ended, C moves to slot 1 and the
            // list shrinks to two.
            if (kept != i) {
                m_voices[kept] = std::move(m_voices[i]);
            }
            ++kept;
        }
    }
    // Removing the tail frees the voices; no memory is taken while mixing.
    m_voices.resize(kept);
}
