#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace road {

// Starts program with these arguments (the first is the name it sees for
// itself) and the environment envp, its output and errors added to the end of
// log. Its process id; in the child, a program that cannot start ends it with 127.
pid_t StartProgram(const std::string& program, const std::vector<std::string>& arguments, char* const* envp,
                   const std::filesystem::path& log);

} // namespace road
