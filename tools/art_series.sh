#!/bin/sh
# The art series: the mission camera over eight places of the streamed city
# (each alone, with the helicopter low and high) and the contact sheets of
# every image and model. Same seed and poses every run, so a folder made
# before a change compares picture by picture with one made after it.
#   tools/art_series.sh OUTDIR [BUILD]   (BUILD defaults to ./build)
set -eu
out=${1:?usage: tools/art_series.sh OUTDIR [BUILD]}
build=${2:-build}
export SDL_VIDEODRIVER=offscreen
mkdir -p "$out/galleries"
"$build/tools/art_shots" "$out"
"$build/tools/gallery_images" "$out/galleries"
"$build/tools/gallery_models" "$out/galleries"
