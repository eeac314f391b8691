#include "EngineTop/KeStartupLoader.h"

#include "Audio/KeAudioManager.h"
#include "Platform/FileSystem.h"
#include "Threads/KwJob.h"
#include "Threads/KwJobPool.h"

#include <atomic>
#include <map>
#include <memory>
#include <utility>

namespace {

// One file's load. Whoever claims it first does it: a worker in Run, or the
// main thread when it needs the file before any worker has begun it.
class LoadJob : public KwJob {
public:
    LoadJob(std::string path, bool picture) : m_path(std::move(path)), m_picture(picture) {}

    void Run() override
    {
        if (Claim()) {
            Load();
        }
    }

    void Load()
    {
        if (m_picture) {
            m_decoded = KePNGFile::Decode(m_path);
        } else {
            m_prepared = PrepareWav(m_path);
        }
    }

    bool Claim() { return !m_claimed.exchange(true); }
    bool IsPicture() const { return m_picture; }
    std::optional<KePNGDecoded>& Decoded() { return m_decoded; }
    std::optional<KePreparedWav>& Prepared() { return m_prepared; }

private:
    std::string m_path;
    bool m_picture;
    std::atomic<bool> m_claimed{false};
    std::optional<KePNGDecoded> m_decoded;
    std::optional<KePreparedWav> m_prepared;
};

struct Loading {
    explicit Loading(int32_t workers) : pool(workers) {}

    KwJobPool pool;
    std::map<std::string, LoadJob*> waiting; // by path, not yet taken
    // Every job lives until the pool has stopped: a claimed one may still be
    // in its queue.
    std::vector<std::unique_ptr<LoadJob>> jobs;
};

std::unique_ptr<Loading> g_loading;

bool EndsWith(const std::string& name, const char* suffix)
{
    const std::string tail(suffix);
    return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

void Collect(const std::string& folder, const char* suffix, std::vector<std::string>& paths)
{
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(folder)) {
        const std::string path = folder + "/" + entry.name;
        if (entry.isDirectory) {
            Collect(path, suffix, paths);
        } else if (EndsWith(entry.name, suffix)) {
            paths.push_back(path);
        }
    }
}

// The job of path, loaded, when it is queued and not yet taken.
LoadJob* TakeJob(const std::string& path, bool picture)
{
    if (!g_loading) {
        return nullptr;
    }
    const auto found = g_loading->waiting.find(path);
    if (found == g_loading->waiting.end() || found->second->IsPicture() != picture) {
        return nullptr;
    }
    LoadJob* job = found->second;
    g_loading->waiting.erase(found);
    if (job->Claim()) {
        job->Load(); // not begun: done here rather than waited for
    } else {
        job->Wait();
    }
    return job;
}

} // namespace

void KeStartupLoader::Start(const std::vector<std::string>& folders, int32_t workers)
{
    if (g_loading || workers < 1) {
        return;
    }
    std::vector<std::string> pictures;
    std::vector<std::string> sounds;
    for (const std::string& folder : folders) {
        Collect(folder, ".png", pictures);
        Collect(folder, ".wav", sounds);
    }
    g_loading = std::make_unique<Loading>(workers);
    auto queue = [](const std::vector<std::string>& paths, bool picture) {
        for (const std::string& path : paths) {
            auto job = std::make_unique<LoadJob>(path, picture);
            g_loading->waiting[path] = job.get();
            g_loading->pool.AddJob(job.get());
            g_loading->jobs.push_back(std::move(job));
        }
    };
    queue(pictures, true); // the game needs its pictures first
    queue(sounds, false);
    KePNGFile::SetEarlySource(&KeStartupLoader::TakePicture);
    KeAudioManager::SetEarlySource(&KeStartupLoader::TakeSound);
}

std::optional<KePNGDecoded> KeStartupLoader::TakePicture(const std::string& path)
{
    LoadJob* job = TakeJob(path, true);
    return job != nullptr ? std::exchange(job->Decoded(), std::nullopt) : std::nullopt;
}

std::optional<KePreparedWav> KeStartupLoader::TakeSound(const std::string& path)
{
    LoadJob* job = TakeJob(path, false);
    return job != nullptr ? std::exchange(job->Prepared(), std::nullopt) : std::nullopt;
}

void KeStartupLoader::Finish()
{
    if (!g_loading) {
        return;
    }
    KePNGFile::SetEarlySource(nullptr);
    KeAudioManager::SetEarlySource(nullptr);
    // What no worker has begun is passed by; the rest is waited for.
    for (const auto& job : g_loading->jobs) {
        job->Claim();
    }
    g_loading->pool.Shutdown();
    g_loading.reset();
}
