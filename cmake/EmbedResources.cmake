# Script mode: writes a C++ source that embeds files as module resources.
#   cmake -DOUTPUT=<file.cpp> -DENTRIES_FILE=<file holding TYPE|NAME|path;...> -P EmbedResources.cmake
file(READ "${ENTRIES_FILE}" ENTRIES)
set(body "// Generated from resource files; do not edit.\n#include \"winapi/base/Resources.h\"\n\nnamespace {\n")
set(registrations "")
set(index 0)
foreach(entry ${ENTRIES})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 type)
  list(GET parts 1 name)
  list(GET parts 2 path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  if(size EQUAL 0)
    set(bytes "0x00,")
  endif()
  string(APPEND body "const unsigned char resource${index}[] = {\n${bytes}\n};\n")
  string(APPEND registrations "    RegisterModuleResource(module, \"${type}\", \"${name}\", resource${index}, ${size});\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "
struct Registration {
  HMODULE module = HInstance();
  Registration() {
${registrations}  }
  ~Registration() { UnregisterModuleResources(module); }
};
const Registration registration;
}  // namespace
")
file(WRITE "${OUTPUT}.tmp" "${body}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
