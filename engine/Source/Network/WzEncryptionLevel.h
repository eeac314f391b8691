#pragma once

#include <cstdint>

// How a framed payload is scrambled (App/KeScrambler.h, the packet copy). A
// send at level 0 takes the socket's default level; a received 0 counts as 1.
enum WzEncryptionLevel : int32_t {
    WzEncryptionDefault = 0,
    WzEncryptionNone = 1,
    WzEncryptionLoose = 2,
    WzEncryptionBasic = 3,
    WzEncryptionAdvanced = 4,
};
