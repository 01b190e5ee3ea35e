#!/usr/bin/env bash
# reserved_cfamily.sh [OUTPUT]
# Writes forest/reserved_cfamily.inc: the names that the C-family writers'
# outputs see beside the languages' keywords, taken from the tools:
#  - C: the macros gcc predefines (x86-64 and i386), and the names gcc
#    refuses as a global "int NAME;" in an empty file (asm, typeof: its
#    default mode is GNU C); the C text includes nothing.
#  - SystemC: the macros of <systemc.h> under g++ -std=c++17 and under g++'s
#    default GNU mode (linux, unix; i386 with -m32), and the names g++
#    refuses as a global in an empty file in either mode (typeof, std);
#    apart, the names that the module's class, in the global scope, cannot
#    take: every word of the preprocessed <systemc.h> that g++ refuses as
#    the name of a class used there.
#  - Arduino: for the Uno, Mega 2560 and Leonardo cores (Debian's
#    arduino-core-avr, avr-libc, gcc-avr), every macro of Arduino.h and
#    every name that a sketch cannot declare as a global "int NAME;",
#    "char NAME[2];" or "typedef char NAME[3];" (the last meets the core's
#    classes and enums), avr-g++ says which. The names tried are the words
#    of the preprocessed Arduino.h and those of the compiler itself, which
#    declares some (namespace std) in every C++ file.
# The compilers' own names are the identifiers in their programs (cc1,
# cc1plus): the only place that lists what they declare unasked.
# Needs gcc, g++, libsystemc-dev, the three AVR packages and strings.
set -eu
cd "$(dirname "$0")/.."
out=${1:-forest/reserved_cfamily.inc}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

macros() { sed -n 's/^#define \([A-Za-z_][A-Za-z0-9_]*\).*/\1/p'; }

# compiler_words DRIVER PROG: the identifiers in the compiler proper (cc1,
# cc1plus) that DRIVER runs.
compiler_words() {
  strings -n 2 "$("$1" -print-prog-name="$2")" | grep -o '[A-Za-z_][A-Za-z0-9_]*' | sort -u
}

# The C++ names a written text can hold: a letter first and no "__" (the
# others are the implementation's and never written).
cpp_form() { grep '^[A-Za-z][A-Za-z0-9_]*$' | grep -v '__' || true; }

# refused WORDS DECL FIRST COMPILER ARGS...: the words that the compiler
# refuses in DECL ("@" stands for the word), one per line after the line
# FIRST.
refused() {
  local words=$1 decl=$2 first=$3
  shift 3
  {
    echo "$first"
    awk -v d="$decl" '{ l = d; gsub(/@/, $0, l); print l }' "$words"
  } >"$tmp/probe.src"
  "$@" -fsyntax-only -fmax-errors=0 "$tmp/probe.src" 2>&1 |
    sed -n 's/^[^:]*probe\.src:\([0-9][0-9]*\):[0-9]*: error:.*/\1/p' | sort -un |
    awk 'NR == FNR { bad[$1 - 1]; next } FNR in bad' - "$words"
}

gcc -dM -E -x c - </dev/null | macros >"$tmp/c"
gcc -m32 -dM -E -x c - </dev/null | macros >>"$tmp/c"
# gcc's default is GNU C: its keywords (asm, typeof) and built-ins too.
compiler_words gcc cc1 >"$tmp/cwords"
refused "$tmp/cwords" 'int @;' '' gcc -x c >>"$tmp/c"

