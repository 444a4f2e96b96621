#!/bin/sh
# Draws the top information bar's button icons, 64 x 64 with transparency,
# with ImageMagick: 227 next page, 167 previous page, 221 grid and 220
# geodetic readout, 226 readout shown, 229 receiver information, 166 working
# mode, 241 choose a point to stake, 351 tilt compensation off, 352
# electronic bubble, 353 tilt correction, 201 jump to the position, 182
# perimeter and area, 208 feature query, 180 layers, 163 point library,
# 162 data (298, the hidden map tool, is drawn with the tool columns' icons).
# Run from anywhere: sh draw_infobar_top_pictures.sh
set -e
cd "$(dirname "$0")/icons"
INK="#1e1e1e"
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
BLUE="#1a5fb4"
draw() { # number, drawing arguments...
  n=$1; shift
  convert -size 64x64 xc:none -strokewidth 4 "$@" "PNG32:$n.png"
}
draw 227 -fill "$BLUE" -stroke none -draw "polygon 14,10 40,32 14,54" -draw "polygon 32,10 58,32 32,54"
draw 167 -fill "$BLUE" -stroke none -draw "polygon 50,10 24,32 50,54" -draw "polygon 32,10 6,32 32,54"
draw 221 -fill none -stroke "$INK" -draw "line 8,56 56,56" -draw "line 8,56 8,8" \
  -fill "$BLUE" -stroke none -font "$FONT" -pointsize 30 -draw "text 14,44 'xy'"
draw 220 -fill none -stroke "$INK" -draw "circle 32,32 32,6" -draw "line 6,32 58,32" -draw "ellipse 32,32 12,26 0,360" \
  -fill "#c01c28" -stroke none -font "$FONT" -pointsize 22 -draw "text 17,58 'BL'"
draw 226 -fill "#f6f5f4" -stroke "$INK" -draw "rectangle 6,12 58,52" -draw "line 12,24 52,24" -draw "line 12,34 52,34" \
  -draw "line 12,44 40,44"
draw 229 -fill "$BLUE" -stroke none -draw "circle 32,32 32,4" -fill white -draw "rectangle 28,26 36,50" -draw "circle 32,16 32,11"
draw 166 -fill none -stroke "$INK" -draw "line 32,60 32,20" -draw "arc 12,6 52,46 200,340" -draw "arc 20,14 44,38 200,340" \
  -fill "$BLUE" -stroke none -draw "circle 32,24 32,18"
draw 241 -fill none -stroke "$INK" -draw "line 18,58 18,6" -fill "#c01c28" -stroke none -draw "polygon 20,6 50,16 20,28" \
  -fill none -stroke "$BLUE" -strokewidth 3 -draw "circle 44,46 44,36" -draw "line 44,30 44,62" -draw "line 28,46 60,46"
draw 351 -fill none -stroke "#77767b" -draw "line 32,6 32,58" -draw "circle 32,10 32,5" -draw "line 12,12 52,52"
draw 352 -fill none -stroke "$INK" -draw "circle 32,32 32,6" -draw "circle 32,32 32,20" -fill "#26a269" -stroke none \
  -draw "circle 36,28 36,22"
draw 353 -fill none -stroke "$INK" -draw "line 20,58 40,8" -draw "line 32,58 32,20" -stroke "#26a269" -draw "arc 12,20 52,60 250,290" \
  -fill "#c01c28" -stroke none -draw "circle 20,58 20,54"
draw 201 -fill none -stroke "#c01c28" -draw "circle 32,32 32,14" -draw "line 32,2 32,22" -draw "line 32,42 32,62" \
  -draw "line 2,32 22,32" -draw "line 42,32 62,32" -fill "#c01c28" -stroke none -draw "circle 32,32 32,28"
draw 182 -fill "#99c1f1" -stroke "$INK" -draw "polygon 8,44 20,10 50,16 58,48 30,58"
draw 208 -fill none -stroke "$INK" -strokewidth 5 -draw "circle 26,26 26,8" -draw "line 38,38 58,58" \
  -fill "$BLUE" -stroke none -draw "rectangle 24,22 28,36" -draw "circle 26,16 26,13"
draw 180 -fill "#99c1f1" -stroke "$INK" -draw "polygon 32,34 58,44 32,54 6,44" -fill "#f9f06b" \
  -draw "polygon 32,22 58,32 32,42 6,32" -fill "#8ff0a4" -draw "polygon 32,10 58,20 32,30 6,20"
draw 163 -fill "#f6f5f4" -stroke "$INK" -draw "rectangle 10,6 54,58" -draw "line 18,6 18,58" -fill "#c01c28" -stroke none \
  -draw "circle 36,30 36,24"
draw 162 -fill "#f6f5f4" -stroke "$INK" -draw "rectangle 6,8 58,56" -draw "line 6,22 58,22" -draw "line 6,36 58,36" \
  -draw "line 24,8 24,56"
