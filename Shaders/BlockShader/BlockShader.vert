#version 330

// One block of the 3D view: a face of a cube or a flat square, placed for the
// camera and for the light.
layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexUV;
layout(location = 2) in vec3 vertexNormal;
#ifndef INSTANCED
layout(location = 3) in int faceIndex;
// The layer of the level's array texture that the face shows (the level's
// batched cubes only).
layout(location = 4) in int textureLayer;
#endif

#ifdef INSTANCED
// Many squares in one draw, each with its own placement and colour (its
// draw colour, then its alpha) in place of the uniforms. The driver may
// offer no more than 16 locations: a square needs neither a face index nor a
// texture layer.
layout(location = 3) in mat4 instanceMVP;
layout(location = 7) in mat4 instanceLightMVP;
layout(location = 11) in mat4 instanceModel;
layout(location = 15) in vec4 instanceColour;
flat out vec4 colourAndAlpha;
#define MVP instanceMVP
#define lightMVP instanceLightMVP
#define ModelMatrix instanceModel
#else
uniform mat4 MVP;
// Already mapped onto the shadow map's 0..1 texture and depth range.
uniform mat4 lightMVP;
uniform mat4 ModelMatrix;
#endif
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
#ifdef INSTANCED
    layer = 0;
    colourAndAlpha = instanceColour;
#else
    layer = textureLayer;
#endif
}
