#!/bin/sh
# Serves the built page (build-web/, or the folder given) on this machine only:
#   scripts/serve-web.sh [FOLDER] [PORT]     then open http://127.0.0.1:8080/busway.html
# The page runs its threads in shared memory, which browsers allow only on a
# cross-origin isolated page: this server sends the two headers for it, which
# a plain file server does not.
root=$(cd "$(dirname "$0")/.." && pwd)
exec node "$root/app/web/serve.mjs" "${1:-$root/build-web}" "${2:-8080}"
