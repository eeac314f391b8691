#version 330

// Texture coordinates run from the top-left corner (0, 0) of the screen.
in vec2 uv;

out vec4 color;

// The uploaded back buffer: key pixels have alpha 0, drawn pixels alpha 1,
// blended pixels their coverage in between.
uniform sampler2D textureID;
// The resolved 3D scene, rows bottom-up as OpenGL rendered them.
uniform sampler2D renderedSceneTextureID;
uniform int useTexture;
uniform int renderToTexture;
// The share of the screen's rows, from the top, that the back buffer covers;
// the upload holds only those rows.
uniform float screenDisplaySize;
uniform float screenColorMultiplier;
uniform int greyScale;
// pixelSizeX and pixelSizeY are supplied by the screen too; this shading
// samples no neighbours and does not declare them.

void main()
{
    vec4 overlay = vec4(0.0);
    if (useTexture == 1 && screenDisplaySize > 0.0 && uv.y <= screenDisplaySize) {
        overlay = texture(textureID, vec2(uv.x, uv.y / screenDisplaySize));
    }
    vec3 scene = vec3(0.0);
    if (renderToTexture == 1) {
        scene = texture(renderedSceneTextureID, vec2(uv.x, 1.0 - uv.y)).rgb;
    }
    vec3 rgb = mix(scene, overlay.rgb, overlay.a) * screenColorMultiplier;
    if (greyScale == 1) {
        rgb = vec3((rgb.r + rgb.g + rgb.b) / 3.0);
    }
    color = vec4(rgb, 1.0);
}
