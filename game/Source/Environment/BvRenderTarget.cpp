/*
 * Treats one live screen as both drawing layer and screen; sizes are read through backBuffer on
 * each call, so it must be set before Width or Height.
 */
#include "Environment/BvRenderTarget.h"

#include "App/KeAssert.h"
#include "Screen/KeScreen.h"

BvRenderTarget BvRenderTarget::FromScreen(KeScreen* screen)
{
    KE_ASSERT(screen != nullptr);
    BvRenderTarget target;
    target.backBuffer = screen;
    target.screen = screen;
    target.openGL = screen->IsOpenGLEnabled();
    target.shadowProgram = screen->ShadowMapShader();
    return target;
}

int32_t BvRenderTarget::Width() const
{
    return backBuffer->Width();
}

int32_t BvRenderTarget::Height() const
{
    return backBuffer->Height();
}
