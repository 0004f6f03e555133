#!/usr/bin/env bash
# Starts a local server and a client in a folder that holds both programs
# and their img/ and sound/; the server stops when the client ends. When the
# client cannot start it says why instead of returning quietly.
#   tools/run.sh <folder>    (the port is BRINDLEMOOR_PORT, default 9876)
set -uo pipefail
dir=${1:?usage: run.sh <folder with brindlemoor and brindlemoor-server>}
port=${BRINDLEMOOR_PORT:-9876}
cd "$dir" || exit 1

if [ -z "${DISPLAY:-}" ]; then
  echo "The client cannot start: no display (DISPLAY is not set). Run it in a desktop session," >&2
  echo "over ssh -X, or on a virtual display: xvfb-run -a $0 $dir" >&2
  exit 1
fi

# Fatal errors are appended to the report; what this run adds is shown.
report=CrashReport.txt
before=0
if [ -f "$report" ]; then
  before=$(wc -c < "$report")
fi

./brindlemoor-server "$port" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT

status=0
./brindlemoor || status=$?
if [ "$status" -ne 0 ]; then
  echo "The client ended with status $status." >&2
  if [ -f "$report" ] && [ "$(wc -c < "$report")" -gt "$before" ]; then
    echo "It wrote to $(pwd)/$report:" >&2
    tail -c +"$((before + 1))" "$report" | sed 's/^/  /' >&2
  fi
fi
exit "$status"
