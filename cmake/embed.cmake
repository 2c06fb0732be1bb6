# Writes a C++ source that holds a file's bytes and registers them as a
# resource of the program: cmake -DNAME=... -DINPUT=... -DOUTPUT=... -P embed.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Lines of 24 bytes keep the generated file readable.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){24})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}; do not edit.
#include \"platform/resources.h\"

namespace {
// One byte more than the file, so that an empty file still makes an array.
const unsigned char bytes[${size} + 1] = {
  ${bytes}
};
}  // namespace

// The build names this symbol to the linker, which then keeps the file in the
// program even though no code refers to it.
extern \"C\" const bool velmora_resource_${NAME} = platform::RegisterResource(\"${NAME}\", bytes, ${size});
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
