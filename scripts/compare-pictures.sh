#!/bin/bash
# The command line's pictures of two builds, compared pixel by pixel: polar
# and Cartesian scans, with --average, other sizes and the map, as PNG and
# SVG. A changed drawing path must leave every picture as it was.
#
#   scripts/compare-pictures.sh REFERENCE_BEUGUNG NEW_BEUGUNG [WORK_DIR]
#
# Prints one line per picture and exits 1 when any differs. PNGs count as
# equal when ImageMagick's `compare -metric AE` finds no differing pixel,
# SVGs when their texts are equal.
set -u
reference=$1
new=$2
work=${3:-$(mktemp -d)}
command -v compare >/dev/null || { echo "compare (ImageMagick) is missing"; exit 2; }

pictures=(
    "polar.png --scan detector --voltage 44,48,54,60,64"
    "polar.svg --scan detector --voltage 44,54,64"
    "polar-average.png --scan detector --voltage 54,64 --average"
    "polar-incidence.png --scan detector --voltage 54 --incidence 30"
    "polar-small.png --scan detector --voltage 54 --size 400x300"
    "voltage.png --scan voltage --from 20 --to 200 --detector 40/50.7"
    "voltage.svg --scan voltage --from 20 --to 200 --detector 50.7"
    "voltage-average.png --scan voltage --from 20 --to 300 --detector 50.7 --average"
    "incidence.png --scan incidence --detector 50.7 --voltage 54,64"
    "incidence-wide.png --scan incidence --detector 50.7 --size 1600x600"
    "map.png --map --lattice surface --incidence 0 --voltage-range 8:200:4 --detector-range -90:90:2"
    "map.svg --map --lattice surface --incidence 0 --voltage-range 8:200:8 --detector-range -90:90:3"
    "map-small.png --map --lattice surface --incidence 10 --voltage-range 20:120:4 --detector-range -60:80:2 --size 500x400"
)

status=0
mkdir -p "$work/reference" "$work/new"
for entry in "${pictures[@]}"; do
    read -r name arguments <<<"$entry"
    for side in reference new; do
        program=$reference
        [ "$side" = new ] && program=$new
        # shellcheck disable=SC2086
        if ! "$program" $arguments --plot "$work/$side/$name" >/dev/null; then
            echo "$name: $side failed"
            status=1
            continue 2
        fi
    done
    if [[ $name == *.png ]]; then
        differing=$(compare -metric AE "$work/reference/$name" "$work/new/$name" null: 2>&1)
        echo "$name: $differing pixels differ"
        [ "$differing" = 0 ] || status=1
    elif cmp -s "$work/reference/$name" "$work/new/$name"; then
        echo "$name: same text"
    else
        echo "$name: text differs"
        status=1
    fi
done
exit $status
