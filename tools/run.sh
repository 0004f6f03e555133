#!/usr/bin/env bash
# Starts a local server in a folder that holds both programs and their img/
# and sound/, and a client there once the server listens; the server stops
# when the client ends. When either cannot start it says why instead of
# returning quietly.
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
show_report() {
  if [ -f "$report" ] && [ "$(wc -c < "$report")" -gt "$before" ]; then
    echo "It wrote to $(pwd)/$report:" >&2
    tail -c +"$((before + 1))" "$report" | sed 's/^/  /' >&2
  fi
}

# The server's console comes through a pipe: it says when its host is up.
pipe_dir=$(mktemp -d)
mkfifo "$pipe_dir/console"
./brindlemoor-server "$port" > "$pipe_dir/console" &
server=$!
exec 3< "$pipe_dir/console"
rm -rf "$pipe_dir"
trap 'kill "$server" 2>/dev/null || true; wait 2>/dev/null || true' EXIT

listening=0
while IFS= read -r -t 20 line <&3; do
  printf '%s\n' "$line"
  if [[ $line == "Listening on port: "* ]]; then
    listening=1
    break
  fi
done
if [ "$listening" -ne 1 ]; then
  kill "$server" 2>/dev/null
  wait "$server"
  echo "The server could not start on port $port (status $?), so the client was not started." >&2
  show_report
  exit 1
fi
cat <&3 &
exec 3<&-

status=0
./brindlemoor || status=$?
if [ "$status" -ne 0 ]; then
  echo "The client ended with status $status." >&2
  show_report
fi
exit "$status"
