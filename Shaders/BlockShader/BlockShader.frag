#version 330

in vec2 uv;
in vec4 shadowCoord;
in vec3 worldNormal;
in vec3 worldPosition;
flat in int layer;

out vec4 color;

// The block's picture.
uniform sampler2D textureID;
// The level's batched cubes: each face's picture is a layer of this array
// texture, on a unit of its own (a unit serves one kind of sampler). Their
// programs are built with TEXTURE_LAYERS defined: chosen by a uniform, a
// software driver would fetch from both samplers for every fragment.
uniform sampler2DArray layerTextureID;
// The shadow map's depth texture, compared; only sampled while shadows are on
// (otherwise a plain texture sits on its unit).
uniform sampler2DShadow shadowTextureID;
// Registered by the game but never given a value. Not a sampler, so it never
// claims a texture unit beside the two above.
uniform int liveShadowTextureID;
uniform int useTexture;
uniform int greyScale;
uniform int useShadowMap;
// The screen's size; the shadow map holds four texels per screen pixel.
uniform vec2 shadowMapSize;
uniform vec3 lightPos;
// The camera's target (the player), given for effects that follow it.
uniform vec3 worldPos;
#ifdef INSTANCED
// Each square's own, from its instance.
flat in vec4 colourAndAlpha;
#define drawColor colourAndAlpha.rgb
#define alpha colourAndAlpha.a
#else
uniform float alpha;
uniform vec3 drawColor;
#endif

const float ambient = 0.55;
const float depthBias = 0.0002;

// 1 where the light reaches the fragment, 0 in full shadow; softened over a
// few texels.
float LightReaching()
{
    vec3 p = shadowCoord.xyz / shadowCoord.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
        return 1.0;
    }
    // Four filtered lookups around the point, each itself comparing a 2 x 2 block.
    vec2 step = 1.0 / (shadowMapSize * 4.0);
    float lit = 0.0;
    lit += texture(shadowTextureID, vec3(p.xy + vec2(-step.x, -step.y), p.z - depthBias));
    lit += texture(shadowTextureID, vec3(p.xy + vec2(step.x, -step.y), p.z - depthBias));
    lit += texture(shadowTextureID, vec3(p.xy + vec2(-step.x, step.y), p.z - depthBias));
    lit += texture(shadowTextureID, vec3(p.xy + vec2(step.x, step.y), p.z - depthBias));
    return lit / 4.0;
}

void main()
{
    // Untextured blocks show their plain colour, unlit: the level editor reads
    // the cell-identification colours back exactly as given.
    if (useTexture != 1) {
        color = vec4(drawColor, alpha);
        return;
    }
#ifdef TEXTURE_LAYERS
    vec4 texel = texture(layerTextureID, vec3(uv, float(layer)));
#else
    vec4 texel = texture(textureID, uv);
#endif
#ifndef OPAQUE_ONLY
    // Transparent texels must not hide what lies behind them. Pictures whose
    // every texel is opaque are drawn with OPAQUE_ONLY defined: without a
    // discard, a fragment behind what is drawn already is dropped before it
    // is shaded.
    if (texel.a < 0.01) {
        discard;
    }
#endif
    float diffuse = max(dot(normalize(worldNormal), normalize(lightPos - worldPosition)), 0.0);
#ifndef NO_SHADOWS
    // Sampled outside any branch that differs between neighbouring fragments.
    // Software drivers run the lookups even where useShadowMap is 0, so
    // frames without shadows draw their opaque parts with NO_SHADOWS defined.
    if (useShadowMap == 1) {
        diffuse *= LightReaching();
    }
#endif
    vec3 rgb = texel.rgb * drawColor * (ambient + (1.0 - ambient) * diffuse);
    if (greyScale == 1) {
        rgb = vec3(dot(rgb, vec3(0.299, 0.587, 0.114)));
    }
    color = vec4(rgb, texel.a * alpha);
}
