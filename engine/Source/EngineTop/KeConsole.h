#pragma once

// The debug console. On Linux standard output already is the console, so
// opening and closing it have nothing to do; the object marks that one was asked for.
class KeConsole {
public:
    KeConsole() = default;
    KeConsole(const KeConsole&) = delete;
    KeConsole& operator=(const KeConsole&) = delete;
    ~KeConsole() = default;
};
