# cmake -DBUILD=... -DWORK=... -DREPLAY=... -DTRACE=... -DVALIDATE=... -DDPKG=... -P package_check.cmake
# Fails with a message naming what is wrong.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(expected_files
    usr/bin/morvik usr/bin/morvik-data
    usr/share/morvik/visual.pak usr/share/morvik/morvik.pak usr/share/morvik/music.pak
    usr/share/applications/morvik.desktop
    usr/share/icons/hicolor/16x16/apps/morvik.png usr/share/icons/hicolor/32x32/apps/morvik.png
    usr/share/icons/hicolor/48x48/apps/morvik.png usr/share/icons/hicolor/64x64/apps/morvik.png
    usr/share/icons/hicolor/128x128/apps/morvik.png usr/share/icons/hicolor/256x256/apps/morvik.png
    usr/share/man/man6/morvik.6 usr/share/man/man1/morvik-data.1 usr/share/doc/morvik/copyright)

# Starts ROOT/usr/bin/morvik from an empty folder, headless on the replay, and compares its trace with the
# golden one: the installed program found the installed data by itself.
function(play_installed root what)
    set(home ${WORK}/${what}-player)
    file(MAKE_DIRECTORY ${home}/cwd)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${home} XDG_DATA_HOME=${home}/data
            XDG_CONFIG_HOME=${home}/config --unset=MORVIK_DATA_DIR
            ${root}/usr/bin/morvik --headless --replay ${REPLAY} --trace ${home}/run.trace
        WORKING_DIRECTORY ${home}/cwd RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${what}: the installed program ended with ${result}\n${out}\n${err}")
    endif()
    file(READ ${home}/run.trace got)
    file(READ ${TRACE} want)
    if(NOT got STREQUAL want)
        message(FATAL_ERROR "${what}: the installed program's frames differ from ${TRACE}")
    endif()
endfunction()

# cmake --install into a DESTDIR, as a distribution's packaging does.
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${WORK}/dest ${CMAKE_COMMAND} --install ${BUILD}
        --prefix /usr
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${err}")
endif()
foreach(file IN LISTS expected_files)
    if(NOT EXISTS ${WORK}/dest/${file})
        message(FATAL_ERROR "cmake --install did not install ${file}")
    endif()
endforeach()
if(NOT VALIDATE)
    message(FATAL_ERROR "desktop-file-validate is not installed (scripts/setup installs it)")
endif()
execute_process(COMMAND ${VALIDATE} ${WORK}/dest/usr/share/applications/morvik.desktop
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${out}${err}")
endif()
play_installed(${WORK}/dest install)

# The Debian package: its file list, its dependencies, and the game started from a clean unpacking.
if(NOT DPKG)
    message(FATAL_ERROR "dpkg is not installed")
endif()
execute_process(COMMAND cpack -G DEB --config ${BUILD}/CPackConfig.cmake -B ${WORK}/deb
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB package ${WORK}/deb/morvik_*.deb)
if(NOT result EQUAL 0 OR NOT package)
    message(FATAL_ERROR "cpack -G DEB failed:\n${out}\n${err}")
endif()
execute_process(COMMAND ${DPKG} --contents ${package} OUTPUT_VARIABLE listing RESULT_VARIABLE result)
foreach(file IN LISTS expected_files)
    string(FIND "${listing}" " ./${file}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package does not hold ${file}:\n${listing}")
    endif()
endforeach()
execute_process(COMMAND dpkg-deb --field ${package} Depends OUTPUT_VARIABLE depends)
foreach(library libc6 libstdc\\+\\+6)
    if(NOT depends MATCHES "${library}")
        message(FATAL_ERROR "the package's dependencies do not name ${library}: ${depends}")
    endif()
endforeach()
execute_process(COMMAND ${DPKG} -x ${package} ${WORK}/unpacked RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg -x failed")
endif()
play_installed(${WORK}/unpacked package)
message(STATUS "installed and packaged: ${package}\n${depends}")
