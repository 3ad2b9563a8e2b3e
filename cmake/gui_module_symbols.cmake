# cmake -DNM=nm -DMODULE=pasrun_gui.so -DOUT=FILE -P gui_module_symbols.cmake
#
# Writes the linker's dynamic list for the program: every name in the GUI
# module's dynamic symbol table. The program exports those it defines (what
# the module calls, and the inline functions, template members and static
# data both carry, so that one copy of each is used) and nothing else, which
# keeps the dynamic loader's symbol look-ups at start few and short.
execute_process(COMMAND ${NM} -D --format=posix ${MODULE} OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gui_module_symbols: ${NM} could not read ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(names)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ @]+)[@ ]")
    list(APPEND names "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
set(text "{\n")
foreach(name IN LISTS names)
  string(APPEND text "  ${name};\n")
endforeach()
string(APPEND text "};\n")
# Rewritten only when it changes, so that an unchanged module relinks nothing.
if(EXISTS ${OUT})
  file(READ ${OUT} previous)
  if(previous STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUT} "${text}")
