# vosk_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One Qt Test program run by CTest, windows offscreen.
function(vosk_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VOSK_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        TIMEOUT 600)
endfunction()

# vosk_require_core_only(<target>)
# Computation libraries see QtCore and core/ only: fail the configure step when one
# of them links anything else (widgets, network, the database client).
function(vosk_require_core_only target)
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(NOT libs)
        return()
    endif()
    foreach(lib IN LISTS libs)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
        if(NOT lib MATCHES "^(Qt6::Core|vosk_core|vosk_calc_[a-z_]+)$")
            message(FATAL_ERROR "${target} may link only QtCore and core/, not ${lib}")
        endif()
    endforeach()
endfunction()
