#pragma once
// The bare coordinator the front-end benchmarks build on: the English texts,
// options with 3D graphics off, and a user data folder of its own under the
// temporary folder, with the data folder as the working folder. The folder is
// removed once the fixture built on it is gone.
#include "Core/BvOptions.h"
#include "Core/BvTranslationTable.h"
#include "InDataFolder.h"
#include "Top/BvCoordinator.h"
#include "Top/KaApp.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace benchmenus {

class BareCoordinator : private InDataFolder {
public:
    BareCoordinator(const BareCoordinator&) = delete;
    BareCoordinator& operator=(const BareCoordinator&) = delete;

    KaApp& App() { return m_app; }
    BvCoordinator& Coordinator() { return m_coordinator; }

protected:
    BareCoordinator()
        : m_base(std::filesystem::temp_directory_path() / ("blinkvale-bench-" + std::to_string(std::random_device{}())))
    {
        setenv("XDG_DATA_HOME", m_base.c_str(), 1);
        m_coordinator.SetTranslationsForTests(&m_translations);
        m_coordinator.SetOptionsForTests(&m_options);
        m_options.SetOn(BvOptions::Flag::ThreeD, false);
    }

    ~BareCoordinator()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_base, ignored);
    }

private:
    std::filesystem::path m_base;

protected:
    KaApp m_app;
    BvOptions m_options;
    BvTranslationTable m_translations{"Lang", "English.lang"};
    BvCoordinator m_coordinator{&m_app, BvCoordinator::BareForTests{}};
};

} // namespace benchmenus
