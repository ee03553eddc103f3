# Writes OUTPUT, a C++ file that holds the bytes of the page template INPUT
# as kPageTemplateBytes, every byte an escape, so that any byte of the page
# is kept as it is. The template must hold its data element exactly once.
file(READ "${INPUT}" text)
set(element "<script id=\"vantrel-data\" type=\"application/json\">{}</script>")
string(FIND "${text}" "${element}" first)
string(FIND "${text}" "id=\"vantrel-data\"" any)
string(FIND "${text}" "id=\"vantrel-data\"" last REVERSE)
if(first EQUAL -1 OR NOT any EQUAL last)
  message(FATAL_ERROR "${INPUT}: the page must hold '${element}' once")
endif()
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# 32 bytes to a line of the C++ file.
string(REGEX REPLACE "(................................................................)" "\\1\n"
       lines "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${lines}")
string(REPLACE "\n" "\"\n    \"" escaped "${escaped}")
file(WRITE "${OUTPUT}.new"
  "// Made by the build from the editor page's template; do not edit.\n"
  "#include \"edit/page_template.h\"\n\n"
  "namespace vantrel {\n\n"
  "const std::size_t kPageTemplateSize = ${size};\n"
  "const char kPageTemplateBytes[] =\n    \"${escaped}\";\n\n"
  "}  // namespace vantrel\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
