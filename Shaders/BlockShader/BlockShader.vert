#version 330

// One block of the 3D view: a face of a cube or a flat square, placed for the
// camera and for the light.
layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexUV;
layout(location = 2) in vec3 vertexNormal;
layout(location = 3) in int faceIndex;
// The layer of the level's array texture that the face shows (the level's
// batched cubes only).
layout(location = 4) in int textureLayer;

uniform mat4 MVP;
// Already mapped onto the shadow map's 0..1 texture and depth range.
uniform mat4 lightMVP;
uniform mat4 ModelMatrix;
// Registered by the game but never given a value: nothing may depend on it.
uniform mat4 RotationMatrix;

out vec2 uv;
out vec4 shadowCoord;
out vec3 worldNormal;
out vec3 worldPosition;
flat out int layer;

void main()
{
    gl_Position = MVP * vec4(vertexPosition, 1.0);
    uv = vertexUV;
    shadowCoord = lightMVP * vec4(vertexPosition, 1.0);
    worldNormal = mat3(ModelMatrix) * vertexNormal;
    worldPosition = (ModelMatrix * vec4(vertexPosition, 1.0)).xyz;
    layer = textureLayer;
}
