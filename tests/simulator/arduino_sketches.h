#ifndef TESTS_SIMULATOR_ARDUINO_SKETCHES_H
#define TESTS_SIMULATOR_ARDUINO_SKETCHES_H

// Builds the Arduino writer's sketches: with g++ against a stand-in for
// the core and, where the real core and avr-g++ are installed, for the Uno
// as the Arduino tools build them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "writer_test_tools.h"

namespace arduino_sketches {

// What a user writes at the placeholders, with the core's classes and
// enums; on the real core only.
const char* const user_code = R"(
void user_code()
{
  String s("x");
  Stream& in = Serial;
  Print& out = Serial;
  HardwareSerial* port = &Serial;
  LookaheadMode mode = SKIP_ALL;
  typeof(mode) again = mode;
  out.print(s + in.parseInt(again) + port->available());
}
)";

// A stand-in for the core: what it declares of the names that the sketch
// tests give (published by its reference), as the core does (macros,
// constants, functions, the C library).
const char* const stand_in_core = R"(#ifndef ARDUINO_H
#define ARDUINO_H
#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#define HIGH 0x1
#define LOW 0x0
#define INPUT 0x0
#define OUTPUT 0x1
#define DEC 10
#define HEX 16
#define OCT 8
#define BIN 2
#define LED_BUILTIN 13
#define _SFR_IO8(a) (*(volatile uint8_t *)((a) + 0x20))
#define _SFR_MEM8(a) (*(volatile uint8_t *)(a))
#define PINB _SFR_IO8(0x03)
#define DDRB _SFR_IO8(0x04)
#define PORTB _SFR_IO8(0x05)
#define PINC _SFR_IO8(0x06)
#define DDRC _SFR_IO8(0x07)
#define PORTC _SFR_IO8(0x08)
#define PIND _SFR_IO8(0x09)
#define DDRD _SFR_IO8(0x0A)
#define PORTD _SFR_IO8(0x0B)
#define TCCR0A _SFR_IO8(0x24)
#define TCNT0 _SFR_IO8(0x26)
#define OCR0A _SFR_IO8(0x27)
#define SPCR _SFR_IO8(0x2C)
#define SREG _SFR_IO8(0x3F)
#define TIMSK0 _SFR_MEM8(0x6E)
#define ADCSRA _SFR_MEM8(0x7A)
#define UDR0 _SFR_MEM8(0xC6)
#define PB5 5
#define PD2 2
static const uint8_t SS = 10, MOSI = 11, MISO = 12, SCK = 13, SDA = 18, SCL = 19;
static const uint8_t A0 = 14, A1 = 15, A5 = 19;
typedef bool boolean;
typedef uint8_t byte;
typedef unsigned int word;
void delay(unsigned long);
unsigned long millis(void);
struct HardwareSerial { int available(); };
extern HardwareSerial Serial;
void setup();
void loop();
#endif
)";

// Builds and runs each sketch dir/NAME.cpp of sketches (the writer's text
// after a line that includes "Arduino.h") on the stand-in core; then
// compiles it on the real core with a user's code after it.
inline void build_sketches(const std::string& dir, const std::vector<std::string>& sketches)
{
    if (!have("g++")) return;
    spit(dir + "/Arduino.h", stand_in_core);
    spit(dir + "/core.cpp",
         "#include \"Arduino.h\"\nHardwareSerial Serial;\nint HardwareSerial::available() { return 0; }\n"
         "void delay(unsigned long) {}\nunsigned long millis(void) { return 0; }\n"
         "int main() { setup(); for (int i = 0; i < 3; i++) loop(); return 0; }\n");
    for (const std::string& s : sketches) {
        SCOPED_TRACE(s);
        std::string out;
        // The board's compiler defines no "linux" or "unix", the host's does.
        EXPECT_EQ(run(dir, "g++ -Wall -Werror -Ulinux -Uunix -o " + s + " " + s + ".cpp core.cpp && ./" + s, out), 0)
            << out;
    }
    // Where the real core and its compiler are installed, the sketches are
    // built for the Uno as the Arduino tools build them, with a user's code
    // after them.
    const std::string core = "/usr/share/arduino/hardware/arduino/avr";
    if (!have("avr-g++") || !std::filesystem::exists(core + "/cores/arduino/Arduino.h")) return;
    std::string cmd;
    for (const std::string& s : sketches)
        cmd += (cmd.empty() ? "" : " && ") + std::string("avr-g++ -c -Os -std=gnu++11 -mmcu=atmega328p ") +
               "-DF_CPU=16000000L -DARDUINO=10807 -DARDUINO_AVR_UNO -DARDUINO_ARCH_AVR -I" + core +
               "/cores/arduino -I" + core + "/variants/standard -include Arduino.h -o " + s + ".o " + s + ".ino.cpp";
    // A folder of their own: "-include" looks in the working folder first,
    // where the stand-in lies.
    const std::string uno = dir + "/uno";
    ASSERT_TRUE(std::filesystem::create_directory(uno));
    for (const std::string& s : sketches) {
        std::string text = slurp(dir + "/" + s + ".cpp");
        spit(uno + "/" + s + ".ino.cpp", text.substr(text.find('\n') + 1) + user_code);
    }
    std::string out;
    EXPECT_EQ(run(uno, cmd, out), 0) << out.substr(0, 4000);
}

}  // namespace arduino_sketches

#endif
