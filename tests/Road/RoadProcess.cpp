/*
 * Forks a child that becomes the program, and returns to the caller without waiting for it.
 */
#include "Road/RoadProcess.h"

#include <fcntl.h>
#include <unistd.h>

namespace road {

pid_t StartProgram(const std::string& program, const std::vector<std::string>& arguments, char* const* envp,
                   const std::filesystem::path& log)
{
    // execve wants writable char pointers, so argv points into these copies.
    std::vector<std::string> texts = arguments;
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execve(program.c_str(), argv.data(), envp);
        // Reached only if execve fails; _exit skips the exit handlers and stdio flush inherited
        // from the parent.
        _exit(127);
    }
    return pid;
}

} // namespace road
