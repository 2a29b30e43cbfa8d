# Build rules shared by every subsystem.
#
# Each src/<sub>/ folder gives two static libraries: drovan_<sub> with the logic (Qt Core and Gui only)
# and drovan_<sub>_ui with the windows (files named TForm_*, TabSheet_*, Ui_*). Logic never sees a
# widget header, so tests can drive it without a window.

add_library(drovan_common INTERFACE)
target_include_directories(drovan_common INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(drovan_common INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(drovan_common INTERFACE QT_NO_KEYWORDS DROVAN_VERSION_TEXT="3.11 + sound + skins")
if(DROVAN_SANITIZE)
  target_compile_options(drovan_common INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(drovan_common INTERFACE -fsanitize=address,undefined)
endif()
if(DROVAN_TSAN)
  target_compile_options(drovan_common INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(drovan_common INTERFACE -fsanitize=thread)
endif()

set(DROVAN_SUBSYSTEMS platform texts shell configuration link monitoring calibration firmware)
set(DROVAN_LOGIC_LIBS "")
set(DROVAN_UI_LIBS "")

function(drovan_subsystem NAME)
  file(GLOB _all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${NAME}/*.cpp)
  set(_logic "")
  set(_ui "")
  foreach(_f IN LISTS _all)
    get_filename_component(_base ${_f} NAME)
    if(_base MATCHES "^(TForm_|TabSheet_|Ui_)" OR _base STREQUAL "Main_Block.cpp")
      list(APPEND _ui ${_f})
    else()
      list(APPEND _logic ${_f})
    endif()
  endforeach()
  list(FILTER _ui EXCLUDE REGEX "/Main_Block\\.cpp$")
  # An empty library is not allowed; a placeholder keeps the shape while a subsystem is young.
  if(NOT _logic)
    set(_logic ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  if(NOT _ui)
    set(_ui ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(drovan_${NAME} STATIC ${_logic})
  target_link_libraries(drovan_${NAME} PUBLIC drovan_common Qt6::Core Qt6::Gui Threads::Threads)
  set_target_properties(drovan_${NAME} PROPERTIES AUTOMOC ON)
  add_library(drovan_${NAME}_ui STATIC ${_ui})
  target_link_libraries(drovan_${NAME}_ui PUBLIC drovan_common Qt6::Core Qt6::Gui Qt6::Widgets)
  set_target_properties(drovan_${NAME}_ui PROPERTIES AUTOMOC ON)
  set(DROVAN_LOGIC_LIBS ${DROVAN_LOGIC_LIBS} drovan_${NAME} PARENT_SCOPE)
  set(DROVAN_UI_LIBS ${DROVAN_UI_LIBS} drovan_${NAME}_ui PARENT_SCOPE)
endfunction()

# Subsystems call each other in both directions (the shell starts the link, the link updates the
# configuration), so the static libraries are linked as one rescanned group.
function(drovan_link_logic TARGET)
  list(JOIN DROVAN_LOGIC_LIBS "," _libs)
  target_link_libraries(${TARGET} PRIVATE drovan_common "$<LINK_GROUP:RESCAN,${_libs}>"
    Qt6::Core Qt6::Gui JPEG::JPEG ZLIB::ZLIB Threads::Threads)
  if(TARGET Qt6::Multimedia)
    target_link_libraries(${TARGET} PRIVATE Qt6::Multimedia)
  endif()
endfunction()

function(drovan_link_all TARGET)
  set(_all ${DROVAN_UI_LIBS} ${DROVAN_LOGIC_LIBS})
  list(JOIN _all "," _libs)
  target_link_libraries(${TARGET} PRIVATE drovan_common "$<LINK_GROUP:RESCAN,${_libs}>"
    Qt6::Core Qt6::Gui Qt6::Widgets JPEG::JPEG ZLIB::ZLIB Threads::Threads)
  if(TARGET Qt6::Multimedia)
    target_link_libraries(${TARGET} PRIVATE Qt6::Multimedia)
  endif()
endfunction()
