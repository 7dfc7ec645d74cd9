# Runs morvik-data's bmp and act commands in a scratch directory: cmake -DTOOL=... -DCONVERT=... -DIDENTIFY=...
# -DWORK=... -P this file. The pictures are drawn by ImageMagick from pixel lists written here; the PNG files
# the tool writes are read back pixel by pixel through ImageMagick. Checks bmp info's summary and topng's
# rows, padding and 5-6-5 colours; act build's descriptor, its repeatability and its shared palettes; act
# info's listing; act render's canvas, reference point, solid and shadow pixels for frames, wrap-around and
# directions; and the exit statuses of bad files and usage errors.
include(${CMAKE_CURRENT_LIST_DIR}/../files/tool_command_frame.cmake)

# Draws a picture from its pixels ("r,g,b" or "r,g,b,a" each, rows top to bottom) with ImageMagick.
# FORMAT is ImageMagick's output prefix: PNG32 for an RGBA PNG, BMP3 for a BMP with a colour table.
function(draw file format width height channels)
    set(text "# ImageMagick pixel enumeration: ${width},${height},255,${channels}\n")
    set(index 0)
    foreach(pixel IN LISTS ARGN)
        math(EXPR x "${index} % ${width}")
        math(EXPR y "${index} / ${width}")
        string(APPEND text "${x},${y}: (${pixel})\n")
        math(EXPR index "${index} + 1")
    endforeach()
    file(WRITE ${WORK}/${file}.txt "${text}")
    set(options "")
    if(format STREQUAL "BMP3")
        set(options -type Palette -compress none)
    endif()
    execute_process(COMMAND ${CONVERT} ${file}.txt ${options} ${format}:${file} WORKING_DIRECTORY ${WORK}
        RESULT_VARIABLE status ERROR_VARIABLE err)
    expect_equal("${status}" "0" "ImageMagick drawing ${file}: ${err}")
endfunction()

# Checks a PNG's size and channels, then its pixels ("r,g,b" or "r,g,b,a" each, rows top to bottom).
function(expect_png file width height channels)
    execute_process(COMMAND ${IDENTIFY} -format "%w %h %[channels]" ${file} WORKING_DIRECTORY ${WORK}
        OUTPUT_VARIABLE shape RESULT_VARIABLE status)
    expect_equal("${status} ${shape}" "0 ${width} ${height} ${channels}" "size and channels of ${file}")
    execute_process(COMMAND ${CONVERT} ${file} -depth 8 txt:- WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE listing)
    string(REGEX MATCHALL "\n[0-9]+,[0-9]+: \\([0-9,]+\\)" found "${listing}")
    set(actual "")
    foreach(line IN LISTS found)
        string(REGEX REPLACE "^\n[0-9]+,[0-9]+: \\(([0-9,]+)\\)$" "\\1" pixel "${line}")
        list(APPEND actual "${pixel}")
    endforeach()
    expect_equal("${actual}" "${ARGN}" "pixels of ${file}")
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# bmp: a picture of width 21 (three padding bytes a row) and 23 colours, so it needs an 8-bit table: a
# blue-to-magenta ramp on top, white in the middle, a green below that 5-6-5 rounds down.
set(ramp "")
set(shown "")
foreach(x RANGE 20)
    math(EXPR red "${x} * 12")
    math(EXPR back "${red} / 8 * 8")
    list(APPEND ramp "${red},0,255")
    list(APPEND shown "${back},0,248")
endforeach()
set(white "")
set(green "")
foreach(x RANGE 20)
    list(APPEND white "255,255,255")
    list(APPEND green "7,129,66")
endforeach()
draw(ramp.bmp BMP3 21 3 srgb ${ramp} ${white} ${green})
run(0 bmp info ramp.bmp)
expect_equal("${out}" "size: 21 x 3\ncolour table: 256 entries\npalette indices used: 23\n" "bmp info")
run(0 bmp topng ramp.bmp -o ramp.png)
string(REPEAT "248,252,248;" 21 shownWhite)
string(REPEAT "0,128,64;" 21 shownGreen)
expect_png(ramp.png 21 3 srgb ${shown} ${shownWhite} ${shownGreen})

