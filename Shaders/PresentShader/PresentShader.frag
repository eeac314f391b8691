#version 330

// The screen's presentation when the back buffer covers the whole screen
// opaquely at full brightness: the picture is the back buffer as it is, the
// very pixels the full shading gives then. A software rasteriser draws so
// plain a shading as a copy, at a fraction of the cost.
in vec2 uv;

out vec4 color;

uniform sampler2D textureID;

void main()
{
    color = texture(textureID, uv);
}
