# Build rules shared by every layer.
#
# Each src/<folder>/ is one static library, and the folder names its layer. A library links only the
# libraries of the layers below it; a lower layer reaches a higher one through hooks that the program
# layer binds (src/program/wiring/). tools/check_layers.sh keeps includes pointing downwards.

add_library(drovan_common INTERFACE)
target_include_directories(drovan_common INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(drovan_common INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(drovan_common INTERFACE QT_NO_KEYWORDS DROVAN_VERSION_TEXT="3.11 + sound + skins")
if(DROVAN_LINE_DEBUG)
  # After the build type's -g, so it takes its place.
  target_compile_options(drovan_common INTERFACE -g1)
endif()
if(DROVAN_SANITIZE)
  # Test code (targets with DROVAN_TEST_CODE set) is built under AddressSanitizer alone: at -O0 the
  # UBSan checks cost two fifths of its compile time, while the program code it drives keeps both.
  set(_program_code "$<NOT:$<BOOL:$<TARGET_PROPERTY:DROVAN_TEST_CODE>>>")
  target_compile_options(drovan_common INTERFACE -fsanitize=address "$<${_program_code}:-fsanitize=undefined>"
                         "$<${_program_code}:-fno-sanitize-recover=undefined>" -fno-omit-frame-pointer)
  target_link_options(drovan_common INTERFACE -fsanitize=address,undefined)
endif()
if(DROVAN_FUZZ)
  # Coverage for libFuzzer in every library; only the fuzz targets link libFuzzer's main.
  target_compile_options(drovan_common INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(drovan_common INTERFACE -fsanitize=address,undefined)
endif()
if(DROVAN_TSAN)
  target_compile_options(drovan_common INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(drovan_common INTERFACE -fsanitize=thread)
endif()

# Precompiled headers: the standard, Qt and GoogleTest headers that nearly every source includes are
# parsed once per group of targets instead of once per source. Targets of a group have the same
# compile flags, so they share one precompiled header (REUSE_FROM).
#   drovan_pch(TARGET Qt_Gui|Qt_Widgets|Tests)  makes TARGET the group's first, with its own header
#   drovan_pch_reuse(TARGET FROM)                gives TARGET the header FROM made
option(DROVAN_PCH "Precompiled headers" ON)
function(drovan_pch TARGET HEADER)
  if(DROVAN_PCH)
    target_precompile_headers(${TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${HEADER}.h)
  endif()
endfunction()
function(drovan_pch_reuse TARGET FROM)
  if(DROVAN_PCH)
    target_precompile_headers(${TARGET} REUSE_FROM ${FROM})
  endif()
endfunction()

# Unity builds: a target's sources are compiled a batch at a time, so the headers, the precompiled
# header and the inline code they share are read and emitted once per batch instead of once per
# source. Names in anonymous namespaces therefore have to be unique within a target.
option(DROVAN_UNITY "Compile each target's sources in batches" ON)
set(DROVAN_UNITY_BATCH 12 CACHE STRING "Sources per batch of a unity build")
function(drovan_unity TARGET)
  if(DROVAN_UNITY)
    set_target_properties(${TARGET} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${DROVAN_UNITY_BATCH})
  endif()
endfunction()

# Lowest first; the order is the layer order that tools/check_layers.sh enforces.
set(DROVAN_LAYERS platform texts core model link tools windows program)

# drovan_layer(NAME DEPENDS lower... QT qt-libs...)
function(drovan_layer NAME)
  cmake_parse_arguments(L "" "" "DEPENDS;QT" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${NAME}/*.cpp)
  list(FILTER _src EXCLUDE REGEX "/(Main_Block|Pictures_Main|Sound_Module)\\.cpp$")
  add_library(drovan_${NAME} STATIC ${_src})
  target_link_libraries(drovan_${NAME} PUBLIC drovan_common ${L_DEPENDS} ${L_QT} Threads::Threads)
  set_target_properties(drovan_${NAME} PROPERTIES AUTOMOC ON)
  drovan_unity(drovan_${NAME})
  # The first Qt layer below the windows and the windows make the two headers; the layers above
  # each reuse the nearest one below (texts has no Qt and few sources).
  if(NAME STREQUAL "platform")
    drovan_pch(drovan_${NAME} Qt_Gui)
  elseif(NAME STREQUAL "windows")
    drovan_pch(drovan_${NAME} Qt_Widgets)
  elseif(NAME STREQUAL "program")
    drovan_pch_reuse(drovan_${NAME} drovan_windows)
  elseif(L_QT)
    drovan_pch_reuse(drovan_${NAME} drovan_platform)
  endif()
endfunction()

# Every program, test and benchmark links the whole program less its entry; each layer brings the
# layers below it, in order, so no library needs one linked after it.
function(drovan_link_all TARGET)
  target_link_libraries(${TARGET} PRIVATE drovan_program)
  # The wave player loads the sound module when it first plays: it is built with every program.
  if(TARGET drovan_sound)
    add_dependencies(${TARGET} drovan_sound)
  endif()
endfunction()
