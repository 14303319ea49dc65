#!/bin/sh
# Runs the sample tool on the example input.
exec "$(dirname "$0")/../bin/sample-tool" "$(cat "$(dirname "$0")/hello.txt")"
