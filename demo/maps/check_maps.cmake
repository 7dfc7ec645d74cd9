# Checks the demo's built maps: cmake -DTOOL=morvik-data -DGENERATOR=demo-maps -DMAPS=DIR -DPAK=visual.pak
# -DWORK=DIR -P this file. Each map is found in visual.pak as the game looks it up and is the map that was
# built; it is read by the engine's map reader without a diagnostic, at its size, with every cell naming a
# tile, and has walls, sight blockers, sprites with shadows and placements; drawing and compiling the maps
# again gives the same bytes.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../check_run.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${PAK} DESTINATION ${WORK})

# name, width, height, least walls, least cells that block sight without being walls
set(maps "village 120 90 800 0" "dungeon 100 80 4000 3" "forest 40 30 100 0")
foreach(line IN LISTS maps)
    string(REPLACE " " ";" entry "${line}")
    list(GET entry 0 name)
    list(GET entry 1 width)
    list(GET entry 2 height)
    list(GET entry 3 least_walls)
    list(GET entry 4 least_blockers)

    run(${TOOL} cat ${name}.tmp -o ${WORK}/${name}-found.tmp)
    file(SHA256 ${WORK}/${name}-found.tmp found)
    file(SHA256 ${MAPS}/${name}.tmp built)
    if(NOT found STREQUAL built)
        message(FATAL_ERROR "${name}.tmp in visual.pak is not the map that was built")
    endif()

    run(${TOOL} map info ${MAPS}/${name}.tmp)
    if(NOT err STREQUAL "")
        message(FATAL_ERROR "the map reader complains about ${name}.tmp:\n${err}")
    endif()
    math(EXPR pixel_width "(${width} + 2) * 16")
    math(EXPR pixel_height "(${height} + 2) * 16")
    if(NOT out MATCHES "size: ${width} x ${height} cells \\(scene ${pixel_width} x ${pixel_height} pixels\\)")
        message(FATAL_ERROR "${name}.tmp is not ${width} x ${height} cells:\n${out}")
    endif()
    if(NOT out MATCHES "cells: ([0-9]+) walls, ([0-9]+) more blocking sight, 0 naming no tile")
        message(FATAL_ERROR "${name}.tmp has cells naming no tile:\n${out}")
    endif()
    if(CMAKE_MATCH_1 LESS least_walls OR CMAKE_MATCH_2 LESS least_blockers)
        message(FATAL_ERROR "${name}.tmp has ${CMAKE_MATCH_1} walls and ${CMAKE_MATCH_2} sight blockers, "
                            "expected at least ${least_walls} and ${least_blockers}")
    endif()
    if(NOT out MATCHES "with shadow" OR NOT out MATCHES "placements: [1-9][0-9]+")
        message(FATAL_ERROR "${name}.tmp lacks sprites with shadows or their placements:\n${out}")
    endif()
endforeach()

run(${GENERATOR} ${WORK}/again)
foreach(name village dungeon forest)
    run(${TOOL} map build ${WORK}/again/${name}/${name}.txt -o ${WORK}/${name}-again.tmp)
    file(SHA256 ${WORK}/${name}-again.tmp again)
    file(SHA256 ${MAPS}/${name}.tmp built)
    if(NOT again STREQUAL built)
        message(FATAL_ERROR "drawing ${name} again gives a different map")
    endif()
endforeach()
