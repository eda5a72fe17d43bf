# What the end-to-end scripts share, sourced with the script's own arguments: the binary and the
# source tree, the golden report, a private work directory removed at exit, a failure count.
binary=$(realpath "$1")
source_dir=$(realpath "$2")
golden=$source_dir/tests/golden/KIMVEL0.TXT

# shellcheck source=../../lib/scratch.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../lib/scratch.sh"
