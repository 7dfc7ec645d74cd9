# Runs morvik-data's font, talkbox and script commands in a scratch directory: cmake -DTOOL=... -DCONVERT=...
# -DWORK=... -P this file. The glyph sheet and the talk-box picture are drawn by ImageMagick; the PNG files
# the tool writes are read back through it. Checks font build's ink threshold and glyph placement, font
# render's size and pixels, the talk box's text colours in both ramps over an untouched background, script
# check's lines and statuses, and the usage errors.
include(${CMAKE_CURRENT_LIST_DIR}/../files/tool_command_frame.cmake)

# The colour of one pixel of a PNG as "r,g,b".
function(pixel_at file x y out)
    execute_process(COMMAND ${CONVERT} ${file} -crop 1x1+${x}+${y} -depth 8 txt:- WORKING_DIRECTORY ${WORK}
        OUTPUT_VARIABLE listing)
    string(REGEX MATCH "\\(([0-9]+),([0-9]+),([0-9]+)" found "${listing}")
    set(${out} "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3}" PARENT_SCOPE)
endfunction()

function(magick)
    execute_process(COMMAND ${CONVERT} ${ARGN} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status ERROR_VARIABLE e)
    expect_equal("${status}" "0" "ImageMagick ${ARGN}: ${e}")
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# font build: glyph 65 ('A', column 1 of row 4) solid; in glyph 66 a pixel just darker than mid-grey is ink
# and its neighbour at mid-grey is not.
magick(-size 128x256 xc:white -fill black -draw "rectangle 8,64 15,79" -fill "rgb(127,127,127)"
    -draw "point 16,64" -fill "rgb(128,128,128)" -draw "point 17,64" PNG24:sheet.png)
run(0 font build sheet.png -o efont.fnt)
file(READ ${WORK}/efont.fnt font HEX)
string(LENGTH "${font}" length)
expect_equal("${length}" "8192" "font size in hex digits")
string(SUBSTRING "${font}" 2080 32 glyphA)
expect_equal("${glyphA}" "ffffffffffffffffffffffffffffffff" "glyph A")
string(SUBSTRING "${font}" 2112 4 glyphB)
expect_equal("${glyphB}" "8000" "the first rows of glyph B")
string(REGEX REPLACE "f" "" rest "${font}")
string(REGEX REPLACE "8" "" rest "${rest}")
string(REGEX MATCH "[^0]" other "${rest}")
expect_equal("${other}" "" "ink anywhere else")

magick(-size 16x16 xc:white PNG24:small.png)
run(1 font build small.png -o bad.fnt)
expect_equal("${err}" "morvik-data: small.png: 16 x 16 pixels; a glyph sheet is 128 x 256\n" "small sheet")
run(2 font build sheet.png)

# font render: "AB|A" is two lines of two glyphs, black ink on white.
run(0 font render efont.fnt "AB|A" -o render.png)
execute_process(COMMAND ${CONVERT} render.png -format "%w %h" info: WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE size)
expect_equal("${size}" "16 32" "render size")
foreach(point "0 0 0,0,0" "7 15 0,0,0" "8 0 0,0,0" "9 0 255,255,255" "8 1 255,255,255" "0 16 0,0,0"
              "8 16 255,255,255")
    separate_arguments(parts UNIX_COMMAND "${point}")
    list(GET parts 0 x)
    list(GET parts 1 y)
    list(GET parts 2 expected)
    pixel_at(render.png ${x} ${y} colour)
    expect_equal("${colour}" "${expected}" "render pixel ${x},${y}")
endforeach()
run(1 font render small.png "A" -o r.png)

# talkbox: a blue-grey picture (with a ramp of 30 colours in its bottom row, so that it needs an 8-bit
# colour table); the solid A lands at column 80 and row 17 of the box.
magick(-size 495x95 xc:rgb\(16,32,64\) ( -size 30x1 gradient:red-yellow ) -geometry +400+94 -composite
    -type Palette -compress none BMP3:talkbox.bmp)
run(0 talkbox efont.fnt talkbox.bmp "A" -o plain.png)
run(0 talkbox efont.fnt talkbox.bmp "A" --highlight -o lit.png)
foreach(check "plain.png 82 20 240,240,240" "lit.png 82 20 208,132,56" "plain.png 10 10 16,32,64"
              "plain.png 82 40 16,32,64" "lit.png 100 20 16,32,64")
    separate_arguments(parts UNIX_COMMAND "${check}")
    list(GET parts 0 file)
    list(GET parts 1 x)
    list(GET parts 2 y)
    list(GET parts 3 expected)
    pixel_at(${file} ${x} ${y} colour)
    expect_equal("${colour}" "${expected}" "${file} pixel ${x},${y}")
endforeach()
run(1 talkbox efont.fnt small.png "A" -o x.png)
run(2 talkbox efont.fnt talkbox.bmp "A")

# script check: one line per problem and status 1; a clean script gives nothing and status 0.
file(WRITE ${WORK}/bad.txt "#1\nsay \"fine\" sya\n#2 camera\n")
run(1 script check bad.txt)
expect_equal("${out}" "bad.txt:2: unknown command \"sya\"\nbad.txt:3: \"camera\" is not allowed in scripts\n"
    "script check lines")
file(WRITE ${WORK}/good.txt "#1 say \"fine\"\n")
run(0 script check good.txt)
expect_equal("${out}" "" "clean script")
run(1 script check missing.txt)
run(2 script check)
