# Runs morvik-data's map commands in a scratch directory: cmake -DTOOL=... -DSOURCE=... -DWORK=... -P this
# file. Builds the village source, checks info's summary, the repeatability of build and render, that the
# attribute overlay changes the picture, and the exit statuses of bad sources, bad maps and usage errors.
include(${CMAKE_CURRENT_LIST_DIR}/../files/tool_command_frame.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SOURCE}/village.txt ${SOURCE}/sheet.png ${SOURCE}/tree.png DESTINATION ${WORK})

run(0 map build village.txt -o village.tmp)
run(0 map build village.txt -o again.tmp)
file(SHA256 ${WORK}/village.tmp first)
file(SHA256 ${WORK}/again.tmp second)
if(NOT first STREQUAL second)
    message(FATAL_ERROR "the same source gives two different maps")
endif()

run(0 map info village.tmp)
foreach(line "size: 10 x 5 cells \\(scene 192 x 112 pixels\\)" "tiles: 4"
        "cells: 30 walls, 2 more blocking sight, 0 naming no tile" "sprites: 1"
        "0: 14 x 18, reference point 6 17, with shadow" "placements: 3"
        "sprite 0 at 40 40, layer 1 \\(depth 536\\)" "sprite 0 at 130 60, layer 0 \\(depth 60\\)")
    if(NOT out MATCHES "${line}")
        message(FATAL_ERROR "map info lacks \"${line}\":\n${out}")
    endif()
endforeach()

run(0 map render village.tmp -o plain.png)
run(0 map render village.tmp -o plain2.png)
run(0 map render village.tmp -o marked.png --attributes)
file(SHA256 ${WORK}/plain.png plain)
file(SHA256 ${WORK}/plain2.png plain2)
file(SHA256 ${WORK}/marked.png marked)
if(NOT plain STREQUAL plain2 OR plain STREQUAL marked)
    message(FATAL_ERROR "render is not repeatable, or --attributes changed nothing")
endif()

# A letter without a tile statement, a row of the wrong length, a tile beyond the sheet, a layout left
# open, a placement of an unknown sprite.
file(READ ${WORK}/village.txt good)
set(cases "layout\n#x#\nend" "layout\n###\n##\nend" "tile z 9 0\nlayout\nz\nend" "layout\n###"
    "place bush 1 1 0\nlayout\n#\nend")
set(i 0)
foreach(bad IN LISTS cases)
    string(REGEX REPLACE "layout\n.*end\n" "${bad}\n" text "${good}")
    file(WRITE ${WORK}/bad${i}.txt "${text}")
    run(1 map build bad${i}.txt -o bad${i}.tmp)
    if(EXISTS ${WORK}/bad${i}.tmp)
        message(FATAL_ERROR "a failed build left bad${i}.tmp behind")
    endif()
    math(EXPR i "${i} + 1")
endforeach()

# Text is not a map: its first bytes read as a size far beyond what a scene holds.
file(WRITE ${WORK}/cut.tmp "not a map at all")
run(1 map info cut.tmp)
if(NOT err MATCHES "map: cut.tmp: ")
    message(FATAL_ERROR "a cut map is not reported as the engine reports it:\n${err}")
endif()
run(1 map render cut.tmp -o cut.png)
run(2 map render village.tmp)
run(2 map frobnicate village.tmp)
run(2 map)
