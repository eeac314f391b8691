/*
 * Fetches the application's devices from the coordinator at each call.
 */
#include "Core/BvMenuDevices.h"

#include "Core/BvGameLinks.h"
#include "Core/KaAppCommander.h"

BvMenuDevices BvMenuDevices::Application()
{
    return KaAppCommander::Game()->Devices();
}
