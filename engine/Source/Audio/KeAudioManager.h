#pragma once

#include "Audio/KeMixer.h"
#include "Audio/KePlayOptions.h"
#include "Audio/KeVoice.h"
#include "Threads/KwMutex.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct KePreparedWav;
struct KeSound;

namespace platform {
class AudioDevice;
}

// The engine's sound output: the sounds loaded by name, the voices playing
// them, and the device that asks for every next 44100 Hz stereo buffer, which
// is mixed under the voice lock. Every other operation runs on the main thread.
class KeAudioManager {
public:
    // Opens the system's audio device; failing that, the program ends.
    KeAudioManager(bool debug, std::string errorSuffix);
    // Opens the given device instead (tests pump its buffers by hand).
    KeAudioManager(bool debug, std::string errorSuffix, std::unique_ptr<platform::AudioDevice> device);
    KeAudioManager(const KeAudioManager&) = delete;
    KeAudioManager& operator=(const KeAudioManager&) = delete;
    // Closes the device, then frees every voice and sound.
    ~KeAudioManager();

    // Reads a WAV file into the sound of that name. A missing or malformed file
    // ends the program. A sound it replaces is kept until the manager closes,
    // since voices may still play it.
    void LoadWav(const std::string& name, const std::string& path, float defaultVolume);
    // Sounds read ahead of their LoadWav, each handed out once by path: the
    // start-up loader's while it runs. None: LoadWav reads every file itself.
    using EarlySource = std::optional<KePreparedWav> (*)(const std::string& path);
    static void SetEarlySource(EarlySource source);
    // The sound loaded under that name; null when none is.
    const KeSound* FindSound(const std::string& name) const;

    // Starts a voice of a loaded sound at its default volume (clamped to 0..1;
    // the options' volume does not change it), index × spacing ms from now.
    // With count > 0 the voices index + 1 .. count − 1 follow, each spacing ms
    // after the previous; the first voice's handle is returned. A name never
    // loaded ends the program.
    KeVoiceHandle Play(const std::string& name, const KePlayOptions& options);
    // Stops the voices of that name, then plays as Play does.
    KeVoiceHandle PlaySingle(const std::string& name, const KePlayOptions& options);
    // Stops the voices of that name, then plays one positional voice at (x, y, z).
    KeVoiceHandle PlayAt(const std::string& name, float x, float y, float z);

    // Marks the voice stopped and detaches its handle; false when the handle finds nothing.
    bool Stop(KeVoiceHandle handle);
    void StopAll();
    // Marks every voice of that name stopped; their handles answer until the
    // next mix removes them. Returns how many were marked.
    int32_t StopByName(const std::string& name);
    bool IsPlaying(KeVoiceHandle handle) const;
    bool SetPaused(KeVoiceHandle handle, bool paused);
    // A negative speed counts as 0: silent, and not advancing.
    bool SetSpeed(KeVoiceHandle handle, float speed);
    // The voice's current speed; false (speed unchanged) when the handle finds nothing.
    bool GetSpeed(KeVoiceHandle handle, float& speed) const;

    void SetListener(const glm::vec3& position, const glm::vec3& front, const glm::vec3& up);
    void SetMasterVolume(float volume);

    // The device's fill: frames stereo frames of silence with every playing
    // voice mixed in; ended and stopped voices are removed.
    void MixNextBuffer(int16_t* out, int frames);

private:
    void Open();
    void Close();
    KeVoice* FindVoice(KeVoiceHandle handle) const;
    KeVoiceHandle NextHandle();

    bool m_debug;
    std::string m_errorSuffix;
    std::unique_ptr<platform::AudioDevice> m_device;
    std::map<std::string, std::unique_ptr<KeSound>> m_sounds;
    std::vector<std::unique_ptr<KeSound>> m_replacedSounds;
    std::vector<std::unique_ptr<KeVoice>> m_voices; // in start order
    mutable KwMutex m_voiceLock;
    KeMixer m_mixer;
    KeVoiceHandle m_nextHandle = 1;
};
