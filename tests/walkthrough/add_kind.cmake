# Does step 2 of the guide's walk-through for one kind: takes the kind's
# registration line as docs/architecture.md writes it and adds it, with the
# kind's header, to a copy of the registration file. Fails when the guide
# or the file no longer has what the step names.
#   cmake -DDOC=docs/architecture.md -DSOURCE=weapons/weapon_kinds.cpp
#         -DOUTPUT=out.cpp -DKIND=Flamer -DHEADER=weapons/flamer.h -P add_kind.cmake
file(READ "${DOC}" doc)
string(REGEX MATCH "`([A-Za-z:.]*Register\\(\"${KIND}\", ${KIND}Kind\\(\\)\\);)`" found "${doc}")
if(NOT found)
  message(FATAL_ERROR "${DOC} gives no registration line for ${KIND}")
endif()
set(line "${CMAKE_MATCH_1}")
file(READ "${SOURCE}" source)
# The guide's line goes after the file's last registration, indented as it is.
string(FIND "${source}" "Register(\"" at REVERSE)
if(at LESS 0)
  message(FATAL_ERROR "${SOURCE} has no registration lines to add ${KIND} to")
endif()
string(SUBSTRING "${source}" 0 ${at} head)
string(SUBSTRING "${source}" ${at} -1 tail)
string(FIND "${head}" "\n" lineStart REVERSE)
math(EXPR lineStart "${lineStart} + 1")
string(SUBSTRING "${head}" ${lineStart} -1 lineHead)
string(REGEX MATCH "^[ ]*" indent "${lineHead}")
string(FIND "${tail}" "\n" lineEnd)
math(EXPR lineEnd "${lineEnd} + 1")
string(SUBSTRING "${tail}" 0 ${lineEnd} lastLine)
string(SUBSTRING "${tail}" ${lineEnd} -1 rest)
set(source "${head}${lastLine}${indent}${line}\n${rest}")
string(FIND "${source}" "#include" first)
if(first LESS 0)
  message(FATAL_ERROR "${SOURCE} has no includes")
endif()
string(SUBSTRING "${source}" 0 ${first} before)
string(SUBSTRING "${source}" ${first} -1 rest)
file(WRITE "${OUTPUT}" "${before}#include \"${HEADER}\"\n${rest}")