# Only 8-bit pictures are read: ImageMagick gives a three-colour picture a 4-bit table.
draw(few.bmp BMP3 2 2 srgb "255,0,0" "0,255,0" "0,0,255" "255,0,0")
run(1 bmp info few.bmp)
expect_equal("${err}" "bmp: few.bmp: only 8-bit palettised images are supported\nmorvik-data: few.bmp: not a readable 8-bit BMP\n"
    "a 4-bit BMP")
run(1 bmp topng ramp.bmp.txt -o x.png)
if(NOT err MATCHES "^bmp: ramp\\.bmp\\.txt: .*\nmorvik-data: ramp\\.bmp\\.txt: not a readable 8-bit BMP\n$")
    message(FATAL_ERROR "a text file read as a BMP: ${err}")
endif()
run(1 bmp info nowhere.bmp)
run(2 bmp)
run(2 bmp info)
run(2 bmp topng ramp.bmp ramp.png)
run(2 bmp paint ramp.bmp)

# act: frame f0 is 4 x 3 with colours on two rows and shadow on two rows (its solid image loses the bottom
# row, its shadow image the top row); f1 is 2 x 3 with an empty top row and no shadow.
set(T "0,0,0,0")
set(S "0,0,0,128")
set(R "255,0,0,255")
set(G "0,255,0,255")
set(B "10,20,200,255")
set(Y "255,255,0,255")
draw(f0.png PNG32 4 3 srgba ${T} ${R} ${R} ${T}  ${S} ${G} ${B} ${T}  ${T} ${T} ${S} ${S})
draw(f1.png PNG32 2 3 srgba ${T} ${T}  ${Y} ${Y}  ${Y} ${Y})
file(WRITE ${WORK}/hero.src [[
# two directions of two images
sprites hero.spr
adjust 1 -2
per-direction 2
frame f0.png 1 2
frame f1.png 0 2   # reference point below the picture
frame f0.png 3 0
frame f0.png 2 1
action walk 0 1
action idle
action stand 1
]])
run(0 act build hero.src -o hero.act)
expect_equal("${err}" "morvik-data: hero.src: action \"idle\" has no frames\n" "act build of an action without frames")
file(READ ${WORK}/hero.act descriptor)
expect_equal("${descriptor}" "hero.spr 1 -2 2\nwalk 0 1\nidle\nstand 1\nend\n" "the descriptor act build writes")
file(RENAME ${WORK}/hero.spr ${WORK}/first.spr)
run(0 act build hero.src -o hero.act)
file(SHA256 ${WORK}/first.spr first)
file(SHA256 ${WORK}/hero.spr second)
expect_equal("${second}" "${first}" "the same source gives the same sprite data file")

