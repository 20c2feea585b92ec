function(skylark_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# One library per folder: the folder's sources, its public headers reached as "engine/..." or
# "game/..." from the repository root.
function(skylark_library target folder)
    file(GLOB sources CONFIGURE_DEPENDS "${folder}/*.cpp")
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
    skylark_warnings(${target})
endfunction()
