# Build rules shared by every layer.
#
# Each src/<folder>/ is one static library, and the folder names its layer. A library links only the
# libraries of the layers below it; a lower layer reaches a higher one through hooks that the program
# layer binds (src/program/Wiring.cpp). tools/check_layers.sh keeps includes pointing downwards.

add_library(drovan_common INTERFACE)
target_include_directories(drovan_common INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(drovan_common INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(drovan_common INTERFACE QT_NO_KEYWORDS DROVAN_VERSION_TEXT="3.11 + sound + skins")
if(DROVAN_LINE_DEBUG)
  # After the build type's -g, so it takes its place.
  target_compile_options(drovan_common INTERFACE -g1)
endif()
if(DROVAN_SANITIZE)
  target_compile_options(drovan_common INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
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

# Lowest first; the order is the layer order that tools/check_layers.sh enforces.
set(DROVAN_LAYERS platform texts core model link tools windows program)

# drovan_layer(NAME DEPENDS lower... QT qt-libs...)
function(drovan_layer NAME)
  cmake_parse_arguments(L "" "" "DEPENDS;QT" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${NAME}/*.cpp)
  list(FILTER _src EXCLUDE REGEX "/(Main_Block|Pictures_Main)\\.cpp$")
  add_library(drovan_${NAME} STATIC ${_src})
  target_link_libraries(drovan_${NAME} PUBLIC drovan_common ${L_DEPENDS} ${L_QT} Threads::Threads)
  set_target_properties(drovan_${NAME} PROPERTIES AUTOMOC ON)
endfunction()

# Every program, test and benchmark links the whole program less its entry; each layer brings the
# layers below it, in order, so no library needs one linked after it.
function(drovan_link_all TARGET)
  target_link_libraries(${TARGET} PRIVATE drovan_program)
endfunction()
