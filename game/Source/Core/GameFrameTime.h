#pragma once

// The application's frame time in seconds, the one way every floor below the
// top reads it: 0 without an application (a bare coordinator in a test), so
// that nothing moves in a frame nobody timed.
float GameFrameTime();
