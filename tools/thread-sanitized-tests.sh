#!/usr/bin/env bash
# Builds the tests and the game with ThreadSanitizer into build-tsan/ and runs
# the parts that run threads under it: the job pool and threads, the network
# layer, the web and race clients, the start loader, the audio mixer, and the
# whole game (its ...OnScreen suites, and the smoke scripts, which start the
# sanitized game and its sound-device probe) on a virtual X server of its own with Mesa's software OpenGL.
# Any report fails its test, but the software driver's fence destruction,
# suppressed in thread-sanitizer.supp with what that leaves hidden.
# Usage: tools/thread-sanitized-tests.sh [extra ctest options]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-tsan"
sanitizer="-fsanitize=thread"
"$root/tools/sanitized-build.sh" "$build" "$sanitizer" blinkvale_tests blinkvale blinkvale_test_server \
  blinkvale_sound_probe
[[ ${BLINKVALE_BUILD_ONLY:-0} == 1 ]] && exit 0
cd "$build"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tools/thread-sanitizer.supp}
threaded='Kw[A-Za-z]*|Wz[A-Za-z]*|Sockets|SocketLog|ExtractPacket|ConnectionChecks|ServerRole|WebClientTest|NoReplyTest'
threaded+='|LevelUpload|SharedMapDownload|DownloadUrlToFile|RaceClient|KeStartupLoaderTest|RunApplication|KeApp[A-Za-z]*'
threaded+='|KeAudioManager[A-Za-z]*|KeMixerTest|AudioDevice|SoundTable'
# Left out: what measures the C library's heap (mallinfo2), which the
# sanitizer's allocator leaves at zero, and frames held to 100 ms of the wall
# clock (a waiting screen's, a download hold's), which the sanitized game on
# software OpenGL does not keep on a loaded machine.
unfit='AReplacedUiContainerRunsOnUntilTheNextFrameAndIsThenFreed|TheLoginScreenKeepsDrawingAndSaysWhenNoReplyCame'
unfit+='|AHoldKeepsTheWindowDrawnAndDropsWhatIsPressedMeanwhile'
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 300 \
  --tests-regex "^($threaded)\.|OnScreen|^Smoke\." --exclude-regex "$unfit" "$@"
