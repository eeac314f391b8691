#version 330

in vec2 uv;

// The block's texture: its transparent texels cast no shadow.
uniform sampler2D textureID;

void main()
{
    if (texture(textureID, uv).a < 0.5) {
        discard;
    }
}
