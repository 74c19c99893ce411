#!/usr/bin/env bash
# Regenerates every binary asset from the sources beside this script: the brand images, the
# application icons and the display font. The outputs are committed; the build never runs this.
# Needs Debian's librsvg2-bin, python3-fonttools, python3-pil and fonts-sora.
set -euo pipefail
art=$(cd "$(dirname "$0")" && pwd)
assets="$art/../assets"
host_icons="$art/../../host/icons"
python=${PYTHON:-/usr/bin/python3}
sora=/usr/share/fonts/opentype/sora

# Brand images: light for the dark page, dark for paper.
brand() { # source colour output
  sed "s/#ffffff/$2/g" "$art/$1" | rsvg-convert -o "$3"
}
for shape in word mark; do
  brand "logo-$shape.svg" '#ffffff' "$assets/logo-$shape-white.png"
  brand "logo-$shape.svg" '#181818' "$assets/logo-$shape-dark.png"
done

# Application icons, each size drawn from the vector source rather than scaled from a bitmap.
mkdir -p "$assets/appicons" "$host_icons"
for size in 180 512; do
  rsvg-convert -w $size -h $size -o "$assets/appicons/kelbo-time-tracker-$size.png" "$art/appicon.svg"
done
cp "$assets/appicons/kelbo-time-tracker-512.png" "$host_icons/icon.png"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ico_sizes=(16 24 32 48 64 256)
for size in "${ico_sizes[@]}"; do
  rsvg-convert -w "$size" -h "$size" -o "$tmp/$size.png" "$art/appicon.svg"
done
# Pillow stores every image of an ICO as PNG (ImageMagick 6 writes BMP below 256 px).
"$python" - "$host_icons/icon.ico" "${ico_sizes[@]/#/$tmp/}" <<'EOF'
import sys
from PIL import Image
out, *paths = sys.argv[1:]
images = [Image.open(p + '.png').convert('RGBA') for p in paths]
images[-1].save(out, format='ICO', sizes=[im.size for im in images], append_images=images[:-1])
EOF

# Display font "Benzin": Sora subset to Latin-1 plus the typographic signs the page shows.
chars='U+0020-007E,U+00A0-00FF,U+2013,U+2014,U+2018-201A,U+201C-201E,U+2026,U+20AC,U+25CF'
for face in 400:Regular 800:ExtraBold; do
  "$python" -m fontTools.subset "$sora/Sora-${face#*:}.otf" --unicodes="$chars" --flavor=woff \
    --desubroutinize --name-IDs=0,1,2,3,4,5,6,13,14 --output-file="$assets/benzin-${face%%:*}.woff"
done
