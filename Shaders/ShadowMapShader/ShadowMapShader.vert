#version 330

// The shadow pass: the scene seen from the light, depth only.
layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexUV;
layout(location = 2) in vec3 vertexNormal;
layout(location = 3) in int faceIndex;
layout(location = 4) in int textureLayer;

uniform mat4 MVP;

out vec2 uv;
flat out int layer;

void main()
{
    gl_Position = MVP * vec4(vertexPosition, 1.0);
    uv = vertexUV;
    layer = textureLayer;
}
