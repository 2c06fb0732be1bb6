# The window's face, made at build time from the installed IPAPGothic
# (Debian's fonts-ipafont-gothic) by tools/window_font.py: the characters
# that the window can show, under this program's own family name. The page
# and the desktop program each take it from here.
set(VELMORA_WINDOW_FONT /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf CACHE FILEPATH "The window's face, IPAPGothic")
set(VELMORA_WINDOW_FONT_TOOL ${PROJECT_SOURCE_DIR}/tools/window_font.py)
# The sources of every text that the window shows, the lesson's and the
# program's; a binding adds its own.
set(VELMORA_WINDOW_TEXTS ${PROJECT_SOURCE_DIR}/ui/resources/TFORM1 ${PROJECT_SOURCE_DIR}/ui/messages.h
    ${PROJECT_SOURCE_DIR}/ui/unit1.cpp ${PROJECT_SOURCE_DIR}/experiment/number_text.h)

# velmora_carry_window_face(target TEXT_SOURCE...): embeds the face as
# TrueType in the target, the resources VELMORA_GOTHIC and
# VELMORA_GOTHIC_BOLD (its outlines thickened, for scaled screens).
function(velmora_carry_window_face target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/window-face)
  set(texts ${VELMORA_WINDOW_TEXTS} ${ARGN})
  add_custom_command(OUTPUT ${dir}/velmora-gothic.ttf ${dir}/velmora-gothic-bold.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND /usr/bin/python3 ${VELMORA_WINDOW_FONT_TOOL} --font ${VELMORA_WINDOW_FONT}
            --ttf ${dir}/velmora-gothic.ttf --bold-ttf ${dir}/velmora-gothic-bold.ttf ${texts}
    DEPENDS ${VELMORA_WINDOW_FONT_TOOL} ${VELMORA_WINDOW_FONT} ${texts}
    COMMENT "The window's face for the desktop"
    VERBATIM)
  velmora_embed(${target} VELMORA_GOTHIC ${dir}/velmora-gothic.ttf)
  velmora_embed(${target} VELMORA_GOTHIC_BOLD ${dir}/velmora-gothic-bold.ttf)
endfunction()
