# vosk_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One Qt Test program run by CTest, windows offscreen. Each program keeps the settings Qt writes
# for itself (the file dialogs' last folder and history) in a folder of its own, so no test opens
# a dialog where another one, or the user, left it.
function(vosk_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VOSK_SOURCE_DIR=${PROJECT_SOURCE_DIR};XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.config"
        TIMEOUT 600)
endfunction()

# vosk_require_links(<target> <allowed...>)
# Fails the configure step when the target links anything but the allowed targets, so a
# library stays on its side of the layers (no widgets in the data layer, no database client
# in the engines).
function(vosk_require_links target)
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(NOT libs)
        return()
    endif()
    foreach(lib IN LISTS libs)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
        if(NOT lib IN_LIST ARGN)
            string(REPLACE ";" ", " allowed "${ARGN}")
            message(FATAL_ERROR "${target} may link only ${allowed}, not ${lib}")
        endif()
    endforeach()
endfunction()

# vosk_require_core_only(<target>)
# Computation libraries see QtCore and core/ only: fail the configure step when one
# of them links anything else (widgets, network, the database client).
function(vosk_require_core_only target)
    vosk_require_links(${target} Qt6::Core vosk_core vosk_calc_pricebase vosk_calc_budget
        vosk_tabelas)
endfunction()
