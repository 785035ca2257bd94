#!/bin/bash
# Runs a test program on a private X server with no window manager, where a
# window gets the keyboard focus as it maps (input counts only then).
#   under-xvfb.sh PROGRAM [ARGS...]
set -u
source "$(dirname "$0")/../e2e/lib.bash"
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM
need Xvfb
E2E_TMP=$(mktemp -d /tmp/virnalo-xvfb-XXXXXX)
start_xvfb
SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "$@"
