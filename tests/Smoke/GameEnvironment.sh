# Sourced by the smoke scripts that start the game: a temporary user data
# folder ($work, removed at the end) and an environment that reaches no person
# and no real server.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg" BLINKVALE_HEADLESS=1 SDL_AUDIODRIVER=dummy
# The web-service client connects to a loopback port where nothing listens.
export BLINKVALE_VERSION_HOST=127.0.0.1 BLINKVALE_WEB_HOST=127.0.0.1 BLINKVALE_WEB_PORT=1
export BLINKVALE_UPLOADS_HOST=127.0.0.1 BLINKVALE_UPLOADS_PORT=1
mkdir -p "$XDG_DATA_HOME"
