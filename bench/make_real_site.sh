#!/usr/bin/env bash
# Builds a site of real pages for the speed benchmarks: a hard-linked copy (nothing is copied,
# so it takes a second) of Debian documentation trees, about 2,200 pages in about 120 folders:
# the Apache manual in six languages, the Python documentation and part of the GIMP help,
# each with its images. The runs write only new files and renames, so the originals the links
# share are never changed.
# usage: make_real_site.sh SOURCE DEST   (SOURCE: where the packages were extracted, e.g. /work/corpus/x)
set -euo pipefail
src=$(realpath "$1")
dest=$2
rm -rf "$dest"
mkdir -p "$dest"
dest=$(realpath "$dest")
apache=$src/usr/share/doc/apache2-doc/manual
mkdir -p "$dest/apache"
for part in images style en ja de fr es ko; do
    cp -al "$apache/$part" "$dest/apache/"
done
cp -al "$src/usr/share/doc/python3.11/html" "$dest/python"
# The GIMP help is one folder of 685 pages: a few hundred of them, in folders of 10.
gimp=$src/usr/share/gimp/2.0/help/ja
mkdir -p "$dest/gimp"
cp -al "$gimp/images" "$dest/gimp/images"
i=0
for page in $(cd "$gimp" && ls -- *.html | head -n 250); do
    folder=$dest/gimp/part$((i / 10))
    mkdir -p "$folder"
    ln "$gimp/$page" "$folder/$page"
    i=$((i + 1))
done
pages=$(find "$dest" \( -type f -o -type l \) \( -name '*.html' -o -name '*.htm' \) | wc -l)
folders=$(find "$dest" \( -type f -o -type l \) \( -name '*.html' -o -name '*.htm' \) -printf '%h\n' | sort -u | wc -l)
echo "$pages pages in $folders folders under $dest"
