#pragma once

#include <cstdint>

// Where the shared-level download shows how far it has come, one line each:
// after the index-th of count levels (from 0), and again and again while a
// file arrives; share (0 to 1) is the bar's, which never goes back. The
// running game's answer is BvPresentedProgress, which every download starts
// with; tests put a holder of their own in its place. As it stands, each
// shows nothing.
class BvDownloadProgress {
public:
    BvDownloadProgress() = default;
    BvDownloadProgress(const BvDownloadProgress&) = delete;
    BvDownloadProgress& operator=(const BvDownloadProgress&) = delete;
    virtual ~BvDownloadProgress() = default;

    virtual void AfterLevel(int32_t /*index*/, int32_t /*count*/, float /*share*/) {}
    virtual void WhileHeld(float /*share*/) {}
};
