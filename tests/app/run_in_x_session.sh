#!/bin/sh
# Runs a test program inside the real-window session (x_session.sh), for
# tests written as programs rather than scripts; ONDRA_X_SESSION tells them
# that DISPLAY is the session's. Its status is the program's.
#
#   run_in_x_session.sh PROGRAM [ARGS...]
. "$(dirname "$0")/x_session.sh"
ONDRA_X_SESSION=1 "$@"
