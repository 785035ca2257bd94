#!/usr/bin/env bash
# Fails when a C++ source of ours is not as clang-format lays it out.
#   tools/check-format.sh         (from anywhere in the tree)
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