# Under -std=c++17 and under g++'s default GNU mode (no -std), which
# predefines linux, unix (i386 with -m32) and takes typeof as a keyword.
compiler_words g++ cc1plus | cpp_form >"$tmp/cxxwords"
: >"$tmp/systemc"
: >"$tmp/systemc_global"
for std in -std=c++17 ""; do
  echo '#include <systemc.h>' | g++ $std -dM -E -x c++ - | macros >>"$tmp/systemc"
  g++ -m32 $std -dM -E -x c++ - </dev/null | macros >>"$tmp/systemc"
  refused "$tmp/cxxwords" 'int @;' '' g++ $std -x c++ >>"$tmp/systemc"
  # The names a class of the global scope cannot take beside <systemc.h>:
  # each word of the preprocessed header is tried as the name of a class
  # and used; those the compiler refuses are taken.
  echo '#include <systemc.h>' | g++ $std -E -P -x c++ - | grep -o '[A-Za-z_][A-Za-z0-9_]*' |
    sort -u >"$tmp/words"
  refused "$tmp/words" 'struct @ { int m; }; @* probe_ptr_@ = nullptr;' '#include <systemc.h>' \
    g++ $std -x c++ >>"$tmp/systemc_global"
done

avr=/usr/share/arduino/hardware/arduino/avr
compiler_words avr-g++ cc1plus | cpp_form >"$tmp/avrwords"
: >"$tmp/arduino"
for board in "atmega328p standard AVR_UNO" "atmega2560 mega AVR_MEGA2560" \
  "atmega32u4 leonardo AVR_LEONARDO -DUSB_VID=0x2341 -DUSB_PID=0x8036"; do
  set -- $board
  mcu=$1 variant=$2 name=$3
  shift 3
  flags=(-Os -std=gnu++11 -mmcu="$mcu" -DF_CPU=16000000L -DARDUINO=10807 -DARDUINO_"$name"
    -DARDUINO_ARCH_AVR "$@" -I"$avr/cores/arduino" -I"$avr/variants/$variant" -x c++)
  echo '#include <Arduino.h>' >"$tmp/sketch.cpp"
  avr-g++ "${flags[@]}" -dM -E "$tmp/sketch.cpp" | macros | sort -u >"$tmp/m"
  cat "$tmp/m" >>"$tmp/arduino"
  # Every word of the preprocessed core and of the compiler is tried as a
  # global of the sketch; those the compiler refuses are taken. Not the
  # macros: XL would declare r26, and r26 would then look taken.
  { avr-g++ "${flags[@]}" -E -P "$tmp/sketch.cpp" | grep -o '[A-Za-z_][A-Za-z0-9_]*'
    cat "$tmp/avrwords"; } | sort -u | comm -23 - "$tmp/m" >"$tmp/words"
  for decl in 'int @;' 'char @[2];' 'typedef char @[3];'; do
    refused "$tmp/words" "$decl" '#include <Arduino.h>' avr-g++ "${flags[@]}" >>"$tmp/arduino"
  done
done

list() {
  sort -u "$tmp/$1" | awk 'BEGIN { ORS = "" }
    { s = (n++ % 4 == 0 ? "\n   " : "") " \"" $0 "\","; print s }
    END { print "\n" }'
}

{
  echo "// Generated by scripts/reserved_cfamily.sh from the compilers and headers"
  echo "// themselves (see there); do not edit by hand."
  echo
  echo "// Macros gcc predefines for C (x86-64, i386), and the names it refuses"
  echo "// as globals in its default mode."
  echo "static const char* const c_predefined_names[] = {$(list c)};"
  echo
  echo "// Macros of <systemc.h> under g++ -std=c++17 and g++'s default mode, g++'s"
  echo "// for i386, and the names g++ refuses as globals in either mode."
  echo "static const char* const systemc_macro_names[] = {$(list systemc)};"
  echo
  echo "// Names a class of the global scope cannot take beside <systemc.h>."
  echo "static const char* const systemc_global_names[] = {$(list systemc_global)};"
  echo
  echo "// Macros of Arduino.h and the names a sketch cannot declare as globals"
  echo "// (Uno, Mega 2560, Leonardo)."
  echo "static const char* const arduino_core_names[] = {$(list arduino)};"
} >"$out"
echo "wrote $out: $(sort -u "$tmp/c" | wc -l) C, $(sort -u "$tmp/systemc" | wc -l) SystemC," \
  "$(sort -u "$tmp/arduino" | wc -l) Arduino names"
