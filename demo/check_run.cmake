# The helper of the demo's data checks (demo/maps/check_maps.cmake, demo/characters/check_characters.cmake;
# the including script defines WORK): runs a command in WORK and fails unless it succeeds, leaving its
# standard output in `out` and its standard error in `err`.
function(run)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN}: status ${status}\n${out}${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()
