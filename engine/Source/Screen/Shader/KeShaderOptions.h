#pragma once

#include <string>

// How a program is built beyond its two files.
struct KeShaderOptions {
    // Ends the text of the message that stops the program when a file cannot
    // be read, compiled or linked (what the player can do).
    std::string errorSuffix = {};
    // Lines ("#define ..." each) put right after the fragment shader's #version line.
    std::string fragmentDefines = {};
    // The same for the vertex shader.
    std::string vertexDefines = {};
};
