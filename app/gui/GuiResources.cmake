# The embedded resource bundle of the graphical front end: the QML pages under
# "qrc:/qml/", the images under "qrc:/img/" and the two fonts under "qrc:/fonts/".
#
# Images are drawn as SVG sources in img/src/ and rendered to the PNG sizes the pages
# load, at build time, with rsvg-convert. The fonts are copied from the system's DejaVu
# fonts under the file names the pages load; no font binary lives in the repository.
#
# Builds the bundle as the object library tarvo_gui_resources and sets the global
# TARVO_GUI_RESOURCES to its objects, for the sources of any target in any folder. An
# executable that lists them has the bundle registered at start; a static library that
# lists them must keep it alive with Q_INIT_RESOURCE(tarvo_gui) before the QML engine
# loads "qrc:/qml/..." (TARVO_GUI_RESOURCE_NAME holds that name).

include_guard(GLOBAL)

set(TARVO_GUI_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(TARVO_GUI_ASSETS_DIR "${PROJECT_BINARY_DIR}/app/gui/assets")
set(TARVO_GUI_RESOURCE_NAME tarvo_gui)

find_program(TARVO_RSVG_CONVERT rsvg-convert REQUIRED)
find_package(Qt5 REQUIRED COMPONENTS Core)

# Each entry: <output name relative to img/>|<svg source in img/src/>|<width>|<height>
set(_tarvo_gui_images)
foreach(size 16 20 24 32 40 48 64 128 256)
  list(APPEND _tarvo_gui_images "app-icon/pellix-${size}x${size}.png|app-icon.svg|${size}|${size}")
endforeach()
list(APPEND _tarvo_gui_images "tarvo-logo-103x60.png|logo.svg|103|60")
foreach(entry
    window-minimize:16 window-maximize:16 window-restore:16 cross:16
    hourglass:64 hourglass:24 warning:32 warning:24 caret-up:16 caret-down:16
    circle:24 dot-circled:24 check:24
    square:16 square:24 square-disabled:16 square-disabled:24
    check-square:16 check-square:24 check-square-disabled:16 check-square-disabled:24
    arrow-left:24 arrow-right:24 refresh:24 angle-up:32 angle-down:32
    package-installed:32 package-replace:32 package-uninstall:32)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 size)
  list(APPEND _tarvo_gui_images "${name}-${size}x${size}.png|${name}.svg|${size}|${size}")
endforeach()

set(_tarvo_gui_outputs)
set(_tarvo_gui_qrc_entries)
foreach(entry ${_tarvo_gui_images})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 out)
  list(GET parts 1 src)
  list(GET parts 2 width)
  list(GET parts 3 height)
  set(out_file "${TARVO_GUI_ASSETS_DIR}/img/${out}")
  get_filename_component(out_dir "${out_file}" DIRECTORY)
  add_custom_command(OUTPUT "${out_file}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${out_dir}"
    COMMAND ${TARVO_RSVG_CONVERT} -w ${width} -h ${height} -o "${out_file}"
            "${TARVO_GUI_DIR}/img/src/${src}"
    DEPENDS "${TARVO_GUI_DIR}/img/src/${src}"
    COMMENT "Rendering img/${out}"
    VERBATIM)
  list(APPEND _tarvo_gui_outputs "${out_file}")
  string(APPEND _tarvo_gui_qrc_entries "    <file alias=\"img/${out}\">${out_file}</file>\n")
endforeach()

# A regular and a light cut of one free sans-serif family (fonts-dejavu-core, -extra).
foreach(pair "TarvoRezuz_Rg.ttf|DejaVuSans.ttf" "TarvoRezuz_Lt.ttf|DejaVuSans-ExtraLight.ttf")
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 out)
  list(GET parts 1 src)
  find_file(_tarvo_font_${out} "${src}" PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)
  set(out_file "${TARVO_GUI_ASSETS_DIR}/fonts/${out}")
  add_custom_command(OUTPUT "${out_file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${_tarvo_font_${out}}" "${out_file}"
    DEPENDS "${_tarvo_font_${out}}"
    COMMENT "Copying fonts/${out}"
    VERBATIM)
  list(APPEND _tarvo_gui_outputs "${out_file}")
  string(APPEND _tarvo_gui_qrc_entries "    <file alias=\"fonts/${out}\">${out_file}</file>\n")
endforeach()

file(GLOB_RECURSE _tarvo_gui_qml CONFIGURE_DEPENDS
  "${TARVO_GUI_DIR}/qml/*.qml" "${TARVO_GUI_DIR}/qml/*.js" "${TARVO_GUI_DIR}/qml/qmldir")
foreach(file ${_tarvo_gui_qml})
  file(RELATIVE_PATH rel "${TARVO_GUI_DIR}" "${file}")
  string(APPEND _tarvo_gui_qrc_entries "    <file alias=\"${rel}\">${file}</file>\n")
endforeach()

set(_tarvo_gui_qrc "${TARVO_GUI_ASSETS_DIR}/tarvo_gui.qrc")
file(CONFIGURE OUTPUT "${_tarvo_gui_qrc}"
  CONTENT "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n${_tarvo_gui_qrc_entries}  </qresource>\n</RCC>\n")

set(_tarvo_gui_source "${TARVO_GUI_ASSETS_DIR}/qrc_tarvo_gui.cpp")
add_custom_command(OUTPUT "${_tarvo_gui_source}"
  COMMAND Qt5::rcc --name ${TARVO_GUI_RESOURCE_NAME} -o "${_tarvo_gui_source}" "${_tarvo_gui_qrc}"
  DEPENDS "${_tarvo_gui_qrc}" ${_tarvo_gui_outputs} ${_tarvo_gui_qml}
  COMMENT "Bundling the graphical front end's resources"
  VERBATIM)

add_library(tarvo_gui_resources OBJECT "${_tarvo_gui_source}")
set_target_properties(tarvo_gui_resources PROPERTIES AUTOMOC OFF AUTORCC OFF)
target_link_libraries(tarvo_gui_resources PRIVATE Qt5::Core)
set(TARVO_GUI_RESOURCES "$<TARGET_OBJECTS:tarvo_gui_resources>" CACHE INTERNAL "Objects of the GUI resource bundle")
