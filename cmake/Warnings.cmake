function(skylark_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# One library per engine module, from the sources of its folder and subfolders; headers are
# reached as "engine/..." or "game/..." from the repository root.
#
# Each component type registers itself from its own source file, through an object nothing else
# refers to (engine/core/ComponentType.h). A program takes from a static library only the object
# files it refers to, so it would leave those out. The code is therefore the static library
# TARGET_code, and TARGET, which programs, tests and the other modules link, takes it whole.
# Never link a _code library directly: a program would lose its registrations (and the linker
# refuses a library that one link asks for both whole and not).
function(skylark_library target folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
    add_library(${target}_code STATIC ${sources} "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
    target_include_directories(${target}_code PUBLIC "${CMAKE_SOURCE_DIR}")
    skylark_warnings(${target}_code)
    skylark_link_whole(${target} ${target}_code)
endfunction()

# An interface target that links the static library `code` whole.
function(skylark_link_whole target code)
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${code}>")
endfunction()
