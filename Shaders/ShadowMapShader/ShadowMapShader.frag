#version 330

in vec2 uv;
flat in int layer;

// The block's texture: its transparent texels cast no shadow.
uniform sampler2D textureID;
// The level's batched cubes take their pictures from layers of this one.
uniform sampler2DArray layerTextureID;
uniform int useTextureLayers;

void main()
{
#ifndef OPAQUE_ONLY
    // Casters whose every texel is opaque are drawn with OPAQUE_ONLY defined,
    // their depth alone.
    float coverage = useTextureLayers == 1 ? texture(layerTextureID, vec3(uv, float(layer))).a : texture(textureID, uv).a;
    if (coverage < 0.5) {
        discard;
    }
#endif
}
