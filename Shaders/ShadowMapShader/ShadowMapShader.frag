#version 330

in vec2 uv;
flat in int layer;

// The block's texture: its transparent texels cast no shadow.
uniform sampler2D textureID;
// The level's batched cubes take their pictures from layers of this one,
// in the program built with TEXTURE_LAYERS defined.
uniform sampler2DArray layerTextureID;

void main()
{
#ifndef OPAQUE_ONLY
    // Casters whose every texel is opaque are drawn with OPAQUE_ONLY defined,
    // their depth alone.
#ifdef TEXTURE_LAYERS
    float coverage = texture(layerTextureID, vec3(uv, float(layer))).a;
#else
    float coverage = texture(textureID, uv).a;
#endif
    if (coverage < 0.5) {
        discard;
    }
#endif
}