# The last image repeats the colours of the one before, so it carries no palette.
run(0 act info hero.act)
expect_equal("${out}" "sprite file: hero.spr
adjustments: 1 -2
images per direction: 2
actions: 3
  walk: 0 1
  idle: (no frames)
  stand: 1
images: 4
  0: reference point 1 2, size 4 x 3, palette 5
  1: reference point 0 2, size 2 x 3, palette 3
  2: reference point 3 0, size 4 x 3, palette 5
  3: reference point 2 1, size 4 x 3, palette 0
" "act info")

# Trimmed rows are drawn where they were: the canvas is the whole frame, its reference point the frame's
# less the adjustments. Frame 3 of a two-frame action is its frame 1; direction 1 is the second block.
set(f0Shown "${T};248,0,0,255;248,0,0,255;${T};${S};0,252,0,255;8,20,200,255;${T};${T};${T};${S};${S}")
foreach(case "walk 0 0;0 4" "walk 2 1;2 2" "walk 3 1;1 3" "stand 0 1;1 3")
    list(GET case 0 request)
    list(GET case 1 reference)
    separate_arguments(request)
    run(0 act render hero.act ${request} -o frame.png --ref)
    expect_equal("${out}" "reference point: ${reference}\n" "act render ${request} --ref")
    expect_png(frame.png 4 3 srgba ${f0Shown})
endforeach()
run(0 act render hero.act walk 1 0 -o f1.png)
expect_equal("${out}" "" "act render without --ref")
run(0 act render hero.act walk 1 0 -o f1.png --ref)
expect_equal("${out}" "reference point: -1 3\n" "the reference point of a frame trimmed at the top")
expect_png(f1.png 2 2 srgba "248,252,0,255" "248,252,0,255" "248,252,0,255" "248,252,0,255")

# Errors and usage errors.
run(1 act render hero.act idle 0 0 -o x.png)
expect_equal("${err}" "morvik-data: hero.act: no action \"idle\" with frames\n" "rendering an action without frames")
run(1 act render hero.act Walk 0 0 -o x.png)
run(1 act render hero.act stand 0 7 -o x.png)
expect_equal("${err}" "morvik-data: hero.act: image 15 is not in the sprite data file\n" "an image past the file")
run(2 act render hero.act walk 0 8 -o x.png)
run(2 act render hero.act walk -1 0 -o x.png)
run(2 act render hero.act walk 0 0 x.png)
run(1 act info nowhere.act)
file(WRITE ${WORK}/lost.act "lost.spr 0 0 1\nwalk 0\nend\n")
run(1 act info lost.act)
file(WRITE ${WORK}/bad.act "bad.spr zero 0 1\nend\n")
run(1 act info bad.act)
if(NOT err MATCHES "^act: bad\\.act: .*\nmorvik-data: bad\\.act: not a readable ACT descriptor\n$")
    message(FATAL_ERROR "a descriptor with a bad first line: ${err}")
endif()

# Bad sources: an unknown statement, a sprite file name the game cannot cache, an image number outside a
# direction's block, a frame that is not a PNG, an action named like the list's closing line, an action name
# longer than the game reads.
string(REPEAT "n" 300 longName)
foreach(case "sprites s.spr\nframe f0.png 0 0\npaint 1\n|unknown statement \"paint\""
        "sprites a-very-long-name.spr\nframe f0.png 0 0\n|longer than 15 characters"
        "sprites s.spr\nframe f0.png 0 0\naction walk 0 1\n|outside a direction's block of 1"
        "sprites s.spr\nframe hero.src 0 0\n|hero.src: not a readable PNG of at most 4096 x 4096 pixels (Not a PNG"
        "sprites s.spr\nframe f0.png 0 0\naction end 0\naction walk 0\n|\"end\""
        "sprites s.spr\nframe f0.png 0 0\naction ${longName} 0\n|longer than 255 characters")
    string(FIND "${case}" "|" bar)
    string(SUBSTRING "${case}" 0 ${bar} source)
    math(EXPR bar "${bar} + 1")
    string(SUBSTRING "${case}" ${bar} -1 reason)
    file(WRITE ${WORK}/bad.src "${source}")
    run(1 act build bad.src -o bad-out.act)
    string(FIND "${err}" "${reason}" at)
    if(at EQUAL -1 OR NOT err MATCHES "^morvik-data: ")
        message(FATAL_ERROR "act build of [${source}]: expected [${reason}] in [${err}]")
    endif()
    if(EXISTS ${WORK}/bad-out.act)
        message(FATAL_ERROR "act build of [${source}] failed yet wrote bad-out.act")
    endif()
endforeach()
# Keyword actions ('@') hold numbers for the game, kept as written even beyond the images and below 0; an
# ordinary action beside them is still checked.
file(WRITE ${WORK}/keys.src "sprites keys.spr\nframe f0.png 0 0\naction stand 0\naction @hp 60\naction @res-f -20\naction @sfx 40 41 42 43\n")
run(0 act build keys.src -o keys.act)
file(READ ${WORK}/keys.act descriptor)
expect_equal("${descriptor}" "keys.spr 0 0 1\nstand 0\n@hp 60\n@res-f -20\n@sfx 40 41 42 43\nend\n"
    "the descriptor act build writes with keyword actions")
run(0 act info keys.act)
if(NOT out MATCHES "@hp[^\n]*60" OR NOT out MATCHES "@res-f[^\n]*-20" OR NOT out MATCHES "@sfx[^\n]*40 41 42 43")
    message(FATAL_ERROR "act info of keyword actions: ${out}")
endif()
file(WRITE ${WORK}/keys.src "sprites keys.spr\nframe f0.png 0 0\naction @hp 60\naction stand 1\n")
run(1 act build keys.src -o keys-bad.act)
string(FIND "${err}" "outside a direction's block of 1" at)
if(at EQUAL -1)
    message(FATAL_ERROR "an ordinary action after a keyword action is not checked: ${err}")
endif()

run(2 act)
run(2 act build hero.src)
run(2 act frob hero.act)
