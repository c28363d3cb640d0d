# Makes the program's manual page from its text source:
#   cmake -DSOURCE=manual.txt -DOUTPUT=manual.html -DVERSION=x.y -P MakeManual.cmake
# The source's own markup: "# ", "## " and "### " start headings, "- " starts a
# list item (indented lines continue it), a blank line ends a paragraph or a
# list, `text` is a name (a folder, a file), **text** is a control or command.
# "@VERSION@" becomes the program version.

foreach(var SOURCE OUTPUT VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeManual: ${var} is not set")
  endif()
endforeach()

cmake_minimum_required(VERSION 3.25)

file(READ "${SOURCE}" text)
string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
# Characters that HTML or a CMake list would take for their own become
# tokens while the lines are a list, and entities in the page.
set(tokens "&" "{{amp}}" "<" "{{lt}}" ">" "{{gt}}" "[" "{{lb}}" "]" "{{rb}}")
set(entities "{{amp}}" "&amp\;" "{{lt}}" "&lt\;" "{{gt}}" "&gt\;" "{{lb}}" "&#91\;"
    "{{rb}}" "&#93\;" "{{semi}}" "&#59\;")

# Replaces in the variable `name` every first of each pair of `pairs` by its second.
function(replace_pairs name pairs)
  set(value "${${name}}")
  list(LENGTH pairs count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET pairs ${i} from)
    list(GET pairs ${j} to)
    string(REPLACE "${from}" "${to}" value "${value}")
  endforeach()
  set(${name} "${value}" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "{{semi}}" text "${text}")
replace_pairs(text "${tokens}")
string(REPLACE "\n" ";" lines "${text}")

function(inline_markup line out)
  string(REGEX REPLACE "`([^`]+)`" "<code>\\1</code>" line "${line}")
  string(REGEX REPLACE "\\*\\*([^*]+)\\*\\*" "<strong>\\1</strong>" line "${line}")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

set(title "")
set(body "")
set(contents "")
set(open "")   # the block being filled: "p", "ul" or empty
set(item "")   # the list item being filled

macro(close_item)
  if(NOT item STREQUAL "")
    inline_markup("${item}" item)
    string(APPEND body "<li>${item}</li>\n")
    set(item "")
  endif()
endmacro()

macro(close_block)
  close_item()
  if(open STREQUAL "p")
    string(APPEND body "</p>\n")
  elseif(open STREQUAL "ul")
    string(APPEND body "</ul>\n")
  endif()
  set(open "")
endmacro()

set(section 0)
foreach(line IN LISTS lines)
  string(STRIP "${line}" stripped)
  if(stripped STREQUAL "")
    close_block()
  elseif(line MATCHES "^(#+) (.*)$")
    close_block()
    string(LENGTH "${CMAKE_MATCH_1}" level)
    inline_markup("${CMAKE_MATCH_2}" heading)
    if(level EQUAL 1)
      set(title "${CMAKE_MATCH_2}")
      string(APPEND body "<h1>${heading}</h1>\n@CONTENTS@")
    elseif(level EQUAL 2)
      math(EXPR section "${section} + 1")
      string(APPEND body "<h2 id=\"s${section}\">${heading}</h2>\n")
      string(APPEND contents "<li><a href=\"#s${section}\">${heading}</a></li>\n")
    else()
      string(APPEND body "<h${level}>${heading}</h${level}>\n")
    endif()
  elseif(line MATCHES "^- (.*)$")
    close_item()
    if(NOT open STREQUAL "ul")
      close_block()
      string(APPEND body "<ul>\n")
      set(open "ul")
    endif()
    set(item "${CMAKE_MATCH_1}")
  elseif(open STREQUAL "ul" AND line MATCHES "^  ")
    string(APPEND item " ${stripped}")
  else()
    if(NOT open STREQUAL "p")
      close_block()
      string(APPEND body "<p>")
      set(open "p")
      inline_markup("${stripped}" stripped)
      string(APPEND body "${stripped}")
    else()
      inline_markup("${stripped}" stripped)
      string(APPEND body "\n${stripped}")
    endif()
  endif()
endforeach()
close_block()

string(REPLACE "@CONTENTS@" "<ul class=\"contents\">\n${contents}</ul>\n" body "${body}")
replace_pairs(body "${entities}")
replace_pairs(title "${entities}")

set(style "body { font-family: sans-serif; max-width: 46em; margin: 2em auto; padding: 0 1em;
       color: #222; background: #fafafa; line-height: 1.45 }
h1 { border-bottom: 2px solid #555 }
h2 { border-bottom: 1px solid #aaa; margin-top: 1.6em }
code { background: #e8e8e8; padding: 0 0.2em }
ul.contents { columns: 2 }")
file(WRITE "${OUTPUT}" "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>${title}</title>
<style>
${style}
</style>
</head>
<body>
${body}</body>
</html>
")
